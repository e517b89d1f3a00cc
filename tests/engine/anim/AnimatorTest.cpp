/*
 * Checks how an animator poses the bones below its own node, both when its time is set directly
 * and when engine frames move it on. The tests build a fresh small rig, play a one-second clip
 * whose right answers are easy to work out by hand, and read the hand's local pose back. The last
 * test adds a copied rig, to show that two animators playing one shared clip keep their bones
 * apart.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace {

// Sixty such frames make one second of engine time.
constexpr float FRAME = 1.0f / 60.0f;

// A clip that turns "Arm/Hand" a quarter turn about y and slides it 2 units along x over one second.
std::shared_ptr<engine::AnimationClip> QuarterTurn(bool loop) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->length = 1.0f;
  clip->loop = loop;
  // The path starts below the node that carries the animator, so "Rig" is not part of it.
  auto& t = clip->GetTrack("Arm/Hand");
  // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is no rotation.
  t.rotations = {{0, glm::quat(1, 0, 0, 0)}, {1, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))}};
  t.positions = {{0, {0, 0, 0}}, {1, {2, 0, 0}}};
  return clip;
}

float YawDegrees(const engine::Node& n) {
  // A turn by angle a about y has y = sin(a/2) and w = cos(a/2), so twice the arctangent gives a
  // back. This holds only for rotations purely about y.
  return glm::degrees(2 * std::atan2(n.GetLocalRotation().y, n.GetLocalRotation().w));
}

// The order of the members matters: each is initialised from the ones above it, and the engine
// must exist before its scene can make nodes.
struct AnimWorld {
  engine::Engine engine{3};
  engine::Node* rig = engine.GetScene().CreateNode("Rig");
  engine::Node* hand = rig->CreateChild("Arm")->CreateChild("Hand");
  engine::Animator* animator = rig->AddComponent<engine::Animator>();
};

TEST(AnimatorTest, SamplesWithSlerpAndWrapsOrHolds) {
  struct Case {
    bool loop;
    float time;
    float yaw;
    float x;
  } cases[] = {{true, 0.0f, 0, 0},    {true, 0.5f, 45, 1},  {true, 1.25f, 22.5f, 0.5f},
               {false, 1.25f, 90, 2}, {false, 3.0f, 90, 2}, {false, -1.0f, 0, 0}};
  // No frame is run here, so SetTime itself must pose the bones. At 1.25 s the looping clip wraps
  // to 0.25 s, giving 22.5 degrees and x = 0.5, while the other holds its last key at 90 degrees
  // and x = 2. A negative time holds the first key.
  for (const Case& c : cases) {
    AnimWorld w;
    w.animator->Play(QuarterTurn(c.loop));
    w.animator->SetTime(c.time);
    EXPECT_NEAR(YawDegrees(*w.hand), c.yaw, 0.01f) << c.loop << " " << c.time;
    EXPECT_NEAR(w.hand->GetLocalPosition().x, c.x, 1e-4f) << c.loop << " " << c.time;
  }
}

TEST(AnimatorTest, AdvancesByFrameTimeTimesSpeedOnlyWhileEnabled) {
  AnimWorld w;
  w.animator->Play(QuarterTurn(false));
  w.animator->speed = 0.5f;
  // 60 frames of 1/60 s at half speed reach 0.5 s, the middle of the turn.
  for (int i = 0; i < 60; ++i) w.engine.Frame(FRAME);
  EXPECT_NEAR(w.animator->GetTime(), 0.5f, 1e-3f);
  EXPECT_NEAR(YawDegrees(*w.hand), 45.0f, 0.2f);

  // Off: the bone stays where it was left, e.g. by a ragdoll.
  w.animator->SetEnabled(false);
  // The clip keeps x between 0 and 2 and y and z at 0, so any write by the animator would show.
  w.hand->SetLocalPosition({5, 5, 5});
  for (int i = 0; i < 30; ++i) w.engine.Frame(FRAME);
  EXPECT_EQ(w.hand->GetLocalPosition(), glm::vec3(5, 5, 5));
  EXPECT_NEAR(w.animator->GetTime(), 0.5f, 1e-3f);
}

TEST(AnimatorTest, CopiesAnimateTheirOwnBonesAndMissingPathsAreSkipped) {
  AnimWorld w;
  auto clip = QuarterTurn(true);
  clip->GetTrack("Nope/Missing").positions = {{0, {9, 9, 9}}};
  w.animator->Play(clip);
  w.animator->SetTime(0.5f);  // resolves the original's bones first
  engine::Node* copy = w.engine.GetScene().Instantiate(*w.rig);
  // The hand stands at x = 1 here. If the copy still pointed at the original's bones, its
  // SetTime(0.25) would pull this hand to 0.5.
  const glm::vec3 before = w.hand->GetLocalPosition();
  copy->GetComponent<engine::Animator>()->SetTime(0.25f);
  EXPECT_NEAR(copy->Find("Arm/Hand")->GetLocalPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(w.hand->GetLocalPosition(), before);
}

}  // namespace
