/*
 * Assembles the obstacle from stretched copies of one sphere and one cylinder. Each arm is a node
 * at the ring's centre with its pole, strut and glove as children, so turning that one node swings
 * the whole assembly around the hoop. The two arms mirror each other across the centre. Physics
 * sits on the glove node alone; the hub, poles and struts are just drawn.
 */
#include "content/models/Gloves.h"

#include <memory>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/Glove.h"
#include "game/match/GloveCollider.h"

namespace content {

namespace {

using engine::Material;
using engine::Mesh;
using engine::Node;

// The arms turn in a plane behind the ring, by the backboard, so they never cross the scoring path;
// a short strut brings each glove forward into the characters' plane (z = 0).
constexpr float ARM_DEPTH = 1.1f;

// Scale applies before rotation, so for a cylinder the y scale is its length, whichever way
// `euler` then lays it.
Node* Part(Node& parent, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
           glm::vec3 position, glm::vec3 euler = {0, 0, 0}, glm::vec3 scale = {1, 1, 1}) {
  Node* n = parent.CreateChild(name);
  n->SetLocalPosition(position);
  n->SetLocalEulerAngles(euler);
  n->SetLocalScale(scale);
  n->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return n;
}

std::shared_ptr<Material> Shiny(glm::vec3 c, float specular) {
  auto m = std::make_shared<Material>(glm::vec4(c, 1));
  m->specular = specular;
  m->shininess = 50;
  m->rim = 0.6f;
  return m;
}

}  // namespace

void BuildGloves(Node& gloveGroup) {
  // Both meshes are one unit across, so a part's scale reads directly as its size.
  auto sphere = Mesh::Sphere(0.5f, 28, 18);
  auto cylinder = Mesh::Cylinder(0.5f, 1.0f, 24);
  auto leather = Shiny({0.88f, 0.12f, 0.12f}, 0.9f);
  auto cuff = Shiny({0.97f, 0.97f, 0.97f}, 0.3f);
  auto steel = Shiny({0.55f, 0.58f, 0.64f}, 1.2f);
  auto lace = Shiny({1.0f, 0.78f, 0.2f}, 0.6f);

  // Child of the group, not of an arm, so it stays put while the arms turn.
  Part(gloveGroup, "Hub", cylinder, steel, {0, 0, ARM_DEPTH}, {90, 0, 0}, {0.45f, 0.3f, 0.45f});
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? 1.0f : -1.0f;
    Node* arm = gloveGroup.CreateChild(i == 0 ? "GloveArm1" : "GloveArm2");
    arm->AddComponent<game::Glove>();
    Part(*arm, "Pole", cylinder, steel, {side * GLOVE_ARM_LENGTH / 2, 0, ARM_DEPTH}, {0, 0, 90},
         {0.12f, GLOVE_ARM_LENGTH, 0.12f});
    // With a depth of 1.1 this runs from z = 0.4, just behind the fist, to the pole at 1.1.
    Part(*arm, "Strut", cylinder, steel, {side * GLOVE_ARM_LENGTH, 0, ARM_DEPTH / 2 + 0.2f}, {90, 0, 0},
         {0.12f, ARM_DEPTH - 0.4f, 0.12f});

    // The glove faces along the arm's turn, knuckles first.
    Node* glove = arm->CreateChild("Glove");
    glove->SetLocalPosition({side * GLOVE_ARM_LENGTH, 0, 0});
    auto* body = glove->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetMass(5);
    glove->AddComponent<engine::SphereCollider>()->SetRadius(GLOVE_RADIUS);
    glove->AddComponent<game::GloveCollider>();
    // Knuckles point to +y on the +x arm and to -y on the other, which is one sense of rotation
    // around z.
    const float turn = side;  // both arms turn the same way; the knuckles lead
    Part(*glove, "Fist", sphere, leather, {0, 0, 0}, {0, 0, 0}, {0.9f, 0.8f, 0.78f});
    Part(*glove, "Thumb", sphere, leather, {0.12f * turn, 0.22f * turn, -0.28f}, {0, 0, 30},
         {0.34f, 0.26f, 0.26f});
    Part(*glove, "Cuff", cylinder, cuff, {0, -0.42f * turn, 0}, {0, 0, 0}, {0.62f, 0.3f, 0.6f});
    Part(*glove, "Lace", cylinder, lace, {0, -0.42f * turn, -0.3f}, {0, 0, 0}, {0.08f, 0.34f, 0.05f});
  }
}

}  // namespace content
