#pragma once
// What OnCollisionEnter receives: the contact as seen from the receiving collider.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;         ///< the other collider
  Rigidbody* rigidbody = nullptr;       ///< the other collider's body, null for a static collider
  glm::vec3 relativeVelocity{0, 0, 0};  ///< other's velocity minus this one's, just before the step
  std::vector<ContactPoint> contacts;   ///< up to four points, as seen from the receiving collider
};

}  // namespace engine
