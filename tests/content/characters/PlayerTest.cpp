/*
 * Checks one character through the public calls of Player: it stands under its animator until the
 * first ApplyForce turns it into a ragdoll, GloveHit stuns it, PauseRagdoll and ResumeRagdoll
 * freeze and release it, and Init gives it a new skin. Tests that need a body build their own
 * CharacterWorld, add a player at x = -2.4 and step time by hand with Run, so no state passes
 * between them. Values read before the next Run show what a call did by itself, without gravity or
 * drag. AllRagdoll is the shared probe for which state the whole body is in.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/match/PlayerInfo.h"
#include "tests/content/characters/CharacterWorld.h"

namespace game::test {
namespace {

// True only if the whole character is in the state `on`. As a ragdoll its bodies are dynamic,
// their colliders solid and the animator off; standing, all three are reversed. One part out of
// step gives false, so a half-switched character fails for both values of `on`, and AllRagdoll(p,
// false) is not the same as !AllRagdoll(p, true).
bool AllRagdoll(const Player& p, bool on) {
  for (auto* body : CharacterWorld::Bodies(p)) {
    if (body->IsKinematic() == on) return false;
    for (auto* c : body->GetNode().GetComponents<engine::Collider>())
      if (c->IsTrigger() == on) return false;
  }
  return p.GetAnimator()->IsEnabled() != on;
}

TEST(PlayerTest, StartsStandingAnimatedWithKinematicTriggers) {
  CharacterWorld w;
  Player* p = w.AddPlayer("Player", {-2.4f, 0, 0});
  ASSERT_NE(p->GetPlayerSkinTransform(), nullptr);
  EXPECT_EQ(p->GetPlayerSkinTransform()->GetParent(), &p->GetNode());
  EXPECT_TRUE(p->GetPlayerSkinTransform()->IsActiveInHierarchy());
  EXPECT_TRUE(AllRagdoll(*p, false));
  EXPECT_FALSE(p->GetFirstTimeForceApplied());
  // The counter grows with time, and one frame has already been added when AddPlayer returns.
  // Straight after Init it is NO_GLOVE_HIT exactly, as the reset test checks.
  EXPECT_EQ(p->GetGloveHitDelay(), Player::NO_GLOVE_HIT + CharacterWorld::FRAME);
  // The skin's info names the copy's bones, not the template's.
  EXPECT_TRUE(p->GetFbxRoot()->IsChildOf(*p->GetPlayerSkinTransform()));
  EXPECT_EQ(p->GetHeadJoint()->GetName(), "Head");
  EXPECT_EQ(&p->GetLeftForceRigidbody()->GetNode(), p->GetFbxRoot());
  // The material of the scene reaches every ragdoll collider.
  for (auto* body : CharacterWorld::Bodies(*p))
    EXPECT_EQ(body->GetNode().GetComponent<engine::Collider>()->GetMaterial().bounciness,
              p->ragdollPhysicsMaterial.bounciness);
}

TEST(PlayerTest, FirstJumpSwitchesTheRagdollOnAndAppliesTheImpulseInTheSameCall) {
  CharacterWorld w;
  Player* p = w.AddPlayer("Player", {-2.4f, 0, 0});
  p->ApplyForce(true, 10, 5);
  EXPECT_TRUE(p->GetFirstTimeForceApplied());
  EXPECT_TRUE(AllRagdoll(*p, true));
  // A standing head (vy = 0) jumps with k = 1.3625: 13.625 up, 5 right.
  const glm::vec3 v = p->GetRightForceRigidbody()->GetVelocity();
  // An impulse changes velocity by impulse / mass. No frame has run since the jump, so 10 * 1.3625
  // = 13.625 shows up undiminished.
  EXPECT_NEAR(v.y, 13.625f / p->GetRightForceRigidbody()->GetMass(), 0.01f);
  EXPECT_NEAR(v.x, 5.0f / p->GetRightForceRigidbody()->GetMass(), 0.01f);
  w.Run(3);
  EXPECT_GT(p->GetFbxRoot()->GetPosition().y, content::CHARACTER_PELVIS_HEIGHT);
}

TEST(PlayerTest, LeftJumpsGoLeftOnThePelvisTenPercentStronger) {
  CharacterWorld w;
  Player* p = w.AddPlayer("Player", {-2.4f, 0, 0});
  p->ApplyForce(false, 10, 5);
  engine::Rigidbody* pelvis = p->GetLeftForceRigidbody();
  // The tenth extra applies to both directions: 5 * 1.1 = 5.5 to the left here, and 13.625 * 1.1 =
  // 14.99 up below.
  EXPECT_NEAR(pelvis->GetVelocity().x, -5.5f / pelvis->GetMass(), 0.01f);
  EXPECT_NEAR(pelvis->GetVelocity().y, 1.1f * 13.625f / pelvis->GetMass(), 0.01f);
}

// The expected factors lie on a line from 1.5 at vy = -1 down to 0.4 at vy = 7 and stay flat
// beyond both ends. The slope is -1.1 / 8 = -0.1375, so vy = 3 gives 1.5 - 4 * 0.1375 = 0.95, and
// a head at rest gets the 1.3625 the jump tests rely on.
TEST(PlayerTest, JumpFactorFollowsTheHeadsVerticalSpeed) {
  struct Case {
    float vy;
    float k;
  } cases[] = {{-5, 1.5f}, {-1, 1.5f}, {3, 0.95f}, {7, 0.4f}, {10, 0.4f}};
  for (const Case& c : cases) EXPECT_NEAR(Player::JumpFactor(c.vy), c.k, 1e-5f) << c.vy;
}

TEST(PlayerTest, GloveStunRefusesJumpsForHalfASecondExactly) {
  CharacterWorld w;
  Player* p = w.AddPlayer("Player", {-2.4f, 0, 0});
  p->GloveHit();
  // Frames of 1/8 s add up to exactly 0.5 in floating point.
  w.Run(3, 0.125f);
  // Only 3 * 0.125 = 0.375 s have passed, so the impulse is refused.
  p->ApplyForce(true, 10, 5);
  EXPECT_TRUE(p->GetFirstTimeForceApplied()) << "a stunned first jump still switches the ragdoll on";
  EXPECT_FLOAT_EQ(p->GetRightForceRigidbody()->GetVelocity().y, 0.0f);
  w.Run(1, 0.125f);
  ASSERT_EQ(p->GetGloveHitDelay(), 0.5f);
  // The ragdoll has been falling for a frame by now, so the jump is measured against this speed
  // and not against zero. A delay of exactly 0.5 already allows it.
  const float before = p->GetRightForceRigidbody()->GetVelocity().y;
  p->ApplyForce(true, 10, 5);
  EXPECT_GT(p->GetRightForceRigidbody()->GetVelocity().y, before + 5);
}

TEST(PlayerTest, ResetGivesAFreshStandingSkinAfterAHeap) {
  CharacterWorld w;
  Player* p = w.AddPlayer("Player", {-2.4f, 0, 0}, 3);
  p->ApplyForce(true, 10, 5);
  w.Run(180);
  engine::Node* old = p->GetPlayerSkinTransform();
  // Shows later whether the old skin was really destroyed. The raw pointer `old` is read only
  // before the next Run, while the node still exists.
  engine::Ref<engine::Node> oldRef(old);
  p->GloveHit();
  p->Init(0);
  EXPECT_FALSE(old->IsActiveSelf()) << "the heap leaves at once";
  EXPECT_NE(p->GetPlayerSkinTransform(), old);
  EXPECT_TRUE(AllRagdoll(*p, false));
  EXPECT_FALSE(p->GetFirstTimeForceApplied());
  EXPECT_EQ(p->GetGloveHitDelay(), Player::NO_GLOVE_HIT);
  w.Run(2);
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(p->GetNode().GetChildCount(), 1u);
  EXPECT_NEAR(p->GetFbxRoot()->GetPosition().y, content::CHARACTER_PELVIS_HEIGHT, 0.05f);
  EXPECT_NEAR(p->GetFbxRoot()->GetPosition().x, -2.4f, 0.05f);
}

TEST(PlayerTest, ResumeWithoutAJumpDoesNothingAndPauseKeepsMotion) {
  CharacterWorld w;
  Player* p = w.AddPlayer("Player", {-2.4f, 0, 0});
  p->PauseRagdoll();
  p->ResumeRagdoll();
  EXPECT_TRUE(AllRagdoll(*p, false));

  p->ApplyForce(true, 10, 5);
  w.Run(5);
  const glm::vec3 v = p->GetRightForceRigidbody()->GetVelocity();
  const glm::vec3 at = p->GetHeadJoint()->GetPosition();
  p->PauseRagdoll();
  w.Run(20);
  EXPECT_EQ(p->GetHeadJoint()->GetPosition(), at) << "frozen in place";
  engine::LogCapture log;
  p->ResumeRagdoll();
  EXPECT_FALSE(p->GetRightForceRigidbody()->IsKinematic());
  w.Run(1);
  // The capture began just before the resume, so this expects one log line for each body.
  EXPECT_EQ(log.Lines().size(), CharacterWorld::Bodies(*p).size());
  // The stored motion is back (less one step of gravity and drag).
  EXPECT_NEAR(p->GetRightForceRigidbody()->GetVelocity().x, v.x, 1.0f);
  EXPECT_GT(p->GetRightForceRigidbody()->GetVelocity().y, v.y - 1.5f);
}

TEST(PlayerTest, BoundsClampThePelvisForTallAndWideBoxes) {
  struct Case {
    glm::vec3 scale;
    float halfWidth;
  } cases[] = {{{6.5f, 24, 0.65f}, 3.25f}, {{9.8f, 24, 0.65f}, 4.9f}};
  for (const Case& c : cases) {
    CharacterWorld w;
    w.AddBounds(c.scale);
    Player* p = w.AddPlayer("Player", {-2.4f, 0, 0});
    // The limits are half the box's scale in x and z, but y starts at the floor: a scale of 6.5 x
    // 24 x 0.65 gives x = ±3.25, y = 0 to 12 and z = ±0.325.
    EXPECT_EQ(p->GetMinBounds(), glm::vec3(-c.halfWidth, 0, -0.325f));
    EXPECT_EQ(p->GetMaxBounds(), glm::vec3(c.halfWidth, 12, 0.325f));
    p->ApplyForce(false, 10, 5);
    for (int i = 0; i < 12; ++i) {
      p->ApplyForce(false, 10, 5);  // hard left, again and again
      w.Run(6);
      const glm::vec3 pelvis = p->GetFbxRoot()->GetPosition();
      EXPECT_GE(pelvis.x, -c.halfWidth - 1e-3f);
      EXPECT_LE(pelvis.y, 12 + 1e-3f);
      EXPECT_LE(std::abs(pelvis.z), 0.325f + 1e-3f);
    }
    EXPECT_NEAR(p->GetFbxRoot()->GetPosition().x, -c.halfWidth, 0.6f) << "pinned against the wall";
  }
}

TEST(PlayerTest, SavedPoseBlendsBackInAboutASecondAndAQuarter) {
  CharacterWorld w;
  Player* p = w.AddPlayer("Player", {-2.4f, 0, 0});
  p->SavePose();
  engine::Node* head = p->GetHeadJoint();
  const glm::quat saved = head->GetLocalRotation();
  // With the animator on, it could overwrite the rotation set by hand below, and the blend would
  // have nothing to undo.
  p->GetAnimator()->SetEnabled(false);
  head->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
  p->BlendToSavedPose();
  w.Run(30);
  EXPECT_GT(std::abs(glm::dot(head->GetLocalRotation(), saved)), 0.0f);
  EXPECT_LT(std::abs(glm::dot(head->GetLocalRotation(), saved)), 0.9999f) << "still on its way at 0.5 s";
  // 30 + 50 = 80 frames are about 1.33 s, just past the end of the blend. The dot product is taken
  // as an absolute value because q and -q are the same rotation.
  w.Run(50);
  EXPECT_NEAR(std::abs(glm::dot(head->GetLocalRotation(), saved)), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace game::test
