// Offscreen renders of a small scene at several portrait sizes: what it places is on screen, in its
// colours, and the picture lands on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::test::TestEngine;
using engine::test::TestEngineOptions;

constexpr glm::vec4 WOOD{0.62f, 0.40f, 0.22f, 1};
constexpr glm::vec4 WALL{0.10f, 0.13f, 0.30f, 1};
constexpr glm::vec4 ORANGE{1.00f, 0.55f, 0.12f, 1};
constexpr glm::vec4 TEAL{0.10f, 0.76f, 0.72f, 1};

engine::Node* AddShape(engine::Scene& scene, const char* name, std::shared_ptr<engine::Mesh> mesh,
                       glm::vec4 color, glm::vec3 position,
                       engine::MaterialMode mode = engine::MaterialMode::Lit) {
  engine::Node* n = scene.CreateNode(name);
  n->SetLocalPosition(position);
  auto material = std::make_shared<engine::Material>(color, mode);
  material->rim = 0;
  n->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return n;
}

// A camera over a wooden floor with two lit shapes; above them a see-through blue quad over a white
// one, a red sprite, and an orange label on top.
void BuildScene(engine::Scene& scene) {
  engine::Node* camNode = scene.CreateNode("Main Camera");
  camNode->SetLocalPosition({0, 2, -6});
  auto* cam = camNode->AddComponent<engine::Camera>();
  cam->fieldOfView = 60;
  cam->backgroundColor = WALL;
  AddShape(scene, "Floor", engine::Mesh::Box({20, 0.2f, 20}), WOOD, {0, -0.1f, 4});
  AddShape(scene, "Box", engine::Mesh::Box({0.8f, 0.8f, 0.8f}), ORANGE, {-0.8f, 0.4f, 0});
  AddShape(scene, "Ball", engine::Mesh::Sphere(0.45f), TEAL, {0.8f, 0.45f, 0});
  AddShape(scene, "WhiteQuad", engine::Mesh::Quad({1.3f, 1.3f}), {1, 1, 1, 1}, {-0.8f, 2.4f, 0.3f},
           engine::MaterialMode::Unlit);
  AddShape(scene, "Glass", engine::Mesh::Quad({0.9f, 0.9f}), {0, 0.2f, 1, 0.5f}, {-0.8f, 2.4f, 0},
           engine::MaterialMode::Transparent);
  engine::Node* sprite = scene.CreateNode("RedSprite");
  sprite->SetLocalPosition({0.8f, 2.4f, 0});
  auto* s = sprite->AddComponent<engine::SpriteRenderer>();
  s->color = {1, 0, 0, 1};
  s->size = {0.9f, 0.9f};
  engine::Node* label = scene.CreateNode("Label");
  label->SetLocalPosition({0, 4.2f, 0});
  auto* text = label->AddComponent<engine::TextMesh>();
  text->text = "RIM RIVALS";
  text->characterSize = 0.06f;
  text->fontSize = 90;
  text->color = ORANGE;
}

struct Size {
  int width;
  int height;
};

class ScreenshotTest : public ::testing::TestWithParam<Size> {};

TEST_P(ScreenshotTest, SmallSceneShowsWhatItPlaces) {
  const Size size = GetParam();
  TestEngine world(TestEngineOptions().Screen(size.width, size.height).WithWindow());
  ASSERT_TRUE(world.render->IsReady()) << world.render->GetError();
  world.GetScene().Build([&] { BuildScene(world.GetScene()); });
  world.RunFrames(20);
  const engine::test::Pixels frame = world.render->Read();
  ASSERT_EQ(frame.width, size.width);
  ASSERT_EQ(frame.height, size.height);
  EXPECT_EQ(world.engine.GetScreen().GetWidth(), size.width);
  auto* camera = engine::Camera::Main();
  auto screenOf = [&](const char* node) {
    return camera->WorldToScreenPoint(world.GetScene().Find(node)->GetPosition());
  };

  // Not blank: many different colours across the frame.
  const glm::vec4 first = frame.At(0, 0);
  EXPECT_GT(frame.CountSampled({13, 17}, [&](const glm::vec4& c) { return glm::length(c - first) > 0.1f; }),
            100);

  // The red sprite is red where the camera projects it.
  const glm::vec4 red = frame.At(screenOf("RedSprite"));
  EXPECT_GT(red.r, 0.9f);
  EXPECT_LT(red.g, 0.1f);
  EXPECT_LT(red.b, 0.1f);

  // The see-through quad (blue, alpha 0.5) over white blends to a light blue.
  const glm::vec4 blend = frame.At(screenOf("Glass"));
  EXPECT_NEAR(blend.r, 0.5f, 0.15f);
  EXPECT_GT(blend.b, 0.85f);
  EXPECT_LT(blend.r, blend.b - 0.2f);

  // The label leaves glyph pixels (its orange) inside its rectangle on screen, and nothing of that
  // colour just outside it.
  engine::Node* labelNode = world.GetScene().Find("Label");
  auto* label = labelNode->GetComponent<engine::TextMesh>();
  const glm::vec2 extent =
      world.render->GetRenderer().GetDefaultFont()->Measure(label->text, label->GetEmSize());
  const glm::vec3 centre = screenOf("Label");
  const glm::vec3 corner =
      camera->WorldToScreenPoint(labelNode->GetPosition() + glm::vec3(extent.x * 0.5f, extent.y * 0.5f, 0));
  const int halfW = int(corner.x - centre.x), halfH = int(corner.y - centre.y);
  ASSERT_GT(halfW, 20);
  auto isOrange = [](glm::vec4 c) { return c.r > 0.6f && c.g > 0.25f && c.g < 0.75f && c.b < 0.3f; };
  int inside = 0;
  for (int y = int(centre.y) - halfH; y <= int(centre.y) + halfH; ++y)
    for (int x = int(centre.x) - halfW; x <= int(centre.x) + halfW; ++x) inside += isOrange(frame.At(x, y));
  EXPECT_GT(inside, halfW * halfH / 4);
  int above = 0;
  for (int x = int(centre.x) - halfW; x <= int(centre.x) + halfW; ++x)
    above += isOrange(frame.At(x, int(centre.y) + halfH + 6));
  EXPECT_EQ(above, 0);

  // A call or a few for each of the seven things drawn, and the screenshot lands on disk.
  const int drawCalls = world.render->GetRenderer().GetStats().drawCalls;
  EXPECT_GE(drawCalls, 7);
  EXPECT_LE(drawCalls, 30);
  const std::string name = "render_" + std::to_string(size.width) + "x" + std::to_string(size.height);
  ASSERT_TRUE(world.render->SaveScreenshot(name));
  EXPECT_GT(std::filesystem::file_size(engine::test::OffscreenRender::ScreenshotPath(name)), 1000u);
}

INSTANTIATE_TEST_SUITE_P(PortraitSizes, ScreenshotTest,
                         ::testing::Values(Size{540, 960}, Size{720, 1008}, Size{540, 1188}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
