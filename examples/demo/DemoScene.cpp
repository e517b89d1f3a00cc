/*
 * Fills a scene with a camera, a light and a display of shapes, blended quads, a sprite, a text
 * label and a particle burst. AddShape builds the mesh nodes, and BuildDemoScene then adjusts some
 * of their materials through the returned node. The shapes stand in columns at x -2.2, 0 and 2.2,
 * in rows that start near the floor and at heights 3.8 and 7.2. The camera sits at negative z, so
 * a larger z is farther away.
 */
#include "examples/demo/DemoScene.h"

#include <memory>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace examples {

namespace {

using engine::Material;
using engine::MaterialMode;
using engine::Mesh;
using engine::MeshRenderer;

// The game's palette: warm wood, an evening-blue wall, one warm accent and one cool.
constexpr glm::vec4 WOOD{0.62f, 0.40f, 0.22f, 1};
constexpr glm::vec4 WALL{0.10f, 0.13f, 0.30f, 1};
constexpr glm::vec4 ORANGE{1.00f, 0.55f, 0.12f, 1};
constexpr glm::vec4 TEAL{0.10f, 0.76f, 0.72f, 1};
constexpr glm::vec4 RED{0.92f, 0.20f, 0.22f, 1};
constexpr glm::vec4 YELLOW{1.00f, 0.84f, 0.20f, 1};
constexpr glm::vec4 BLUE{0.20f, 0.45f, 0.95f, 1};
constexpr glm::vec4 PURPLE{0.62f, 0.32f, 0.90f, 1};
constexpr glm::vec4 WHITE{1, 1, 1, 1};

// Each call makes a new material, so a later change to one node's emission, mode or rim does not
// reach the others.
engine::Node* AddShape(engine::Scene& scene, const char* name, std::shared_ptr<Mesh> mesh, glm::vec4 color,
                       glm::vec3 position, glm::vec3 euler = {0, 0, 0}, bool shadow = true) {
  engine::Node* n = scene.CreateNode(name);
  n->SetLocalPosition(position);
  n->SetLocalEulerAngles(euler);
  auto material = std::make_shared<Material>(color);
  material->specular = 0.35f;
  auto* r = n->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  r->castBlobShadow = shadow;
  return n;
}

}  // namespace

