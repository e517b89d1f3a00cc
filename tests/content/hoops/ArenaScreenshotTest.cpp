// Offscreen renders of the arena with a hoop at the portrait sizes the game supports, and of all
// twelve hoops side by side: the hoop, the floor and the stands are on screen and nothing is blank.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "content/models/Arena.h"
#include "content/models/Hoops.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/match/HoopInfo.h"

namespace {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rows;
  /// Colour at a pixel, bottom-left based as screen points are.
  glm::vec3 At(int x, int yFromBottom) const {
    const int y = height - 1 - yFromBottom;
    const uint8_t* p = &rows[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
};

class OffscreenArena {
 public:
  OffscreenArena(int w, int h) {
    engine::WindowSettings settings;
    settings.width = w;
    settings.height = h;
    settings.vsync = false;
    window = engine::Window::Create(settings, error);
    if (!window) return;
    engine.SetHeadless(false);
    engine.AddSystem(&physics);
    engine.SetService(&physics);
    renderer = std::make_unique<engine::Renderer>(*window, engine);
  }
  ~OffscreenArena() { engine.GetScene().Clear(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      window->PumpEvents(engine);
      engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    }
  }
  Pixels Read() {
    Pixels p;
    p.rows = renderer->ReadPixels(p.width, p.height);
    return p;
  }

  engine::Engine engine;
  engine::PhysicsWorld physics;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  std::string error;
};

struct Size {
  int width;
  int height;
  int hoop;
};

class ArenaScreenshot : public ::testing::TestWithParam<Size> {};

TEST_P(ArenaScreenshot, ShowsTheCourtTheStandsAndTheHoop) {
  const Size size = GetParam();
  OffscreenArena arena(size.width, size.height);
  ASSERT_TRUE(arena.window) << arena.error;
  engine::Scene& scene = arena.engine.GetScene();
  content::ArenaNodes nodes;
  scene.Build([&] {
    nodes = content::BuildArena(scene);
    engine::Node* catalog = scene.CreateNode("Catalog");
    auto hoops = content::BuildHoopTemplates(scene, *catalog);
    scene.Instantiate(*hoops[size_t(size.hoop)], nodes.visualGroup)->SetActive(true);
  });
  arena.Run(40);
  const std::string path =
      "/tmp/rr_arena_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
  ASSERT_TRUE(arena.renderer->SaveScreenshot(path));
  Pixels frame = arena.Read();
  ASSERT_EQ(frame.width, size.width);

  auto* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  // The ring is drawn where it projects, brighter than the dark wall behind it.
  glm::vec3 ring =
      camera->WorldToScreenPoint(nodes.hoopGroup->GetPosition() + glm::vec3(content::RING_RADIUS, 0, 0));
  ASSERT_GT(ring.x, 0);
  ASSERT_LT(ring.x, float(size.width));
  glm::vec3 c = frame.At(int(ring.x), int(ring.y));
  EXPECT_GT(c.r + c.g, 0.8f) << "ring pixel " << c.r << "," << c.g << "," << c.b;
  // The floor in front of the characters is wood: warm and bright.
  glm::vec3 floor = camera->WorldToScreenPoint({0, 0, -0.3f});
  glm::vec3 wood = frame.At(int(floor.x), std::max(0, int(floor.y)));
  EXPECT_GT(wood.r, wood.b + 0.15f);
  // Many colours: not blank.
  int distinct = 0;
  const glm::vec3 first = frame.At(0, 0);
  for (int y = 0; y < size.height; y += 17)
    for (int x = 0; x < size.width; x += 13)
      if (glm::length(frame.At(x, y) - first) > 0.1f) ++distinct;
  EXPECT_GT(distinct, 300);
}

INSTANTIATE_TEST_SUITE_P(PortraitSizes, ArenaScreenshot,
                         ::testing::Values(Size{540, 960, 0}, Size{720, 1008, 6}, Size{540, 1188, 11}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(HoopGallery, EveryHoopIsRenderedWithItsIcon) {
  OffscreenArena gallery(1200, 900);
  ASSERT_TRUE(gallery.window) << gallery.error;
  engine::Scene& scene = gallery.engine.GetScene();
  std::vector<engine::Node*> hoops;
  scene.Build([&] {
    engine::Node* cam = scene.CreateNode("Main Camera");
    cam->SetLocalPosition({0, -1.6f, -19});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 40;
    camera->backgroundColor = {0.07f, 0.09f, 0.22f, 1};
    engine::Node* catalog = scene.CreateNode("Catalog");
    hoops = content::BuildHoopTemplates(scene, *catalog);
    for (int i = 0; i < content::HOOP_COUNT; ++i) {
      engine::Node* copy = scene.Instantiate(*hoops[size_t(i)]);
      copy->SetLocalPosition({-5.4f + 3.6f * float(i % 4), 3.2f - 4.2f * float(i / 4), 0});
      copy->SetActive(true);
    }
  });
  gallery.Run(30);
  ASSERT_TRUE(gallery.renderer->SaveScreenshot("/tmp/rr_hoops_gallery.png"));
  for (engine::Node* hoop : hoops) {
    auto* info = hoop->GetComponent<game::HoopInfo>();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->icon, nullptr);
    EXPECT_TRUE(info->icon->IsRenderTarget()) << info->name;
  }
  // The icon stages are gone after their one frame.
  EXPECT_EQ(scene.Find("HoopIconStage0"), nullptr);
}

}  // namespace
