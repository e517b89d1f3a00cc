// Merging shapes into one vertex-coloured mesh and a bone's parts into fewer draws, and trimming a shape
// to the side it is seen from.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "content/models/MeshKit.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::Mesh;

// Builds small meshes and node trees, passes them to the MeshKit functions and compares the
// geometry before and after. The append tests check exact vertex data, including what is filled in
// for shapes lacking uvs or normals. The trimming and merging tests instead break meshes into
// triangles and search for each original among the results, because vertices and indices may be
// renumbered. For merging, the triangles are compared in world space with their final colours, so
// it does not matter which node or material they end up on.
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

// The reverse order of the test above: the target already has uvs, so it is the later, bare shape
// that must be padded to keep one uv per vertex.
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
  // Turns indices into corner positions, so triangles can be compared between meshes whose
  // vertices are numbered differently.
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
    // At least a fifth of the triangles must go. Without this, returning the whole shape untouched
    // would pass every other check.
    EXPECT_LT(trimmed.GetTriangleCount(), c.shape->GetTriangleCount() * 4 / 5);
    EXPECT_EQ(trimmed.normals.size(), trimmed.positions.size());
    const std::vector<Triangle> kept = triangles(trimmed);
    int checked = 0;
    for (float yaw = -25; yaw <= 25; yaw += 5) {
      for (float pitch = -25; pitch <= 25; pitch += 5) {
        // Limits the square grid to a cone of 25 degrees: yaw 15 with pitch 20 gives 625 and
        // stays, yaw 20 with pitch 20 gives 800 and is skipped.
        if (yaw * yaw + pitch * pitch > 25 * 25) continue;
        // The fourth component is 0, so only the pose's rotation acts on the direction and never a
        // translation.
        const glm::vec3 toViewer = glm::vec3(content::Pose({0, 0, 0}, {pitch, yaw, 0}) * glm::vec4(front, 0));
        for (const Triangle& t : triangles(*c.shape)) {
          const glm::vec3 n = glm::cross(t[1] - t[0], t[2] - t[0]);
          // The normal is not normalised, so its length is twice the triangle's area. The small
          // threshold drops triangles seen edge-on and those collapsed to a line or point, as at a
          // sphere's poles.
          if (glm::dot(n, toViewer) <= 1e-7f) continue;
          ++checked;
          // The comparison is exact, so a kept triangle must have its positions copied unchanged
          // and its corners in the same order.
          EXPECT_NE(std::find(kept.begin(), kept.end(), t), kept.end())
              << "yaw " << yaw << " pitch " << pitch;
        }
      }
    }
    // Makes sure that some triangles really faced the viewer, or the loops would prove nothing.
    EXPECT_GT(checked, 0);
  }
}

// What a node tree draws, triangle by triangle in world space: corners, their colours and the surface.
struct DrawnTriangle {
  // Specular and mode are held per triangle because merging may join parts only if they match in
  // both; colour can move into the vertices instead.
  std::array<glm::vec3, 3> corners;
  std::array<glm::vec4, 3> colors;
  float specular;
  engine::MaterialMode mode;
};

// Walks the tree depth first and appends to the list, skipping renderers that are switched off or
// have no mesh, so it can run before and after a merge.
void CollectDrawn(const engine::Node& node, std::vector<DrawnTriangle>& out) {
  for (const auto* r : node.GetComponents<engine::MeshRenderer>()) {
    if (!r->IsActiveAndEnabled() || !r->mesh) continue;
    const Mesh& m = *r->mesh;
    const engine::Material& material = *r->GetSharedMaterial();
    const glm::mat4 world = node.GetWorldMatrix();
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      DrawnTriangle t{{}, {}, material.specular, material.mode};
      for (int k = 0; k < 3; ++k) {
        const uint32_t v = m.indices[i + size_t(k)];
        t.corners[size_t(k)] = glm::vec3(world * glm::vec4(m.positions[v], 1));
        // Multiplies material and vertex colour, with white where the mesh has none. A red
        // material on a plain mesh thus equals a white material on red vertices, which lets
        // baked-in tints compare equal.
        t.colors[size_t(k)] = material.color * (m.colors.empty() ? glm::vec4(1) : m.colors[v]);
      }
      out.push_back(t);
    }
  }
  for (size_t i = 0; i < node.GetChildCount(); ++i) CollectDrawn(*node.GetChild(i), out);
}

// Corners are compared in order, so a flipped winding counts as a difference. Positions and
// colours get a small tolerance because merging passes them through extra matrix arithmetic.
bool SameTriangle(const DrawnTriangle& a, const DrawnTriangle& b) {
  if (a.mode != b.mode || a.specular != b.specular) return false;
  for (int k = 0; k < 3; ++k) {
    if (glm::length(a.corners[size_t(k)] - b.corners[size_t(k)]) > 1e-5f) return false;
    if (glm::length(a.colors[size_t(k)] - b.colors[size_t(k)]) > 1e-6f) return false;
  }
  return true;
}

// Counts active renderers over the whole subtree, one draw for each.
int CountDraws(const engine::Node& node) {
  int n = 0;
  for (const auto* r : node.GetComponents<engine::MeshRenderer>()) n += r->IsActiveAndEnabled() ? 1 : 0;
  for (size_t i = 0; i < node.GetChildCount(); ++i) n += CountDraws(*node.GetChild(i));
  return n;
}

