#include <gtest/gtest.h>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// A chain of capsule bones hanging down from `root`, each a child node of the one above, joined at
// the top of each bone (its node origin).
std::vector<Node*> MakeChain(PhysicsTestContext& ctx, Node* root, int count, bool kinematic) {
  std::vector<Node*> bones;
  Node* parent = root;
  for (int i = 0; i < count; ++i) {
    Node* bone = ctx.GetScene().CreateNode("Bone" + std::to_string(i), parent);
    bone->SetLocalPosition(i == 0 ? glm::vec3(0) : glm::vec3(0, -0.5f, 0));
    auto* rb = bone->AddComponent<Rigidbody>();
    rb->SetMass(0.3f);
    rb->SetKinematic(kinematic);
    auto* cap = bone->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.08f);
    cap->SetHeight(0.5f);
    cap->SetCenter({0, -0.25f, 0});
    if (i > 0) {
      Joint* j = nullptr;
      if (i % 3 == 1) {
        auto* cj = bone->AddComponent<CharacterJoint>();
        cj->SetSwingLimits(30, 30);
        j = cj;
      } else if (i % 3 == 2) {
        j = bone->AddComponent<HingeJoint>();
      } else {
        j = bone->AddComponent<FixedJoint>();
      }
      j->SetConnectedBody(parent->GetComponent<Rigidbody>());
      j->SetAxis({1, 0, 0});
    }
    bones.push_back(bone);
    parent = bone;
  }
  return bones;
}

// Largest gap between where a bone's joint sits on it and the bottom of the bone above.
float LargestGap(const std::vector<Node*>& bones) {
  float gap = 0;
  for (size_t i = 1; i < bones.size(); ++i) {
    glm::vec3 bottomOfParent = bones[i - 1]->TransformPoint({0, -0.5f, 0});
    gap = std::max(gap, glm::length(bones[i]->GetPosition() - bottomOfParent));
  }
  return gap;
}

TEST(Joint, ChainStaysConnectedUnderAStrongImpulseAndAfterSwitchingKinematic) {
  PhysicsTestContext ctx;
  ctx.Floor();
  Node* root = ctx.GetScene().CreateNode("Root");
  root->SetLocalPosition({0, 4, 0});
  auto bones = MakeChain(ctx, root, 6, true);
  ctx.Step(5);
  for (Node* b : bones) {
    if (auto* j = b->GetComponent<Joint>()) {
      EXPECT_TRUE(j->IsConnected());
    }
  }
  // Kinematic: the chain holds its authored pose.
  EXPECT_NEAR(bones.back()->GetPosition().y, 4 - 2.5f, 1e-4f);

  for (Node* b : bones) b->GetComponent<Rigidbody>()->SetKinematic(false);
  for (Node* b : bones) {
    if (auto* j = b->GetComponent<Joint>()) {
      EXPECT_TRUE(j->IsConnected());
    }
  }
  bones[3]->GetComponent<Rigidbody>()->AddForceAtPosition(
      {6, 15, 0}, bones[3]->GetPosition() + glm::vec3(0.1f, 0, 0), ForceMode::Impulse);
  float worst = 0;
  for (int i = 0; i < 150; ++i) {
    ctx.Step();
    worst = std::max(worst, LargestGap(bones));
  }
  // A 50 units/s kick on a light bone stretches the joints for a few steps, never apart.
  EXPECT_LT(worst, 0.2f);
  EXPECT_LT(LargestGap(bones), 0.02f);
  EXPECT_LT(bones[0]->GetPosition().y, 1.0f);  // it fell as one piece
  EXPECT_GT(bones[0]->GetPosition().y, -0.1f);

  // And back: kinematic again, then simulated again, still tied.
  for (Node* b : bones) b->GetComponent<Rigidbody>()->SetKinematic(true);
  ctx.Step(2);
  for (Node* b : bones) b->GetComponent<Rigidbody>()->SetKinematic(false);
  bones[5]->GetComponent<Rigidbody>()->AddForce({0, 10, 0}, ForceMode::Impulse);
  for (int i = 0; i < 100; ++i) {
    ctx.Step();
    worst = std::max(worst, LargestGap(bones));
  }
  EXPECT_LT(worst, 0.2f);
  EXPECT_LT(LargestGap(bones), 0.02f);
}

