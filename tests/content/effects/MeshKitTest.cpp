// Merging shapes into one vertex-coloured mesh.

#include <gtest/gtest.h>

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

}  // namespace