// An empty component, enough to mark a part as something that code may change at run time.
class Scripted : public engine::ComponentT<Scripted> {};

// A bone's parts drawn as fewer meshes draw the same triangles in the same colours on the same surfaces;
// what may change at run time, or sorts by itself, stays its own draw.
TEST(MeshKit, MergedPartsDrawTheSameTrianglesWithFewerMeshes) {
  engine::Engine engine;
  engine::Scene& scene = engine.GetScene();
  engine::Node* bone = scene.CreateNode("Bone");
  // The bone is moved and turned so that a merge confusing the bone's space with world space would
  // shift the triangles and be caught.
  bone->SetLocalPosition({1, 2, 3});
  bone->SetLocalEulerAngles({10, 40, -20});
  auto surface = [](glm::vec4 color, float specular, engine::MaterialMode mode = engine::MaterialMode::Lit) {
    auto m = std::make_shared<engine::Material>(color, mode);
    m->specular = specular;
    return m;
  };
  auto skin = surface({0.9f, 0.7f, 0.6f, 1}, 0.25f);
  // Differs from the skin in colour only, so it can share the skin's draw once its colour is in
  // the vertices. The cloth has another specular value and needs a draw of its own.
  auto cheek = surface({1.0f, 0.5f, 0.5f, 1}, 0.25f);
  auto cloth = surface({0.2f, 0.3f, 0.9f, 1}, 0.12f);
  auto glass = surface({1, 1, 1, 0.5f}, 0.25f, engine::MaterialMode::Transparent);
  auto part = [&](const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<engine::Material> material,
                  glm::vec3 position, glm::vec3 euler = {}, glm::vec3 scale = {1, 1, 1}) {
    engine::Node* n = bone->CreateChild(name);
    n->SetLocalPosition(position);
    n->SetLocalEulerAngles(euler);
    n->SetLocalScale(scale);
    return n->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  };
  auto* skull = part("Skull", Mesh::Sphere(0.5f, 6, 4), skin, {0, 0.4f, 0}, {}, {0.9f, 0.88f, 0.86f});
  skull->castBlobShadow = true;
  part("Ear", Mesh::Sphere(0.5f, 6, 4), skin, {0.4f, 0.4f, 0}, {0, 0, 30}, {0.1f, 0.16f, 0.12f});
  part("Cheek", Mesh::Box(), cheek, {0.2f, 0.3f, -0.3f}, {}, {0.1f, 0.05f, 0.05f});
  part("Collar", Mesh::Capsule(0.3f, 1.0f, 6, 2), cloth, {0, -0.2f, 0}, {0, 0, 90});
  part("Stripe", Mesh::Box(), cloth, {0.3f, -0.1f, 0}, {5, 0, 0}, {0.05f, 0.5f, 0.05f});
  part("Visor", Mesh::Box(), glass, {0, 0.5f, -0.4f});
  part("Holder", Mesh::Box(), cloth, {0, 1, 0})->GetNode().CreateChild("Held");
  part("Blinker", Mesh::Box(), cloth, {0, 1.2f, 0})->GetNode().AddComponent<Scripted>();
  // Uses the skin's material but casts its own blob shadow, so folding it into the skull would
  // lose one of the two shadows.
  part("Hand", Mesh::Sphere(0.5f, 6, 4), skin, {0.6f, -0.6f, 0}, {}, {0.3f, 0.3f, 0.3f})->castBlobShadow =
      true;
  // Taken before the merge, since the skull's mesh then also holds the ear and cheek and its
  // bounds could grow. The radius is half the larger of the x and z sizes.
  const float skullShadow =
      std::max(skull->mesh->GetBounds().GetSize().x, skull->mesh->GetBounds().GetSize().z) * 0.5f;

  std::vector<DrawnTriangle> before, after;
  CollectDrawn(*bone, before);
  ASSERT_EQ(CountDraws(*bone), 9);
  content::MergeParts(*bone);
  CollectDrawn(*bone, after);
  // With equal counts, finding each old triangle among the new ones also rules out extra ones, as
  // long as no two coincide.
  ASSERT_EQ(after.size(), before.size());
  for (const DrawnTriangle& t : before) {
    EXPECT_TRUE(
        std::any_of(after.begin(), after.end(), [&](const DrawnTriangle& u) { return SameTriangle(t, u); }));
  }
  // Skin (skull, ear, cheek) and cloth (collar, stripe) are one draw each; the visor, the part with a
  // child, the scripted part and the second shadow caster stay apart.
  EXPECT_EQ(CountDraws(*bone), 6);
  // The shadow must keep the size of the skull alone, not that of the merged mesh.
  EXPECT_EQ(skull->blobShadowRadius, skullShadow);
  // The draws have already dropped to six, but the emptied nodes may still be waiting for
  // destruction. A frame lets them go before the children are counted.
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_EQ(bone->GetChildCount(), 6u);
  EXPECT_EQ(bone->GetChild(0), &skull->GetNode()) << "the first part keeps its place";
  EXPECT_NE(bone->Find("Hand"), nullptr);
  EXPECT_EQ(bone->Find("Ear"), nullptr);
}

}  // namespace
