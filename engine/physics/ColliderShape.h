#pragma once
// A collider's geometry in its node's unscaled local frame, before the node's scale is applied.

#include <glm/vec3.hpp>

namespace engine {

struct ColliderShape {
  enum class Type { Box, Sphere, Capsule };
  Type type = Type::Box;
  glm::vec3 center{0, 0, 0};  ///< offset from the node, local units
  glm::vec3 size{1, 1, 1};    ///< box: full edge lengths
  float radius = 0.5f;        ///< sphere, capsule
  float height = 2.0f;        ///< capsule: full length, caps included
  int direction = 1;          ///< capsule: the axis of its length, 0 = x, 1 = y, 2 = z
};

}  // namespace engine
