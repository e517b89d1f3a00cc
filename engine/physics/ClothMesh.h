#pragma once
// A CPU triangle mesh for a cloth: vertices in the cloth node's local space, three indices a triangle.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

struct ClothMesh {
  std::vector<glm::vec3> vertices;
  /// Counter-clockwise triangles; fewer than three indices make no cloth.
  std::vector<uint32_t> indices;
};

}  // namespace engine
