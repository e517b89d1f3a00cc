// Offscreen renders of the arena with a hoop at the portrait sizes the game supports, and of all
// twelve hoops side by side: the hoop, the floor and the stands are on screen and nothing is blank.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <set>
#include <string>

#include "content/models/Arena.h"
#include "content/models/Hoops.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/match/HoopInfo.h"
#include "tests/support/TestEngine.h"

namespace {

// The arena's pieces in an offscreen window, with physics for the hoops' nets.
engine::test::TestEngineOptions Offscreen(int width, int height) {
  return engine::test::TestEngineOptions().Screen(width, height).WithPhysics().WithWindow();
}

struct Size {
  int width;
  int height;
  int hoop;
};

class ArenaScreenshot : public ::testing::TestWithParam<Size> {};

TEST_P(ArenaScreenshot, ShowsTheCourtTheStandsAndTheHoop) {
  const Size size = GetParam();
  engine::test::TestEngine arena(Offscreen(size.width, size.height));
  ASSERT_TRUE(arena.render->IsReady()) << arena.render->GetError();
  engine::Scene& scene = arena.GetScene();
  content::ArenaNodes nodes;
  scene.Build([&] {
    nodes = content::BuildArena(scene);
    engine::Node* catalog = scene.CreateNode("Catalog");
    auto hoops = content::BuildHoopTemplates(scene, *catalog);
    scene.Instantiate(*hoops[size_t(size.hoop)], nodes.visualGroup)->SetActive(true);
  });
  arena.RunFrames(40);
  ASSERT_TRUE(arena.render->SaveScreenshot("arena_" + std::to_string(size.width) + "x" +
                                           std::to_string(size.height)));
  const engine::test::Pixels frame = arena.render->Read();
  ASSERT_EQ(frame.width, size.width);

  auto* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  // The ring is drawn where it projects, brighter than the dark wall behind it.
  glm::vec3 ring =
      camera->WorldToScreenPoint(nodes.hoopGroup->GetPosition() + glm::vec3(content::RING_RADIUS, 0, 0));
  ASSERT_GT(ring.x, 0);
  ASSERT_LT(ring.x, float(size.width));
  const glm::vec4 c = frame.At(ring);
  EXPECT_GT(c.r + c.g, 0.8f) << "ring pixel " << c.r << "," << c.g << "," << c.b;
  // The floor in front of the characters is wood: warm and bright.
  glm::vec3 floor = camera->WorldToScreenPoint({0, 0, -0.3f});
  const glm::vec4 wood = frame.At(int(floor.x), std::max(0, int(floor.y)));
  EXPECT_GT(wood.r, wood.b + 0.15f);
  // Many colours: not blank.
  const glm::vec4 first = frame.At(0, 0);
  EXPECT_GT(frame.CountSampled({13, 17}, [&](const glm::vec4& p) { return glm::length(p - first) > 0.1f; }),
            300);
}

INSTANTIATE_TEST_SUITE_P(PortraitSizes, ArenaScreenshot,
                         ::testing::Values(Size{540, 960, 0}, Size{720, 1008, 6}, Size{540, 1188, 11}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(HoopGallery, EveryHoopIsRenderedWithItsIcon) {
  engine::test::TestEngine gallery(Offscreen(1200, 900));
  ASSERT_TRUE(gallery.render->IsReady()) << gallery.render->GetError();
  engine::Scene& scene = gallery.GetScene();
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
  gallery.RunFrames(30);
  ASSERT_TRUE(gallery.render->SaveScreenshot("hoops_gallery"));
  for (engine::Node* hoop : hoops) {
    auto* info = hoop->GetComponent<game::HoopInfo>();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->icon, nullptr);
    EXPECT_TRUE(info->icon->IsRenderTarget()) << info->name;
  }
  // The icon stages are gone after their one frame.
  EXPECT_EQ(scene.Find("HoopIconStage0"), nullptr);
}

// The icons hold their pictures after the one-frame stages are gone: shown on sprites, each shows its
// hoop (many pixels unlike the background) and no two are the same.
TEST(HoopGallery, EachIconShowsItsHoopAfterTheStagesAreGone) {
  constexpr int CELL = 96;
  engine::test::TestEngine gallery(Offscreen(CELL * 6, CELL * 2));
  ASSERT_TRUE(gallery.render->IsReady()) << gallery.render->GetError();
  engine::Scene& scene = gallery.GetScene();
  const glm::vec4 background{0.2f, 0.2f, 0.2f, 1};
  scene.Build([&] {
    engine::Node* cam = scene.CreateNode("Main Camera");
    cam->SetLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;  // two cells high, six wide
    camera->backgroundColor = background;
    engine::Node* catalog = scene.CreateNode("Catalog");
    auto hoops = content::BuildHoopTemplates(scene, *catalog);
    for (int i = 0; i < content::HOOP_COUNT; ++i) {
      engine::Node* n = scene.CreateNode("Icon" + std::to_string(i));
      n->SetLocalPosition({-2.5f + float(i % 6), 0.5f - float(i / 6), 0});
      n->AddComponent<engine::SpriteRenderer>()->texture =
          hoops[size_t(i)]->GetComponent<game::HoopInfo>()->icon;
    }
  });
  // The stages take turns, one picture a frame after the first.
  gallery.RunFrames(content::HOOP_COUNT + 2);
  ASSERT_EQ(scene.Find("HoopIconStage" + std::to_string(content::HOOP_COUNT - 1)), nullptr);
  ASSERT_TRUE(gallery.render->SaveScreenshot("hoop_icons"));
  const engine::test::Pixels frame = gallery.render->Read();
  std::set<std::vector<int>> pictures;
  for (int i = 0; i < content::HOOP_COUNT; ++i) {
    SCOPED_TRACE(i);
    const int x0 = CELL * (i % 6), y0 = CELL * (1 - i / 6);
    int drawn = 0;
    std::vector<int> picture;
    for (int y = y0; y < y0 + CELL; y += 4) {
      for (int x = x0; x < x0 + CELL; x += 4) {
        const glm::vec4 c = frame.At(x, y);
        drawn += glm::length(glm::vec3(c - background)) > 0.1f;
        picture.push_back(int(c.r * 8) * 64 + int(c.g * 8) * 8 + int(c.b * 8));
      }
    }
    EXPECT_GT(drawn, CELL * CELL / 16 / 10) << "the icon is more than background";
    pictures.insert(picture);
  }
  EXPECT_EQ(pictures.size(), size_t(content::HOOP_COUNT));
}

}  // namespace
