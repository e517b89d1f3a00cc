#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/match/PlayerInfo.h"
#include "tests/content/characters/CharacterWorld.h"

namespace game::test {
namespace {

TEST(CharacterTemplatesTest, SixteenInactiveModelsWithNamesIconsAndSkeletons) {
  CharacterWorld w;
  ASSERT_EQ(w.templates.size(), size_t(content::CHARACTER_COUNT));
  std::set<std::string> names;
  for (engine::Node* t : w.templates) {
    SCOPED_TRACE(t->GetName());
    EXPECT_FALSE(t->IsActiveSelf());
    EXPECT_EQ(t->GetParent(), w.catalog);
    auto* info = t->GetComponent<PlayerInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->name.empty());
    EXPECT_LE(info->name.size(), 14u) << "fits a name tag";
    names.insert(info->name);
    ASSERT_NE(t->GetComponent<engine::Animator>(), nullptr);
    EXPECT_TRUE(t->GetComponent<engine::Animator>()->GetClip()->loop);

    // The same handle with or without a window: a texture the icon stage's camera draws into.
    ASSERT_NE(info->icon, nullptr);
    EXPECT_TRUE(info->icon->IsRenderTarget());

    ASSERT_NE(info->fbxRoot.Get(), nullptr);
    auto bodies = info->fbxRoot->GetComponentsInChildren<engine::Rigidbody>(true);
    EXPECT_EQ(bodies.size(), 11u);
    float mass = 0;
    int scoringBodies = 0;
    for (auto* b : bodies) {
      mass += b->GetMass();
      EXPECT_TRUE(b->IsKinematic());
      auto* capsule = b->GetNode().GetComponent<engine::CapsuleCollider>();
      ASSERT_NE(capsule, nullptr);
      EXPECT_TRUE(capsule->IsTrigger());
      const int layer = b->GetNode().GetLayer();
      EXPECT_TRUE(layer == content::CHARACTER_BODY_LAYER || layer == content::CHARACTER_LIMB_LAYER);
      scoringBodies += layer == content::CHARACTER_BODY_LAYER;
    }
    EXPECT_GE(mass, 3.0f);
    EXPECT_LE(mass, 4.0f);
    // One collider on the scoring layer, the pelvis, so a pass through the zones is one sequence.
    EXPECT_EQ(scoringBodies, 1);
    EXPECT_EQ(info->leftForceRigidbody->GetNode().GetLayer(), content::CHARACTER_BODY_LAYER);
    EXPECT_EQ(&info->leftForceRigidbody->GetNode(), info->fbxRoot.Get());
    // Every bone but the root hangs on its parent's body.
    auto joints = info->fbxRoot->GetComponentsInChildren<engine::Joint>(true);
    EXPECT_EQ(joints.size(), 10u);
    for (auto* j : joints) {
      ASSERT_NE(j->GetConnectedBody(), nullptr);
      EXPECT_EQ(&j->GetConnectedBody()->GetNode(), j->GetNode().GetParent());
    }
  }
  EXPECT_EQ(names.size(), size_t(content::CHARACTER_COUNT)) << "names are unique";
}

// Headless as with a window: a photo stage with a still copy of every model before a camera that draws
// its icon, gone after one frame. The copies carry no body, so the match's world never sees them.
// The first frame draws no icon; from the next on, one copy a frame has its picture taken and goes.
TEST(CharacterTemplatesTest, TheIconStageShowsEachModelInTurnWithoutPhysics) {
  CharacterWorld w;
  engine::Node* stage = w.engine.GetScene().Find("CharacterIconStage");
  ASSERT_NE(stage, nullptr);
  auto cameras = stage->GetComponentsInChildren<engine::Camera>();
  ASSERT_EQ(cameras.size(), size_t(content::CHARACTER_COUNT));
  for (size_t i = 0; i < cameras.size(); ++i)
    EXPECT_EQ(cameras[i]->targetTexture, w.templates[i]->GetComponent<PlayerInfo>()->icon) << i;
  EXPECT_TRUE(stage->GetComponentsInChildren<engine::Rigidbody>(true).empty());
  EXPECT_TRUE(stage->GetComponentsInChildren<engine::Collider>(true).empty());
  for (int frame = 1; frame <= content::CHARACTER_COUNT; ++frame) {
    w.Run(1);
    for (int i = 0; i < content::CHARACTER_COUNT; ++i) {
      SCOPED_TRACE(testing::Message() << "copy " << i << " after frame " << frame);
      engine::Node* spot = stage->Find("Spot" + std::to_string(i));
      if (i < frame - 1) {
        EXPECT_EQ(spot, nullptr) << "kept after its picture";
        continue;
      }
      ASSERT_NE(spot, nullptr);
      EXPECT_EQ(spot->GetComponentInChildren<engine::Camera>(true)->IsEnabled(), i == frame - 1)
          << "the next frame's picture is this copy's alone";
    }
  }
  w.Run(1);
  EXPECT_EQ(w.engine.GetScene().Find("CharacterIconStage"), nullptr);
}

TEST(CharacterTemplatesTest, EveryModelStandsAndSurvivesAHardFall) {
  // Each model from 2 units up, ragdoll on: it lands, settles and stays in one piece.
  for (int skin = 0; skin < content::CHARACTER_COUNT; ++skin) {
    CharacterWorld w;
    Player* p = w.AddPlayer("Player", {0, 2, 0}, skin);
    SCOPED_TRACE(p->GetPlayerSkinTransform()->GetName());
    p->ApplyForce(true, 0, 0);
    float lowest = 100, gap = 0;
    for (int i = 0; i < 240; ++i) {
      w.Run(1);
      for (auto* b : CharacterWorld::Bodies(*p)) lowest = std::min(lowest, b->GetPosition().y);
      gap = std::max(gap, CharacterWorld::LargestJointGap(*p, *w.templates[size_t(skin)]));
    }
    EXPECT_GT(lowest, 0.0f) << "bone origins stay above the floor";
    EXPECT_LT(gap, 0.15f) << "knees give a little on landing, then close";
    // At rest: no jitter.
    float speed = 0;
    for (auto* b : CharacterWorld::Bodies(*p)) speed = std::max(speed, glm::length(b->GetVelocity()));
    EXPECT_LT(speed, 0.3f);
  }
}

}  // namespace
}  // namespace game::test
