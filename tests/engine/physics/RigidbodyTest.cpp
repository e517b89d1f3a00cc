/*
 * Checks how rigid bodies move under gravity, forces, kinematic pushing and parent transforms, and
 * that a run repeats exactly. Each test builds its own context, so no physics state passes between
 * tests. One frame there is one fixed step, so Step counts physics steps and Simulate rounds
 * seconds to whole steps. Tests that measure a velocity switch gravity off first, since it would
 * add to the result.
 */
#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

TEST(Rigidbody, BoxFallsAndComesToRestOnTheFloor) {
  PhysicsTestContext ctx;
  ctx.Floor();
  Node* box = ctx.Box("Box", {0, 3, 0});
  ctx.Simulate(0.5f);
  EXPECT_LT(box->GetPosition().y, 3.0f);
  ctx.Simulate(3.0f);
  // The floor's top is at y = 0 and the box is 1 high, so its centre rests at 0.5. The 2.5 unit
  // drop takes about 0.7 s, which leaves the rest of the time to settle and fall asleep.
  EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.02f);
  auto* rb = box->GetComponent<Rigidbody>();
  EXPECT_NEAR(glm::length(rb->GetVelocity()), 0.0f, 0.05f);
  EXPECT_TRUE(rb->IsSleeping());
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
}

struct ForceCase {
  ForceMode mode;
  float mass;
  glm::vec3 force;
  glm::vec3 expectedVelocity;  // after one step, gravity off
};

TEST(Rigidbody, ForceModesChangeVelocityAsTheirUnitsSay) {
  const float dt = Time::FIXED_DELTA_TIME;
  // Impulse divides by mass (10 / 2 = 5) and Force also multiplies by the step time (100 / 2 *
  // dt). VelocityChange and Acceleration ignore mass, which is why their rows use masses other
  // than 1.
  const ForceCase cases[] = {
      {ForceMode::Impulse, 2.0f, {0, 10, 0}, {0, 5, 0}},
      {ForceMode::Impulse, 0.25f, {1, 0, 0}, {4, 0, 0}},
      {ForceMode::VelocityChange, 3.0f, {0, 0, 2}, {0, 0, 2}},
      {ForceMode::Force, 2.0f, {0, 100, 0}, {0, 50 * dt, 0}},
      {ForceMode::Acceleration, 5.0f, {10, 0, 0}, {10 * dt, 0, 0}},
  };
  for (const auto& c : cases) {
    PhysicsTestContext ctx;
    Node* n = ctx.Sphere("Ball", {0, 5, 0}, 0.5f, c.mass);
    auto* rb = n->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    ctx.Step();
    rb->AddForce(c.force, c.mode);
    ctx.Step();
    glm::vec3 v = rb->GetVelocity();
    EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f) << int(c.mode);
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f) << int(c.mode);
    EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-4f) << int(c.mode);
  }
}

TEST(Rigidbody, ImpulseAtAPointOffTheCentreAlsoSpins) {
  PhysicsTestContext ctx;
  Node* n = ctx.Box("Box", {0, 5, 0}, {1, 1, 1}, 2.0f);
  auto* rb = n->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  ctx.Step();
  // Velocity is read back without a step in between. The linear part is 4 / 2 = 2, the same as for
  // a push through the centre; the 0.5 lever arm along x adds the turn about z.
  rb->AddForceAtPosition({0, 4, 0}, rb->GetWorldCenterOfMass() + glm::vec3(0.5f, 0, 0), ForceMode::Impulse);
  EXPECT_NEAR(rb->GetVelocity().y, 2.0f, 1e-4f);
  EXPECT_GT(rb->GetAngularVelocity().z, 0.5f);  // pushed up on its +x side: turns counter-clockwise about z
}

TEST(Rigidbody, KinematicBodyFollowsItsNodeAndPushesDynamicOnes) {
  PhysicsTestContext ctx;
  ctx.Floor();
  Node* pusher = ctx.Box("Pusher", {-2, 0.5f, 0});
  pusher->GetComponent<Rigidbody>()->SetKinematic(true);
  Node* box = ctx.Box("Box", {0, 0.5f, 0});
  // Moves the pusher 60 * 0.05 = 3 units, from x = -2 to 1. The facing sides start 1 unit apart,
  // so contact comes after about 20 steps.
  for (int i = 0; i < 60; ++i) {
    pusher->SetPosition(pusher->GetPosition() + glm::vec3(0.05f, 0, 0));
    ctx.Step();
  }
  EXPECT_NEAR(pusher->GetPosition().x, 1.0f, 1e-4f);
  EXPECT_GT(box->GetPosition().x, 1.4f);
}

TEST(Rigidbody, DynamicChildNodeGetsItsPoseThroughAMovedParent) {
  PhysicsTestContext ctx;
  Node* parent = ctx.GetScene().CreateNode("Parent");
  parent->SetLocalPosition({3, 0, 0});
  parent->SetLocalEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  Node* child = ctx.GetScene().CreateNode("Child", parent);
  // The parent's scale doubles this offset to world height 4, and its turn about y leaves the
  // offset unchanged. Simulated world poses must be converted back through the parent, hence the
  // division by 2 in the local check below.
  child->SetLocalPosition({0, 2, 0});
  child->AddComponent<Rigidbody>();
  child->AddComponent<SphereCollider>()->SetRadius(0.25f);
  ctx.Simulate(0.5f);
  // Free fall for 0.5 s from world height 4.
  const float fallen = 0.5f * 9.81f * 0.5f * 0.5f;
  EXPECT_NEAR(child->GetPosition().y, 4.0f - fallen, 0.05f);
  EXPECT_NEAR(child->GetPosition().x, 3.0f, 1e-3f);
  EXPECT_NEAR(child->GetLocalPosition().y, (4.0f - fallen) / 2, 0.03f);
}

TEST(Rigidbody, SameInputsGiveTheSameRun) {
  auto run = [] {
    PhysicsTestContext ctx;
    ctx.Floor();
    std::vector<Node*> boxes;
    for (int i = 0; i < 6; ++i)
      boxes.push_back(ctx.Box(fmt::format("B{}", i), {0.3f * i, 1.0f + 1.1f * i, 0.1f * i}));
    boxes[0]->GetComponent<Rigidbody>()->AddForceAtPosition({3, 2, 1}, {0.2f, 1.2f, 0}, ForceMode::Impulse);
    ctx.Simulate(2.0f);
    std::vector<float> out;
    for (Node* b : boxes) {
      glm::vec3 p = b->GetPosition();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  // Exact float equality on purpose: a tolerance would hide small differences in the order or
  // arithmetic of the solver.
  EXPECT_EQ(run(), run());
}

TEST(Rigidbody, SpinIsCappedAtItsMaximumBeforeEachStep) {
  PhysicsTestContext ctx;
  auto* rb = ctx.Box("Box", {0, 5, 0})->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  ctx.Step();
  rb->SetMaxAngularVelocity(7);
  rb->SetAngularVelocity({0, 0, 100});
  // The cap takes hold during the step, cutting 100 to 7. With no drag, gravity or contact,
  // nothing else slows the spin.
  ctx.Step();
  EXPECT_NEAR(glm::length(rb->GetAngularVelocity()), 7, 1e-3f);
  // Unlimited by default.
  rb->SetMaxAngularVelocity(std::numeric_limits<float>::infinity());
  rb->SetAngularVelocity({0, 0, 100});
  ctx.Step();
  EXPECT_NEAR(glm::length(rb->GetAngularVelocity()), 100, 1e-2f);
}

}  // namespace
}  // namespace engine::test
