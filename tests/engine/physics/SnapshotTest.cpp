// Snapshots of the physics world: a world restored from one steps on bit for bit as the world did
// right after it was taken, whatever happened in between (bodies thrown, switched kinematic, a
// collider turned solid, a part destroyed); holds and pauses stop the frame loop's steps and nothing
// else; a snapshot cannot be taken or restored from inside a step.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// A pile that keeps Bullet's caches busy: boxes resting on the floor and on each other, a ball
// rolling into them, a jointed arm swinging, and a zone the ball rolls through.
struct Pile {
  std::vector<Node*> moving;
  Node* ball = nullptr;
  Node* zone = nullptr;
};

Pile MakePile(PhysicsTestContext& ctx) {
  Pile pile;
  ctx.Floor();
  for (int i = 0; i < 4; ++i)
    pile.moving.push_back(ctx.Box("Box" + std::to_string(i), {0.3f * i, 0.5f + 1.05f * i, 0}));
  pile.ball = ctx.Sphere("Ball", {-6, 0.4f, 0}, 0.4f, 2);
  pile.ball->GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
  pile.moving.push_back(pile.ball);
  Node* shoulder = ctx.Box("Shoulder", {3, 3, 0}, {0.3f, 0.3f, 0.3f});
  shoulder->GetComponent<Rigidbody>()->SetKinematic(true);
  Node* arm = ctx.Box("Arm", {3.8f, 3, 0}, {1.2f, 0.2f, 0.2f}, 0.5f);
  auto* joint = arm->AddComponent<CharacterJoint>();
  joint->SetConnectedBody(shoulder->GetComponent<Rigidbody>());
  joint->SetAnchor({-0.6f, 0, 0});
  pile.moving.push_back(arm);
  pile.zone = ctx.Zone("Zone", {-1.5f, 0.5f, 0}, {0.4f, 2, 2});
  ctx.Listen(pile.zone);
  return pile;
}

// The bits of every pose: equal only when the runs are exactly alike.
std::vector<uint32_t> Bits(const std::vector<Node*>& nodes) {
  std::vector<uint32_t> bits;
  for (const Node* n : nodes) {
    const glm::vec3 p = n->GetPosition();
    const glm::quat r = n->GetRotation();
    for (float f : {p.x, p.y, p.z, r.w, r.x, r.y, r.z}) {
      uint32_t b;
      std::memcpy(&b, &f, sizeof b);
      bits.push_back(b);
    }
  }
  return bits;
}

std::vector<std::vector<uint32_t>> Poses(PhysicsTestContext& ctx, const Pile& pile, int steps) {
  std::vector<std::vector<uint32_t>> poses;
  for (int i = 0; i < steps; ++i) {
    ctx.Step();
    poses.push_back(Bits(pile.moving));
  }
  return poses;
}

TEST(PhysicsSnapshot, ARestoredWorldStepsOnExactlyAsTheWorldDidAfterTheCapture) {
  PhysicsTestContext ctx;
  const Pile pile = MakePile(ctx);
  ctx.Step(20);
  const PhysicsSnapshot snapshot = ctx.world.Capture();
  ASSERT_FALSE(snapshot.IsEmpty());
  EXPECT_EQ(snapshot.GetStepCount(), 20u);
  const size_t callbacksBefore = ctx.callbacks.size();
  const auto live = Poses(ctx, pile, 90);
  const std::vector<std::string> liveCallbacks(ctx.callbacks.begin() + long(callbacksBefore),
                                               ctx.callbacks.end());
  ASSERT_NE(std::find(liveCallbacks.begin(), liveCallbacks.end(), "Zone:enter:Ball"), liveCallbacks.end())
      << "the ball rolls through the zone after the capture";

  // Everything the game can do to a world between the capture and the restore.
  pile.moving[0]->GetComponent<Rigidbody>()->SetKinematic(true);
  pile.moving[1]->GetComponent<BoxCollider>()->SetTrigger(true);
  pile.ball->GetComponent<Rigidbody>()->AddForce({0, 30, 0}, ForceMode::Impulse);
  ctx.Step(15);

  ASSERT_TRUE(ctx.world.Restore(snapshot));
  EXPECT_EQ(ctx.world.GetStepCount(), 20u);
  EXPECT_FALSE(pile.moving[0]->GetComponent<Rigidbody>()->IsKinematic());
  EXPECT_FALSE(pile.moving[1]->GetComponent<BoxCollider>()->IsTrigger());
  ctx.callbacks.clear();
  const auto replayed = Poses(ctx, pile, 90);
  for (size_t i = 0; i < live.size(); ++i)
    ASSERT_EQ(replayed[i], live[i]) << "step " << i + 1 << " after the capture";
  EXPECT_EQ(ctx.callbacks, liveCallbacks);
}