TEST(Joint, InstantiatedTreeIsAWorkingCopyJoinedToItsOwnBodies) {
  PhysicsTestContext ctx;
  Node* templ = ctx.GetScene().CreateNode("Template");
  templ->SetActive(false);
  auto bones = MakeChain(ctx, templ, 2, false);
  ctx.Step();
  Joint* original = bones[1]->GetComponent<Joint>();
  EXPECT_FALSE(original->IsConnected());

  Node* copy = ctx.GetScene().Instantiate(*templ);
  copy->SetPosition({0, 3, 0});
  copy->SetActive(true);
  Node* copyBone0 = copy->Find("Bone0");
  Node* copyBone1 = copy->Find("Bone0/Bone1");
  ASSERT_NE(copyBone1, nullptr);
  Joint* joint = copyBone1->GetComponent<Joint>();
  EXPECT_EQ(joint->GetConnectedBody(), copyBone0->GetComponent<Rigidbody>());
  EXPECT_EQ(original->GetConnectedBody(), bones[0]->GetComponent<Rigidbody>());
  ctx.Step();
  EXPECT_TRUE(joint->IsConnected());
  EXPECT_FALSE(original->IsConnected());
  // The copy falls as one: the lower bone hangs on the upper one.
  copyBone0->GetComponent<Rigidbody>()->AddForce({0, 0, 3}, ForceMode::VelocityChange);
  ctx.Simulate(0.5f);
  EXPECT_LT(LargestGap({copyBone0, copyBone1}), 0.05f);
  EXPECT_GT(copyBone1->GetPosition().z, 0.5f);  // the momentum is shared by both bones
}

// A standing character: kinematic bones with trigger colliders, carried about by their parent node (a
// slide-in) before they turn into a ragdoll. The joints must hold the pose the nodes had, wherever the
// nodes went meanwhile and wherever the solid shapes put each bone's centre of mass.
TEST(Joint, StandingTriggerChainMovedAboutHoldsItsPoseOnceItIsARagdoll) {
  PhysicsTestContext ctx;
  ctx.Floor();
  Node* root = ctx.GetScene().CreateNode("Root");
  root->SetLocalPosition({-10, 4, 0});
  auto bones = MakeChain(ctx, root, 6, true);
  for (Node* b : bones) b->GetComponent<Collider>()->SetTrigger(true);
  ctx.Step();
  for (int i = 1; i <= 30; ++i) {
    root->SetLocalPosition({-10 + 0.25f * float(i), 4, 0});
    ctx.Step();
  }
  // A teleport of the top bone, as a clamp does, carries its children along.
  bones[0]->GetComponent<Rigidbody>()->SetPosition({-2, 4, 0});
  ctx.Step(2);  // standing still again
  for (Node* b : bones) {
    b->GetComponent<Rigidbody>()->SetKinematic(false);
    b->GetComponent<Collider>()->SetTrigger(false);
  }
  // Falling freely, before it meets the floor, nothing pulls the bones apart.
  float worst = 0;
  for (int i = 0; i < 20; ++i) {
    ctx.Step();
    worst = std::max(worst, LargestGap(bones));
  }
  EXPECT_LT(worst, 0.01f);
  // Heaped on the floor, still tied at the bones' ends.
  ctx.Step(80);
  EXPECT_LT(LargestGap(bones), 0.1f);
  EXPECT_LT(bones[0]->GetPosition().y, 2.0f);
}
}  // namespace
}  // namespace engine::test