void BuildDemoScene(engine::Scene& scene) {
  // Frames about 14.5 units of height, centred a little above the middle of the bounds.
  engine::Node* camNode = scene.CreateNode("Main Camera");
  camNode->SetLocalPosition({0, 6.0f, -12.5f});
  auto* cam = camNode->AddComponent<engine::Camera>();
  // From 12.5 units away, 60 degrees cover 2 * 12.5 * tan(30), about 14.4 units at z = 0: roughly
  // y -1.2 to 13.2 around the camera's height of 6. The label at 10.6 therefore stays in view.
  cam->fieldOfView = 60;
  cam->backgroundColor = WALL;
  // The key light shines 53 degrees down and 35 leftwards into the scene, from above right of the camera.
  engine::Node* lightNode = scene.CreateNode("Key Light");
  lightNode->SetLocalEulerAngles({52.66f, -35.0f, 0});
  lightNode->AddComponent<engine::Light>();

  // The box is 0.2 thick and centred at -0.1, so its top lies at y = 0, the level the lowest row
  // stands on.
  AddShape(scene, "Floor", Mesh::Box({30, 0.2f, 30}), WOOD, {0, -0.1f, 8}, {0, 0, 0}, false);
  // Spans y -2 to 22, so its lower edge is hidden below the floor's surface.
  AddShape(scene, "BackWall", Mesh::Quad({40, 24}), WALL, {0, 10, 6}, {0, 0, 0}, false);

  // The heights in this row are half of each shape's own: 0.55 for a box of 1.1, 0.6 for the
  // sphere's radius, 0.9 for a capsule 1.8 tall. A resized shape needs a new y to keep touching
  // the floor.
  AddShape(scene, "Box", Mesh::Box({1.1f, 1.1f, 1.1f}), ORANGE, {-2.2f, 0.55f, 0}, {0, 30, 0});
  AddShape(scene, "Sphere", Mesh::Sphere(0.6f), TEAL, {0, 0.6f, 0});
  AddShape(scene, "Capsule", Mesh::Capsule(0.45f, 1.8f), BLUE, {2.2f, 0.9f, 0});
  AddShape(scene, "Cylinder", Mesh::Cylinder(0.5f, 1.3f), YELLOW, {-2.2f, 3.8f, 0}, {20, 0, 0});
  AddShape(scene, "Cone", Mesh::Cone(0.6f, 1.3f), RED, {0, 3.8f, 0});
  AddShape(scene, "Torus", Mesh::Torus(0.6f, 0.16f), ORANGE, {2.2f, 3.8f, 0}, {75, 0, 0});
  engine::Node* gem = AddShape(scene, "Gem", Mesh::Gem(0.6f, 0.85f), PURPLE, {-2.2f, 7.2f, 0}, {-15, 20, 0});
  gem->GetComponent<MeshRenderer>()->GetMaterial().emission = {0.12f, 0.04f, 0.2f};

  // A see-through teal quad over a white one: the middle shows their blend.
  engine::Node* backing =
      AddShape(scene, "WhiteQuad", Mesh::Quad({1.6f, 1.6f}), WHITE, {0, 7.2f, 0.3f}, {0, 0, 0}, false);
  // Unlit, so the white behind the glass does not vary with the light.
  backing->GetComponent<MeshRenderer>()->GetMaterial().mode = MaterialMode::Unlit;
  // Lies 0.3 nearer to the camera than the white quad and is 0.5 smaller, which leaves a white
  // border of about 0.25 for comparison. At alpha 0.5 over white, its plain colour blends to (0.5,
  // 0.6, 1.0).
  engine::Node* glass = AddShape(scene, DEMO_GLASS, Mesh::Quad({1.1f, 1.1f}), {0, 0.2f, 1.0f, 0.5f},
                                 {0, 7.2f, 0}, {0, 0, 0}, false);
  glass->GetComponent<MeshRenderer>()->GetMaterial().mode = MaterialMode::Transparent;
  glass->GetComponent<MeshRenderer>()->GetMaterial().rim = 0;

  engine::Node* sprite = scene.CreateNode(DEMO_RED_SPRITE);
  sprite->SetLocalPosition({2.2f, 7.2f, 0});
  auto* s = sprite->AddComponent<engine::SpriteRenderer>();
  s->color = {1, 0, 0, 1};
  s->size = {1.2f, 1.2f};
  s->castBlobShadow = true;

  engine::Node* label = scene.CreateNode(DEMO_LABEL);
  label->SetLocalPosition({0, 10.6f, 0});
  auto* text = label->AddComponent<engine::TextMesh>();
  text->text = "RIM RIVALS";
  text->characterSize = 0.12f;
  text->fontSize = 90;
  text->color = ORANGE;

  engine::Node* confetti = scene.CreateNode(DEMO_CONFETTI);
  confetti->SetLocalPosition({-2.4f, 9.6f, -0.5f});
  auto* ps = confetti->AddComponent<engine::ParticleSystem>();
  ps->duration = 1.2f;
  // No steady stream: the particles come from the single burst of 60 at time 0.
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, 60}};
  // A lifetime may be longer than the duration, up to 2.0 against 1.2, so pieces can still be
  // falling after the duration has passed.
  ps->startLifetime = {1.2f, 2.0f};
  ps->startSpeed = {2.0f, 4.0f};
  ps->startSize = {0.12f, 0.22f};
  ps->coneAngle = 40;
  ps->gravityModifier = 0.35f;
  ps->startColorA = YELLOW;
  ps->startColorB = TEAL;
  ps->startRotation = {0, 360};
  ps->angularVelocity = {-360, 360};
  // White leaves the start colours unchanged, and only alpha falls, over the last 30% of a life:
  // from 1.4 on for a piece that lives 2.0.
  ps->colorOverLifetime = {{0, WHITE}, {0.7f, WHITE}, {1, {1, 1, 1, 0}}};
  // Factors on the start size: a piece of 0.2 begins at 0.12, reaches 0.2 after a fifth of its
  // life and ends at 0.16.
  ps->sizeOverLifetime = {{0, 0.6f}, {0.2f, 1}, {1, 0.8f}};
}

}  // namespace examples
