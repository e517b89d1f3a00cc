#pragma once
// A half-line in world space: an origin and a unit direction.

#include <glm/vec3.hpp>

namespace engine {

struct Ray {
  /// Where it starts, in world units.
  glm::vec3 origin{0, 0, 0};
  /// Unit length.
  glm::vec3 direction{0, 0, 1};

  /// The point `distance` along the ray.
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
