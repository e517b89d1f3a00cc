// All sixteen characters standing in a row, rendered offscreen: the look is checked by eye from the
// saved picture, and here only for being on screen.

#include <gtest/gtest.h>

#include "content/models/Characters.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

TEST(CharacterLineupScreenshotTest, SixteenStandInARow) {
  engine::WindowSettings settings;
  settings.width = 1600;
  settings.height = 520;
  settings.vsync = false;
  std::string error;
  auto window = engine::Window::Create(settings, error);
  if (!window) GTEST_SKIP() << error;
  engine::Engine engine(5);
  engine.SetHeadless(false);
  engine::PhysicsWorld world;
  engine.AddSystem(&world);
  engine.SetService(&world);
  auto renderer = std::make_unique<engine::Renderer>(*window, engine);
  engine::Scene& scene = engine.GetScene();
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
  for (int i = 0; i < 40; ++i) {
    window->PumpEvents(engine);
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  }
  EXPECT_TRUE(renderer->SaveScreenshot("character_lineup.png"));
  int w = 0, h = 0;
  auto px = renderer->ReadPixels(w, h);
  // Not just wall and floor: the figures bring many colours.
  int bright = 0;
  for (size_t i = 0; i < px.size(); i += 4) bright += px[i] > 200 || px[i + 1] > 200 || px[i + 2] > 200;
  EXPECT_GT(bright, w * h / 100);
  scene.Clear();
  engine.RemoveSystem(&world);
  engine.SetService<engine::PhysicsWorld>(nullptr);
}

}  // namespace
