#pragma once
// A small screen that shows the interface toolkit at work: a panel, buttons, a name field and a
// paged scroll view.

#include "engine/core/Scene.h"

namespace examples {

/// Adds a "Canvas" with the demo screen and an event system to the scene.
void AddDemoUi(engine::Scene& scene);

}  // namespace examples
