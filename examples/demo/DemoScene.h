#pragma once
// The renderer's demo scene: a camera framing the arena's bounds, a key light, every mesh shape in the
// game's colours, a red sprite, a 3D label, a see-through quad over a white one and a looping confetti
// burst. The render_ui_demo program and the demo UI test use it.

#include "engine/core/Scene.h"

namespace examples {

/// Names of the nodes a test or a tool can look for.
inline constexpr const char* DEMO_RED_SPRITE = "RedSprite";
inline constexpr const char* DEMO_LABEL = "Label";
inline constexpr const char* DEMO_GLASS = "GlassQuad";
inline constexpr const char* DEMO_CONFETTI = "Confetti";

void BuildDemoScene(engine::Scene& scene);

}  // namespace examples
