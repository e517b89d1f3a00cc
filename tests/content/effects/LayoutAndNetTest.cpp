// The screen-shape layout of the arena's dressing, and the hoop net's contact with the characters.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "ArenaFxWorld.h"
#include "content/models/Hoops.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/SphereCollider.h"
#include "game/match/HoopRotater.h"
#include "game/match/VisualHoopController.h"

namespace arenafx {
namespace {

struct LayoutCase {
  int width, height;
  float flagsScaleX, boardX, playerPlateX, aiPlateX;
};

class ArenaLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ArenaLayout, FitsTheDressingToTheScreen) {
  const LayoutCase c = GetParam();
  ArenaFxWorld world({.width = c.width, .height = c.height});
  const content::ArenaNodes& a = world.arena;
  EXPECT_FLOAT_EQ(a.flags->GetLocalScale().x, c.flagsScaleX);
  EXPECT_FLOAT_EQ(a.flags->GetLocalScale().y, 1);
  for (engine::Node* board : {a.leftBoardGroup, a.rightBoardGroup})
    EXPECT_LT(glm::distance(board->GetLocalPosition(), glm::vec3(c.boardX, 0, 0)), 1e-6f);
  EXPECT_LT(glm::distance(a.playerScore->GetLocalPosition(), glm::vec3(c.playerPlateX, 0, 0)), 1e-6f);
  EXPECT_LT(glm::distance(a.aiScore->GetLocalPosition(), glm::vec3(c.aiPlateX, 0, 0)), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Aspects, ArenaLayout,
                         ::testing::Values(LayoutCase{500, 700, 1.2f, -0.4f, -1.5f, 1.5f},    // 1.4
                                           LayoutCase{600, 900, 1, 0, 0, 0},                  // 1.5
                                           LayoutCase{500, 1000, 1, 0, 0, 0},                 // 2.0
                                           LayoutCase{500, 1100, 1, 0.3f, 1.125f, -1.125f}),  // 2.2
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A skin with two capsules and a sphere, like a ragdoll's bones.
engine::Node* Skin(engine::Scene& scene, const char* name, std::vector<engine::CapsuleCollider*>& capsules) {
  engine::Node* skin = scene.CreateNode(name);
  for (const char* bone : {"Spine", "Head"}) {
    engine::Node* n = scene.CreateNode(bone, skin);
    n->SetPosition({30, 30, 0});
    capsules.push_back(n->AddComponent<engine::CapsuleCollider>());
  }
  scene.CreateNode("Hand", skin)->AddComponent<engine::SphereCollider>();
  return skin;
}

engine::Node* HoopWithNet(ArenaFxWorld& world) {
  engine::Scene& scene = world.engine.GetScene();
  engine::Node* catalog = scene.CreateNode("Catalog");
  for (engine::Node* t : content::BuildHoopTemplates(scene, *catalog)) {
    if (t->Find("Visual/Net") && t->Find("Visual/Net")->GetComponent<engine::Cloth>()) {
      engine::Node* hoop = scene.Instantiate(*t, world.arena.visualGroup);
      hoop->SetActive(true);
      return hoop;
    }
  }
  return nullptr;
}

TEST(HoopNet, BothSkinsCapsulesPushTheNetAndTheTethersGoAfterASecondAndAHalf) {
  ArenaFxWorld world;
  engine::Scene& scene = world.engine.GetScene();
  auto* controller = world.arena.visualGroup->GetComponent<game::VisualHoopController>();
  ASSERT_NE(controller, nullptr);
  engine::Node* hoop = HoopWithNet(world);
  ASSERT_NE(hoop, nullptr);
  world.Run(1);
  auto* cloth = hoop->Find("Visual/Net")->GetComponent<engine::Cloth>();

  std::vector<engine::CapsuleCollider*> oldCapsules, capsules;
  controller->SetClothColliders(hoop, Skin(scene, "OldPlayer", oldCapsules),
                                Skin(scene, "OldAI", oldCapsules));
  engine::Node* playerSkin = Skin(scene, "PlayerSkin", capsules);
  engine::Node* aiSkin = Skin(scene, "AISkin", capsules);
  world.RunSeconds(1.0);
  // A new match: the list is replaced, player's capsules first, and the wait starts over.
  controller->SetClothColliders(hoop, playerSkin, aiSkin);
  EXPECT_EQ(cloth->GetCapsuleColliders(), capsules);
  world.RunSeconds(1.4);
  EXPECT_TRUE(cloth->GetTethersEnabled());
  world.RunSeconds(0.2);
  EXPECT_FALSE(cloth->GetTethersEnabled());
}

TEST(HoopNet, AHoopWithoutAClothNetIsLeftAlone) {
  ArenaFxWorld world;
  engine::Scene& scene = world.engine.GetScene();
  auto* controller = world.arena.visualGroup->GetComponent<game::VisualHoopController>();
  engine::Node* plain = scene.CreateNode("PlainHoop", world.arena.visualGroup);
  scene.CreateNode("Net", scene.CreateNode("Visual", plain));
  std::vector<engine::CapsuleCollider*> capsules;
  controller->SetClothColliders(plain, Skin(scene, "P", capsules), nullptr);
  controller->SetClothColliders(nullptr, nullptr, nullptr);
  world.RunSeconds(2);
  SUCCEED();
}

TEST(HoopRotater, TurnsAboutItsUpAtItsSpeed) {
  ArenaFxWorld world;
  engine::Node* model = world.engine.GetScene().CreateNode("Display");
  model->AddComponent<game::HoopRotater>();
  world.RunSeconds(1.8);  // 50 degrees per second: 90 degrees
  EXPECT_LT(glm::distance(model->GetLocalRotation() * glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)), 0.02f);
}

}  // namespace
}  // namespace arenafx
