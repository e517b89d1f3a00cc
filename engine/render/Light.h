#pragma once
// The scene's light, placed on a node like anything else: a key light shining along the node's forward
// (+z), a sky / ground ambient, a rim light that outlines silhouettes, and the darkness of blob
// shadows. Every camera draws with the first enabled Light on an active node; a scene without one is
// lit with a Light's colours from above and right of a default camera.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Light : public ComponentT<Light> {
 public:
  /// Colour and strength of the key light.
  glm::vec3 color{1.0f, 0.94f, 0.84f};
  /// Ambient on surfaces facing up; blended towards the ground colour as they face down.
  glm::vec3 skyColor{0.42f, 0.46f, 0.62f};
  /// Ambient on surfaces facing down.
  glm::vec3 groundColor{0.30f, 0.22f, 0.18f};
  /// Colour of the rim light; each material sets how strongly it shows.
  glm::vec3 rimColor{0.55f, 0.7f, 1.0f};
  /// Darkness of blob shadows right under an object on the floor (0..1).
  float blobShadowStrength = 0.45f;

  /// The direction the key light travels, in world space: the node's forward.
  glm::vec3 GetDirection() const { return GetNode().Forward(); }
};

}  // namespace engine
