/*
 * Steps a small physics world and checks which enter, stay, exit and collision callbacks come out
 * of it. Each test builds its own context, makes its nodes, registers the ones to watch with
 * Listen and then steps; the callbacks gather in ctx.callbacks as "receiver:event:other" strings,
 * which the checks count. A table covers pairings of zone and mover that should or should not
 * report, and single tests cover speed, child colliders, removal and deactivation during a
 * callback. The last test also reads the full reports in ctx.collisions.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// Makes the mover (named "Mover") and the zone (named "Zone") and returns a function that moves the
// mover one step along its path.
struct TriggerCase {
  const char* name;
  // The outer function builds the nodes; the one it returns runs before each step and is empty
  // where the test itself moves nothing.
  std::function<std::function<void()>(PhysicsTestContext&)> setup;
  int enters;  // on the zone's side; the mover's side gets the same
  // Whether the zone gets at least one Stay; the exact number is left open.
  bool stays;
};

// The ball is always named "Mover", so a test that makes two has to rename one. Calling Listen is
// left to the caller.
Node* KinematicTriggerBall(PhysicsTestContext& ctx, const glm::vec3& at) {
  Node* n = ctx.Sphere("Mover", at, 0.2f);
  n->GetComponent<Rigidbody>()->SetKinematic(true);
  n->GetComponent<SphereCollider>()->SetTrigger(true);
  return n;
}

// The kinematic movers start at x = -2 and go 0.1 a step, so 60 steps take them to 4. With radius
// 0.2 they overlap the one-unit zone while x is between about -0.7 and 0.7, which leaves room for
// both Enter and Exit.
const TriggerCase CASES[] = {
    {"dynamic body falls through a zone",
     [](PhysicsTestContext& ctx) {
       ctx.Listen(ctx.Zone("Zone", {0, 2, 0}, {2, 0.5f, 2}));
       ctx.Listen(ctx.Sphere("Mover", {0, 4, 0}, 0.2f));
       return std::function<void()>([] {});
     },
     1, true},
    {"kinematic trigger moved through a zone (trigger and trigger)",
     [](PhysicsTestContext& ctx) {
       ctx.Listen(ctx.Zone("Zone", {0, 0, 0}, {1, 1, 1}));
       Node* m = KinematicTriggerBall(ctx, {-2, 0, 0});
       ctx.Listen(m);
       return std::function<void()>([m] { m->SetPosition(m->GetPosition() + glm::vec3(0.1f, 0, 0)); });
     },
     1, true},
    {"kinematic solid body moved through a zone",
     [](PhysicsTestContext& ctx) {
       ctx.Listen(ctx.Zone("Zone", {0, 0, 0}, {1, 1, 1}));
       Node* m = ctx.Sphere("Mover", {-2, 0, 0}, 0.2f);
       m->GetComponent<Rigidbody>()->SetKinematic(true);
       ctx.Listen(m);
       return std::function<void()>([m] { m->SetPosition(m->GetPosition() + glm::vec3(0.1f, 0, 0)); });
     },
     1, true},
    {"collider on an ignored layer gives nothing",
     [](PhysicsTestContext& ctx) {
       // Zone and fall are those of the first case, so the ignored layer pair is what must silence
       // the callbacks.
       ctx.world.IgnoreLayerCollision(8, 12);
       Node* zone = ctx.Zone("Zone", {0, 2, 0}, {2, 0.5f, 2});
       zone->SetLayer(12);
       ctx.Listen(zone);
       Node* m = ctx.Sphere("Mover", {0, 4, 0}, 0.2f);
       m->SetLayer(8);
       ctx.Listen(m);
       return std::function<void()>([] {});
     },
     0, false},
    {"two static triggers never report",
     [](PhysicsTestContext& ctx) {
       ctx.Listen(ctx.Zone("Zone", {0, 0, 0}, {1, 1, 1}));
       // The second zone takes the name "Mover" so that the shared counts apply to it too. The two
       // overlap from the start.
       ctx.Listen(ctx.Zone("Mover", {0.2f, 0, 0}, {1, 1, 1}));
       return std::function<void()>([] {});
     },
     0, false},
};

TEST(Trigger, SequencesOfEnterStayExit) {
  for (const auto& c : CASES) {
    PhysicsTestContext ctx;
    auto move = c.setup(ctx);
    for (int i = 0; i < 60; ++i) {
      // Moving comes first, so the step already sees the new position.
      move();
      ctx.Step();
    }
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ctx.Count("Zone:enter:Mover"), c.enters);
    EXPECT_EQ(ctx.Count("Mover:enter:Zone"), c.enters);
    EXPECT_EQ(ctx.Count("Zone:exit:Mover"), c.enters);
    EXPECT_EQ(ctx.Count("Mover:exit:Zone"), c.enters);
    // Compares two booleans, so a Stay where none is expected fails as well.
    EXPECT_EQ(ctx.Count("Zone:stay:Mover") > 0, c.stays);
    // With no callbacks zoneSide would be empty, and front() and back() of an empty vector are
    // undefined.
    if (c.enters == 0) continue;
    // Enter comes first, Exit last, Stays in between.
    std::vector<std::string> zoneSide;
    for (const auto& l : ctx.callbacks) {
      if (l.rfind("Zone:", 0) == 0) zoneSide.push_back(l);
    }
    EXPECT_EQ(zoneSide.front(), "Zone:enter:Mover");
    EXPECT_EQ(zoneSide.back(), "Zone:exit:Mover");
  }
}

TEST(Trigger, FastBodyThroughAThinZoneEntersAndExitsOnce) {
  // At 15 units/s one 0.02 s step moves 0.3, the zone's whole thickness: try every phase.
  for (float start : {4.0f, 4.05f, 4.1f, 4.15f, 4.2f, 4.25f}) {
    PhysicsTestContext ctx;
    ctx.Listen(ctx.Zone("Zone", {0, 2, 0}, {2, 0.3f, 2}));
    // With radius 0.05 the ball touches the zone while its centre is between 1.8 and 2.2. From
    // 4.05 the steps land on 2.25, 1.95 and 1.65, so just one is inside; from 4.25 both 2.15 and
    // 1.85 are.
    Node* ball = ctx.Sphere("Mover", {0, start, 0}, 0.05f);
    ctx.Listen(ball);
    auto* rb = ball->GetComponent<Rigidbody>();
    // Gravity would alter the 0.3 per step that the start heights divide up.
    rb->SetUseGravity(false);
    ctx.Step();
    rb->SetVelocity({0, -15, 0});
    ctx.Simulate(0.5f);
    SCOPED_TRACE(start);
    ASSERT_LT(ball->GetPosition().y, 0.0f);
    EXPECT_EQ(ctx.Count("Zone:enter:Mover"), 1);
    EXPECT_EQ(ctx.Count("Zone:exit:Mover"), 1);
    EXPECT_EQ(ctx.Count("Mover:enter:Zone"), 1);
    EXPECT_EQ(ctx.Count("Mover:exit:Zone"), 1);
  }
}

TEST(Trigger, CallbacksReachTheBodyNodeOfAChildCollider) {
  PhysicsTestContext ctx;
  ctx.Listen(ctx.Zone("Zone", {0, 0, 0}, {1, 1, 1}));
  Node* body = ctx.GetScene().CreateNode("Body");
  body->SetLocalPosition({0, 0, 0});
  body->AddComponent<Rigidbody>()->SetKinematic(true);
  Node* part = ctx.GetScene().CreateNode("Part", body);
  part->AddComponent<SphereCollider>()->SetRadius(0.2f);
  ctx.Listen(body);
  ctx.Listen(part);
  ctx.Step();
  // The zone is told of the node that holds the collider, while on the other side both that node
  // and the one with the Rigidbody are called.
  EXPECT_EQ(ctx.Count("Zone:enter:Part"), 1);
  EXPECT_EQ(ctx.Count("Part:enter:Zone"), 1);
  EXPECT_EQ(ctx.Count("Body:enter:Zone"), 1);
  EXPECT_EQ(part->GetComponent<SphereCollider>()->GetAttachedRigidbody(), body->GetComponent<Rigidbody>());
}

TEST(Trigger, DisabledOrDestroyedColliderSendsExitAndNothingMore) {
  for (bool destroy : {false, true}) {
    PhysicsTestContext ctx;
    ctx.Listen(ctx.Zone("Zone", {0, 0, 0}, {1, 1, 1}));
    Node* m = KinematicTriggerBall(ctx, {0, 0, 0});
    ctx.Step(3);
    EXPECT_EQ(ctx.Count("Zone:enter:Mover"), 1);
    if (destroy)
      ctx.GetScene().Destroy(m);
    else
      m->GetComponent<SphereCollider>()->SetEnabled(false);
    ctx.Step(3);
    SCOPED_TRACE(destroy);
    EXPECT_EQ(ctx.Count("Zone:exit:Mover"), 1);
    // The last entry being the Exit shows that no Stay or Enter trailed in during the three
    // further steps.
    EXPECT_EQ(ctx.callbacks.back(), "Zone:exit:Mover");
  }
}

TEST(Trigger, NodeDeactivatedInACallbackIsNotCalledAgain) {
  PhysicsTestContext ctx;
  ctx.Listen(ctx.Zone("Zone", {0, 0, 0}, {3, 1, 1}));
  // A "diamond" that two colliders of one character touch in the same step.
  Node* diamond = ctx.Zone("Diamond", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  ctx.Listen(diamond)->deactivateOnEnter = true;
  KinematicTriggerBall(ctx, {0.1f, 0, 0});
  Node* second = KinematicTriggerBall(ctx, {-0.1f, 0, 0});
  // Renamed before the first step, so that the callbacks tell the two balls apart.
  second->SetName("Second");
  ctx.Step(3);
  // The sum leaves open which ball is reported first; the other must find the diamond already
  // inactive.
  EXPECT_EQ(ctx.Count("Diamond:enter:Mover") + ctx.Count("Diamond:enter:Second"), 1);
  EXPECT_EQ(ctx.Count("Diamond:stay:Mover") + ctx.Count("Diamond:stay:Second"), 0);
  // The wide zone still gets its own Enter: deactivating the diamond silences the diamond alone.
  EXPECT_EQ(ctx.Count("Zone:enter:Mover"), 1);
}

TEST(Collision, ReportCarriesTheOtherColliderAndTheRelativeVelocity) {
  PhysicsTestContext ctx;
  ctx.Listen(ctx.Floor());
  Node* ball = ctx.Sphere("Ball", {0, 0.5f, 0}, 0.25f);
  ctx.Listen(ball);
  ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  ctx.Step();
  ball->GetComponent<Rigidbody>()->SetVelocity({0, -5, 0});
  ctx.Simulate(0.3f);
  ASSERT_EQ(ctx.Count("Ball:collide:Floor"), 1);
  ASSERT_EQ(ctx.Count("Floor:collide:Ball"), 1);
  for (const Collision& c : ctx.collisions) {
    // The report names the other collider, so "Floor" here means that the ball received it.
    const bool ballSide = c.collider->GetNode().GetName() == "Floor";
    // Other minus this: the floor sees the ball coming down at 5, the ball sees the floor coming up.
    EXPECT_NEAR(c.relativeVelocity.y, ballSide ? 5.0f : -5.0f, 0.05f);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_NEAR(c.contacts[0].normal.y, ballSide ? 1.0f : -1.0f, 1e-3f);
    // The field holds the other side's body: null for the ball, since the floor has none.
    EXPECT_EQ(c.rigidbody != nullptr, !ballSide);
  }
}

}  // namespace
}  // namespace engine::test
