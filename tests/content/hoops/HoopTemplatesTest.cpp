// The catalog's twelve hoop models and the hoop group they go into.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "game/match/HoopCollider.h"
#include "game/match/HoopInfo.h"
#include "game/match/HoopRingCollider.h"
#include "tests/content/hoops/HoopFixture.h"

namespace hooptest {
namespace {

TEST(HoopTemplates, EveryModelIsCompleteAndInactive) {
  HoopWorld world;
  ASSERT_EQ(world.templates.size(), size_t(content::HOOP_COUNT));
  std::set<std::string> names;
  int cloths = 0;
  for (engine::Node* hoop : world.templates) {
    SCOPED_TRACE(hoop->GetName());
    EXPECT_FALSE(hoop->IsActiveSelf());
    auto* info = hoop->GetComponent<game::HoopInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->name.empty());
    names.insert(info->name);
    // The same handle with or without a window: a texture the icon stage's camera draws into.
    ASSERT_NE(info->icon, nullptr);
    EXPECT_TRUE(info->icon->IsRenderTarget());
    EXPECT_EQ(info->icon->GetWidth(), content::HOOP_ICON_SIZE);
    EXPECT_NE(hoop->Find("Visual/Ring"), nullptr);
    EXPECT_NE(hoop->Find("Visual/Backboard"), nullptr);
    // Eight solid rim colliders around the ring, each shaking the hoop.
    auto rims = hoop->GetComponentsInChildren<game::HoopRingCollider>(true);
    EXPECT_EQ(rims.size(), size_t(content::RIM_COLLIDER_COUNT));
    for (auto* rim : rims) {
      auto* box = rim->GetNode().GetComponent<engine::BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_FALSE(box->IsTrigger());
      EXPECT_NEAR(glm::length(rim->GetNode().GetLocalPosition()), content::RING_RADIUS, 1e-4f);
    }
    // A net: a cloth with a pinned top ring at "Visual/Net", or a rigid one.
    engine::Node* net = hoop->Find("Visual/Net");
    if (net) {
      auto* cloth = net->GetComponent<engine::Cloth>();
      ASSERT_NE(cloth, nullptr);
      EXPECT_FALSE(cloth->GetPinnedVertices().empty());
      ++cloths;
    } else {
      EXPECT_NE(hoop->Find("Visual/ChainNet"), nullptr);
    }
    // The zones belong to the scene's hoop group, not to the models.
    EXPECT_TRUE(hoop->GetComponentsInChildren<game::HoopCollider>(true).empty());
  }
  EXPECT_EQ(names.size(), size_t(content::HOOP_COUNT));
  EXPECT_GE(cloths, 8);
  EXPECT_LT(cloths, content::HOOP_COUNT);
}

// Headless as with a window: one stage per hoop whose camera draws that hoop's icon for one frame. It
// is a still picture: nothing on it collides or simulates in the match's world.
// The first frame draws no icon; from the next on, one stage a frame takes its picture and goes.
TEST(HoopTemplates, EachIconHasAStageThatTakesItsTurnAndTouchesNoPhysics) {
  engine::Engine engine;
  engine::PhysicsWorld physics;
  engine.AddSystemAndService(&physics);
  engine::Scene& scene = engine.GetScene();
  std::vector<engine::Node*> templates;
  scene.Build([&] { templates = content::BuildHoopTemplates(scene, *scene.CreateNode("Catalog")); });
  for (int i = 0; i < content::HOOP_COUNT; ++i) {
    SCOPED_TRACE(i);
    engine::Node* stage = scene.Find("HoopIconStage" + std::to_string(i));
    ASSERT_NE(stage, nullptr);
    auto* camera = stage->GetComponentInChildren<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->targetTexture, templates[size_t(i)]->GetComponent<game::HoopInfo>()->icon);
    EXPECT_FALSE(stage->GetComponentsInChildren<engine::MeshRenderer>().empty());
    EXPECT_TRUE(stage->GetComponentsInChildren<engine::Collider>(true).empty());
    for (auto* cloth : stage->GetComponentsInChildren<engine::Cloth>(true)) EXPECT_FALSE(cloth->IsEnabled());
  }
  for (int frame = 1; frame <= content::HOOP_COUNT + 1; ++frame) {
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    for (int i = 0; i < content::HOOP_COUNT; ++i) {
      SCOPED_TRACE(testing::Message() << "stage " << i << " after frame " << frame);
      engine::Node* stage = scene.Find("HoopIconStage" + std::to_string(i));
      if (i < frame - 1) {
        EXPECT_EQ(stage, nullptr) << "kept after its picture";
        continue;
      }
      ASSERT_NE(stage, nullptr);
      EXPECT_EQ(stage->GetComponentInChildren<engine::Camera>()->IsEnabled(), i == frame - 1)
          << "the next frame's picture is this stage's alone";
    }
  }
  EXPECT_EQ(scene.Find("HoopIconStage" + std::to_string(content::HOOP_COUNT - 1)), nullptr);
  scene.Clear();
}

TEST(HoopTemplates, TheHoopGroupHasThreeStackedZonesAndItsChildren) {
  HoopWorld world;
  engine::Node* group = world.nodes.hoopGroup;
  EXPECT_EQ(group->GetName(), "HoopGroup");
  EXPECT_EQ(group->Find("VisualGroup"), world.nodes.visualGroup);
  EXPECT_EQ(group->Find("GloveGroup"), world.nodes.gloveGroup);
  ASSERT_NE(world.hoop, nullptr);
  EXPECT_EQ(world.hoop->visualGroup.Get(), world.nodes.visualGroup);
  float lastY = 1e9f;
  for (int index = 1; index <= 3; ++index) {
    engine::Node* zone = group->Find("Zone" + std::to_string(index));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetComponent<game::HoopCollider>()->myIndex, index);
    EXPECT_TRUE(zone->GetComponent<engine::BoxCollider>()->IsTrigger());
    EXPECT_LT(zone->GetLocalPosition().y, lastY) << "numbered from the top";
    lastY = zone->GetLocalPosition().y;
  }
}

TEST(HoopTemplates, ACopysNetIsSimulatedAndDrawnWithoutTouchingTheTemplate) {
  HoopWorld world(0);
  engine::Node* net = world.model->Find("Visual/Net");
  ASSERT_NE(net, nullptr);
  auto* drawn = net->GetComponent<engine::MeshRenderer>();
  auto* original = world.templates[0]->Find("Visual/Net")->GetComponent<engine::MeshRenderer>();
  const glm::vec3 rest = original->mesh->positions.back();
  // Push the hoop sideways: the free part of the net trails behind, the drawn mesh follows it.
  for (int i = 0; i < 20; ++i) {
    world.nodes.hoopGroup->SetPosition(world.nodes.hoopGroup->GetPosition() + glm::vec3(0.05f, 0, 0));
    world.Step();
  }
  EXPECT_NE(drawn->mesh, original->mesh);
  EXPECT_GT(glm::length(drawn->mesh->positions.back() - rest), 0.01f);
  EXPECT_EQ(original->mesh->positions.back(), rest);
}

}  // namespace
}  // namespace hooptest
