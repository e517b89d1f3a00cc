/*
 * Verifies the mesh generators and the upkeep of a mesh whose vertex data is edited directly. A
 * table pairs each generator with the size it should produce, and one loop checks counts, bounds,
 * winding and normals for all of them. The other tests change the public arrays by hand and call
 * MarkDirty, which is what makes bounds and version follow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"

namespace {

using engine::Mesh;

struct Shape {
  const char* name;
  // Held as a function so that the mesh is built inside the test, under the trace that names the
  // shape.
  std::function<std::shared_ptr<Mesh>()> make;
  glm::vec3 size;  // expected bounds size
};

const Shape SHAPES[] = {
    {"box",
     [] {
       return Mesh::Box({1, 2, 3});
     },
     {1, 2, 3}},
    {"sphere", [] { return Mesh::Sphere(0.5f); }, {1, 1, 1}},
    {"capsule", [] { return Mesh::Capsule(0.25f, 2.0f); }, {0.5f, 2, 0.5f}},
    {"cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f); }, {1, 2, 1}},
    {"cone", [] { return Mesh::Cone(0.5f, 1.0f); }, {1, 1, 1}},
    {"torus", [] { return Mesh::Torus(0.5f, 0.1f); }, {1.2f, 0.2f, 1.2f}},
    {"quad",
     [] {
       return Mesh::Quad({2, 1});
     },
     {2, 1, 0}},
    {"gem", [] { return Mesh::Gem(0.5f, 0.8f); }, {1, 0.8f, 1}},
};

// Every shape is well formed, has the asked size, and its triangles face the way its normals do (the
// renderer culls by winding, so a flipped triangle would vanish).
TEST(MeshTest, GeneratorsAreWellFormedAndWoundOutward) {
  for (const Shape& s : SHAPES) {
    SCOPED_TRACE(s.name);
    auto m = s.make();
    // This must stop the test on failure, because the loop below uses the indices to read
    // positions and normals unchecked.
    ASSERT_TRUE(m->IsValid());
    ASSERT_EQ(m->normals.size(), m->positions.size());
    ASSERT_EQ(m->uvs.size(), m->positions.size());
    EXPECT_GT(m->GetTriangleCount(), 1u);
    glm::vec3 size = m->GetBounds().GetSize();
    // Round shapes are built from flat facets, which may fall slightly short of the true radius.
    EXPECT_NEAR(size.x, s.size.x, 0.02f);
    EXPECT_NEAR(size.y, s.size.y, 0.02f);
    EXPECT_NEAR(size.z, s.size.z, 0.02f);
    int wrong = 0;
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      const glm::vec3& a = m->positions[m->indices[t]];
      const glm::vec3& b = m->positions[m->indices[t + 1]];
      const glm::vec3& c = m->positions[m->indices[t + 2]];
      glm::vec3 face = glm::cross(b - a, c - a);
      // Only the sign of the dot product matters, so the sum needs no scaling to unit length.
      glm::vec3 n = m->normals[m->indices[t]] + m->normals[m->indices[t + 1]] + m->normals[m->indices[t + 2]];
      // A triangle with no area gives zero and is not counted as wrong.
      if (glm::dot(face, n) < 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    for (const glm::vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
  }
}

TEST(MeshTest, MarkDirtyRefreshesBoundsAndVersion) {
  auto m = Mesh::Quad({1, 1});
  uint64_t before = m->GetVersion();
  // Moves one corner of the unit quad far to the left, which the bounds can show only after they
  // are worked out anew.
  m->positions[0] = {-3, -1, 0};
  m->MarkDirty();
  EXPECT_GT(m->GetVersion(), before);
  EXPECT_FLOAT_EQ(m->GetBounds().min.x, -3.0f);
}

TEST(MeshTest, BoundsFollowEveryChangeMarkedDirty) {
  Mesh m;
  // A mesh without vertices reports a zero size instead of inverted or infinite bounds.
  EXPECT_EQ(m.GetBounds().GetSize(), glm::vec3(0));
  for (int i = 1; i <= 3; ++i) {
    // The points are (1, -1), (2, -2) and (3, -3), so the smallest x and the smallest y come from
    // different vertices.
    m.positions.push_back({float(i), -float(i), 0.5f});
    m.MarkDirty();
  }
  EXPECT_EQ(m.GetBounds().min, glm::vec3(1, -3, 0.5f));
  EXPECT_EQ(m.GetBounds().max, glm::vec3(3, -1, 0.5f));
  // A copy carries bounds still to be refreshed.
  m.positions.push_back({-4, 0, 0});
  // No bounds are read between this call and the copy, so the pending refresh has to carry over
  // into the copy.
  m.MarkDirty();
  const Mesh copy(m);
  EXPECT_EQ(copy.GetBounds().min.x, -4.0f);
  m.positions.clear();
  m.MarkDirty();
  EXPECT_EQ(m.GetBounds().GetSize(), glm::vec3(0));
}

TEST(MeshTest, InvalidIndicesAreDetected) {
  Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Three positions allow indices 0 to 2, so 3 is just out of range.
  m.indices = {0, 1, 3};
  EXPECT_FALSE(m.IsValid());
  m.indices = {0, 1, 2};
  EXPECT_TRUE(m.IsValid());
  // Empty uvs were accepted above, but once present there must be one per position.
  m.uvs = {{0, 0}};
  EXPECT_FALSE(m.IsValid());
}

}  // namespace