TEST(PhysicsSnapshot, ATriggerPairInProgressExitsOnceAfterTheRestore) {
  PhysicsTestContext ctx;
  const Pile pile = MakePile(ctx);
  ctx.RunUntil([&] { return ctx.Count("Zone:enter:Ball") == 1; }, 5);
  const PhysicsSnapshot snapshot = ctx.world.Capture();
  ctx.RunUntil([&] { return ctx.Count("Zone:exit:Ball") == 1; }, 5);
  ASSERT_TRUE(ctx.world.Restore(snapshot));
  ctx.callbacks.clear();
  ctx.RunUntil([&] { return ctx.Count("Zone:exit:Ball") == 1; }, 5);
  EXPECT_EQ(ctx.Count("Zone:enter:Ball"), 0) << "the ball was already inside at the capture";
  EXPECT_EQ(ctx.Count("Zone:exit:Ball"), 1);
}

TEST(PhysicsSnapshot, PartsGoneSinceAreSkippedAndPartsMadeSinceKeepTheirPlaces) {
  PhysicsTestContext ctx;
  const Pile pile = MakePile(ctx);
  ctx.Step(10);
  const PhysicsSnapshot snapshot = ctx.world.Capture();
  const glm::vec3 ballAtCapture = pile.ball->GetPosition();
  ctx.Step(10);
  pile.moving[3]->SetActive(false);
  ctx.GetScene().Destroy(pile.moving[3]);
  Node* late = ctx.Box("Late", {-3, 5, 0});
  ctx.Step(1);
  const glm::vec3 lateBefore = late->GetPosition();
  ASSERT_TRUE(ctx.world.Restore(snapshot));
  EXPECT_EQ(pile.ball->GetPosition(), ballAtCapture);
  EXPECT_EQ(late->GetPosition(), lateBefore);
  ctx.Step(30);
  EXPECT_LT(late->GetPosition().y, lateBefore.y) << "the new box falls on as before";
}

TEST(PhysicsSnapshot, AHoldStopsTheWorldForExactlyThatManyStepsAndIsNeverShortened) {
  PhysicsTestContext ctx;
  Node* box = ctx.Box("Box", {0, 10, 0});
  ctx.Step();
  ctx.world.HoldSteps(3);
  const glm::vec3 held = box->GetPosition();
  ctx.world.HoldSteps(2);
  EXPECT_EQ(ctx.world.GetHeldSteps(), 3);
  for (int i = 0; i < 3; ++i) {
    ctx.Step();
    EXPECT_EQ(box->GetPosition(), held) << "held step " << i + 1;
  }
  EXPECT_EQ(ctx.world.GetStepCount(), 1u);
  ctx.Step();
  EXPECT_LT(box->GetPosition().y, held.y);
  EXPECT_EQ(ctx.world.GetStepCount(), 2u);
}

TEST(PhysicsSnapshot, APausedWorldStepsOnlyWhenADriverSteps) {
  PhysicsTestContext ctx;
  Node* box = ctx.Box("Box", {0, 10, 0});
  ctx.world.SetPaused(true);
  ctx.Step(5);
  EXPECT_EQ(box->GetPosition(), glm::vec3(0, 10, 0));
  ctx.world.StepNow();
  EXPECT_LT(box->GetPosition().y, 10.0f);
  EXPECT_EQ(ctx.world.GetStepCount(), 1u);
  ctx.world.SetPaused(false);
  ctx.Step();
  EXPECT_EQ(ctx.world.GetStepCount(), 2u);
}

// Asks for a snapshot, a restore and a step from inside its trigger callback.
class Meddler : public ComponentT<Meddler> {
 public:
  PhysicsSnapshot earlier;
  bool tried = false;
  bool captured = false;
  bool restored = false;
  void OnTriggerEnter(Collider&) override {
    tried = true;
    auto* world = Engine::Get().GetService<PhysicsWorld>();
    captured = !world->Capture().IsEmpty();
    restored = world->Restore(earlier);
    world->StepNow();
  }
};

TEST(PhysicsSnapshot, NothingRebuildsOrStepsTheWorldFromInsideAStep) {
  PhysicsTestContext ctx;
  const Pile pile = MakePile(ctx);
  auto* meddler = pile.zone->AddComponent<Meddler>();
  meddler->earlier = ctx.world.Capture();
  ctx.RunUntil([&] { return meddler->tried; }, 5);
  ASSERT_TRUE(meddler->tried);
  EXPECT_FALSE(meddler->captured);
  EXPECT_FALSE(meddler->restored);
  EXPECT_TRUE(ctx.log.Contains("from inside a step"));
  EXPECT_FALSE(ctx.world.Restore(PhysicsSnapshot())) << "an empty snapshot restores nothing";
}

}  // namespace
}  // namespace engine::test
