#pragma once
// One point of contact between two colliders.

#include <glm/vec3.hpp>

namespace engine {

class Collider;

struct ContactPoint {
  glm::vec3 point{0, 0, 0};           ///< world position, on the other collider's surface
  glm::vec3 normal{0, 1, 0};          ///< world direction pointing from the other collider towards this one
  float separation = 0;               ///< negative when the shapes overlap
  Collider* thisCollider = nullptr;   ///< the receiving collider
  Collider* otherCollider = nullptr;  ///< the collider it touched
};

}  // namespace engine
