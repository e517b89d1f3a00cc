// All sixteen characters standing in a row, rendered offscreen: the look is checked by eye from the
// saved picture, and here only for being on screen.

#include <gtest/gtest.h>

#include "content/models/Characters.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(CharacterLineupScreenshotTest, SixteenStandInARow) {
  engine::test::TestEngine lineup(
      engine::test::TestEngineOptions().Seed(5).Screen(1600, 520).WithPhysics().WithWindow());
  ASSERT_TRUE(lineup.render->IsReady()) << lineup.render->GetError();
  engine::Scene& scene = lineup.GetScene();
  scene.Build([&] {
    engine::Node* cam = scene.CreateNode("Main Camera");
    cam->SetLocalPosition({0, 1.6f, -40});
    cam->AddComponent<engine::Camera>()->fieldOfView = 16;
    cam->GetComponent<engine::Camera>()->backgroundColor = {0.10f, 0.13f, 0.30f, 1};
    engine::Node* floor = scene.CreateNode("Floor");
    floor->SetLocalPosition({0, -0.1f, 0});
    floor->AddComponent<engine::MeshRenderer>(
        engine::Mesh::Box({40, 0.2f, 10}),
        std::make_shared<engine::Material>(glm::vec4{0.62f, 0.40f, 0.22f, 1}));
    engine::Node* catalog = scene.CreateNode("Catalog");
    auto templates = content::BuildCharacterTemplates(scene, *catalog);
    for (size_t i = 0; i < templates.size(); ++i) {
      engine::Node* copy = scene.Instantiate(*templates[i]);
      copy->SetLocalPosition({-15.0f + 2.0f * float(i), 0, 0});
      copy->SetActive(true);
    }
  });
  lineup.RunFrames(40);
  EXPECT_TRUE(lineup.render->SaveScreenshot("character_lineup"));
  const engine::test::Pixels frame = lineup.render->Read();
  // Not just wall and floor: the figures bring many colours.
  const int bright = frame.CountSampled({1, 1}, [](const glm::vec4& c) {
    return c.r > 200 / 255.0f || c.g > 200 / 255.0f || c.b > 200 / 255.0f;
  });
  EXPECT_GT(bright, frame.width * frame.height / 100);
}

}  // namespace
