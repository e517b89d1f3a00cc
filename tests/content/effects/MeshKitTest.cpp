// Merging shapes into one vertex-coloured mesh, and trimming a shape to the side it is seen from.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "content/models/MeshKit.h"

namespace {

using engine::Mesh;

TEST(MeshKit, AppendMeshMovesTintsAndOffsetsEachShape) {
  Mesh target;
  auto quad = Mesh::Quad({2, 2});
  // A bare triangle with no uvs, normals or colours.
  Mesh bare;
  bare.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  bare.indices = {0, 1, 2};
  content::AppendMesh(target, bare, content::Pose({0, 0, 5}), {1, 0, 0, 1});
  content::AppendMesh(target, *quad, content::Pose({10, 0, 0}, {0, 0, 0}, {2, 1, 1}), {0, 0.5f, 1, 1});
  const size_t n = 3 + quad->positions.size();
  ASSERT_TRUE(target.IsValid());
  ASSERT_EQ(target.positions.size(), n);
  EXPECT_EQ(target.normals.size(), n);
  EXPECT_EQ(target.colors.size(), n);
  // The triangle had no uvs: it is padded in front of the quad's.
  ASSERT_EQ(target.uvs.size(), n);
  EXPECT_EQ(target.uvs[0], glm::vec2(0));
  EXPECT_EQ(target.uvs[3], quad->uvs[0]);
  EXPECT_EQ(target.positions[1], glm::vec3(1, 0, 5));
  EXPECT_EQ(target.positions[3], glm::vec3(10, 0, 0) + quad->positions[0] * glm::vec3(2, 1, 1));
  EXPECT_EQ(target.normals[0], glm::vec3(0, 1, 0));
  EXPECT_EQ(target.colors[2], glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(target.colors[4], glm::vec4(0, 0.5f, 1, 1));
  ASSERT_EQ(target.indices.size(), 3 + quad->indices.size());
  EXPECT_EQ(target.indices[3], 3 + quad->indices[0]);
  EXPECT_EQ(target.GetBounds().min, glm::vec3(0, -1, 0));
  EXPECT_EQ(target.GetBounds().max, glm::vec3(12, 1, 5));
}

TEST(MeshKit, AppendMeshToAMeshWithUvsGivesBareShapesZeroUvs) {
  Mesh target;
  content::AppendMesh(target, *Mesh::Quad(), content::Pose({0, 0, 0}), {1, 1, 1, 1});
  Mesh bare;
  bare.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  bare.indices = {0, 1, 2};
  content::AppendMesh(target, bare, content::Pose({0, 0, 0}), {1, 1, 1, 1});
  ASSERT_TRUE(target.IsValid());
  ASSERT_EQ(target.uvs.size(), target.positions.size());
  EXPECT_EQ(target.uvs.back(), glm::vec2(0));
}

// Every triangle of the whole shape that faces a viewer up to 25 degrees off the front side is kept, as it
// was: from where the crowd is seen, the trimmed figures show the same surface.
TEST(MeshKit, FacingSideKeepsAllThatFacesAViewerOffTheFront) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> shape;
  };
  const Case cases[] = {{"body", Mesh::Capsule(0.24f, 0.85f, 8, 2)},
                        {"head", Mesh::Sphere(0.19f, 8, 5)},
                        {"arm", Mesh::Capsule(0.07f, 0.55f, 5, 1)},
                        {"fine sphere", Mesh::Sphere(0.5f, 24, 16)}};
  const glm::vec3 front{0, 0, -1};
  using Triangle = std::array<glm::vec3, 3>;
  auto triangles = [](const Mesh& m) {
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
      out.push_back(
          {m.positions[m.indices[i]], m.positions[m.indices[i + 1]], m.positions[m.indices[i + 2]]});
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh trimmed = content::FacingSide(*c.shape, front);
    ASSERT_TRUE(trimmed.IsValid());
    EXPECT_LT(trimmed.GetTriangleCount(), c.shape->GetTriangleCount() * 4 / 5);
    EXPECT_EQ(trimmed.normals.size(), trimmed.positions.size());
    const std::vector<Triangle> kept = triangles(trimmed);
    int checked = 0;
    for (float yaw = -25; yaw <= 25; yaw += 5) {
      for (float pitch = -25; pitch <= 25; pitch += 5) {
        if (yaw * yaw + pitch * pitch > 25 * 25) continue;
        const glm::vec3 toViewer = glm::vec3(content::Pose({0, 0, 0}, {pitch, yaw, 0}) * glm::vec4(front, 0));
        for (const Triangle& t : triangles(*c.shape)) {
          const glm::vec3 n = glm::cross(t[1] - t[0], t[2] - t[0]);
          if (glm::dot(n, toViewer) <= 1e-7f) continue;
          ++checked;
          EXPECT_NE(std::find(kept.begin(), kept.end(), t), kept.end())
              << "yaw " << yaw << " pitch " << pitch;
        }
      }
    }
    EXPECT_GT(checked, 0);
  }
}

}  // namespace
