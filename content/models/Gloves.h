#pragma once
// The final's obstacle: two boxing gloves on arms that turn around the hoop. Each arm is a "Glove"
// (it turns) carrying a kinematic, solid glove body with a "GloveCollider" that stuns and knocks back
// the characters it touches.

#include "engine/core/Node.h"

namespace content {

/// Distance from the hoop's centre to the middle of each glove (world units).
inline constexpr float GLOVE_ARM_LENGTH = 2.3f;
/// Radius of the glove's punching ball.
inline constexpr float GLOVE_RADIUS = 0.42f;

/// Builds both arms under `gloveGroup`, whose origin is the ring's centre.
void BuildGloves(engine::Node& gloveGroup);

}  // namespace content
