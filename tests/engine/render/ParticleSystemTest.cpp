/*
 * Drives particle systems through emission, ageing, stopping and clean-up, with time advanced in
 * fixed steps. Some tests call Simulate directly to control the elapsed time, while others run
 * whole engine frames, so that automatic play and stop actions take part. Long lifetimes keep
 * particle counts free of deaths where only emission is being measured. The engine takes a seed,
 * which makes the random spread repeatable.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::ParticleSystem;

class ParticleSystemTest : public ::testing::Test {
 protected:
  engine::Engine engine{42};
  // Setup runs in the same Build call that creates the node, so a test's settings, such as
  // playOnAwake, are in place before any frame runs. The pointer is filled by the callback, which
  // has to run before Build returns.
  ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup) {
    ParticleSystem* ps = nullptr;
    engine.GetScene().Build([&] {
      node = engine.GetScene().CreateNode("Effect");
      ps = node->AddComponent<ParticleSystem>();
      setup(*ps);
    });
    return ps;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  }
  engine::Node* node = nullptr;
};

// Each case makes its own engine, so no fixture engine may be alive beside it.
TEST(ParticleSystemRun, BurstsAndRateEmitTheirCounts) {
  struct Case {
    const char* name;
    float rate;
    int burst;
    float seconds;
    size_t expected;
  };
  // Expected counts are burst + rate * seconds: 20 * 0.5 = 10 for the rate alone, and 5 + 10 * 0.5
  // = 10 for both.
  const Case cases[] = {
      {"burst only", 0, 25, 0.5f, 25},
      {"rate only", 20, 0, 0.5f, 10},
      {"both", 10, 5, 0.5f, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine e(3);
    engine::Node* n = e.GetScene().CreateNode("E");
    auto* ps = n->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 10;
    // Far longer than the simulated half second, so no particle dies before the count is taken.
    ps->startLifetime = 100;
    ps->rateOverTime = c.rate;
    if (c.burst) ps->bursts = {{0, c.burst}};
    ps->Play();
    // Ten steps of 0.05 s. At a rate of 10 a step is worth half a particle, so the fractions must
    // carry over between steps or none would come from the rate.
    for (int i = 0; i < 10; ++i) ps->Simulate(c.seconds / 10);
    EXPECT_EQ(ps->GetParticleCount(), c.expected);
  }
}

TEST(ParticleSystemRun, SameSeedSameParticles) {
  // The engine lives only inside the call, so two runs never have engines alive together, and each
  // starts from its seed.
  auto run = [](uint32_t seed) {
    engine::Engine e(seed);
    auto* ps = e.GetScene().CreateNode("E")->AddComponent<ParticleSystem>();
    ps->bursts = {{0, 30}};
    // A range of speeds and a wide cone make the positions depend on random draws; without them,
    // different seeds could give equal results.
    ps->startSpeed = {1, 6};
    ps->coneAngle = 45;
    ps->Play();
    ps->Simulate(0.1f);
    ps->Simulate(0.1f);
    std::vector<glm::vec3> out;
    for (const auto& p : ps->GetParticles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST_F(ParticleSystemTest, ConeKeepsDirectionsInsideItsAngleAndGravityPullsDown) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.playOnAwake = false;
    p.coneAngle = 30;
    p.startSpeed = 5;
    p.rateOverTime = 0;
  });
  ps->Play();
  ps->Emit(200);
  for (const auto& p : ps->GetParticles()) {
    // The cone opens around +y, so the y of the unit direction is the cosine of the angle to its
    // axis. At 30 degrees the limit is about 0.866.
    float cosAngle = glm::normalize(p.velocity).y;
    EXPECT_GE(cosAngle, std::cos(glm::radians(30.0f)) - 1e-4f);
  }
  ps->gravityModifier = 1;
  float before = ps->GetParticles()[0].velocity.y;
  // Gravity takes 9.81 * 0.1 = 0.981 from the vertical speed.
  ps->Simulate(0.1f);
  EXPECT_NEAR(ps->GetParticles()[0].velocity.y, before - 0.981f, 1e-3f);
}

TEST_F(ParticleSystemTest, CurvesOverLifeScaleColourAndSize) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.playOnAwake = false;
    p.startLifetime = 2;
    p.startSize = 1;
    // Both ends of the start colour are equal, which removes the random choice and makes the
    // result exact.
    p.startColorA = p.startColorB = {1, 0.5f, 0, 1};
    p.colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    p.sizeOverLifetime = {{0, 0}, {0.5f, 2}, {1, 2}};
  });
  ps->Emit(1);
  // At 0.5 of 2 seconds the life fraction is 0.25. Alpha falls from 1 to 0.75, and size is halfway
  // from 0 to 2 on the first stretch of its curve, which gives 1.
  ps->Simulate(0.5f);  // a quarter of its life
  const auto& p = ps->GetParticles()[0];
  EXPECT_NEAR(ps->GetColor(p).a, 0.75f, 1e-4f);
  EXPECT_NEAR(ps->GetColor(p).g, 0.5f, 1e-4f);
  EXPECT_NEAR(ps->GetSize(p), 1.0f, 1e-4f);
}

TEST(ParticleSystemRun, StopActionsRunWhenTheLastParticleDies) {
  struct Case {
    engine::StopAction action;
    bool activeAfter;
    // Find does not return an inactive node, so a disabled effect counts as not found, just like a
    // destroyed one.
    bool foundAfter;
  };
  for (Case c : {Case{engine::StopAction::None, true, true}, Case{engine::StopAction::Disable, false, false},
                 Case{engine::StopAction::Destroy, false, false}}) {
    SCOPED_TRACE(int(c.action));
    engine::Engine e(1);
    engine::Node* n = nullptr;
    e.GetScene().Build([&] {
      n = e.GetScene().CreateNode("Blast");
      auto* ps = n->AddComponent<ParticleSystem>();
      ps->looping = false;
      ps->duration = 0.2f;
      ps->rateOverTime = 0;
      ps->bursts = {{0, 5}};
      ps->startLifetime = 0.3f;
      ps->stopAction = c.action;
    });
    e.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    EXPECT_TRUE(n->GetComponent<ParticleSystem>()->IsAlive());
    // About one second, well past the latest death at roughly 0.2 + 0.3 = 0.5 s.
    for (int i = 0; i < 60; ++i) e.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    EXPECT_EQ(e.GetScene().Find("Blast") != nullptr, c.foundAfter);
    // The node may be read only if it was found, since after Destroy the pointer n may no longer
    // be valid.
    if (c.foundAfter) {
      EXPECT_EQ(n->IsActiveSelf(), c.activeAfter);
    }
  }
}

TEST_F(ParticleSystemTest, ASystemThatNeverPlayedTakesNoStopAction) {
  Make([](ParticleSystem& p) {
    p.playOnAwake = false;
    p.stopAction = engine::StopAction::Destroy;
  });
  // With no particles and no emission the system looks finished from the first frame, yet the
  // action must wait for a system that has played.
  Frames(5);
  EXPECT_NE(engine.GetScene().Find("Effect"), nullptr);
}

TEST_F(ParticleSystemTest, LoopingReplaysBurstsEachCycleAndStopLetsParticlesFinish) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.duration = 0.5f;
    p.rateOverTime = 0;
    p.bursts = {{0.1f, 4}};
    // Outlasts the test, so the bursts of successive cycles add up.
    p.startLifetime = 10;
  });
  Frames(61);  // just over a second: bursts at 0.1 and 0.6 (and not 1.1 yet)
  EXPECT_EQ(ps->GetParticleCount(), 8u);
  ps->Stop();
  // Another half second passes the 1.1 s mark, where a third burst would have raised the count to
  // 12.
  Frames(30);
  EXPECT_EQ(ps->GetParticleCount(), 8u);
  EXPECT_TRUE(ps->IsAlive());
  ps->Clear();
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereBorn) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.playOnAwake = false;
    p.simulationSpace = engine::SimulationSpace::World;
    // Without speed of its own, a particle can change its x only by following the node.
    p.startSpeed = 0;
  });
  node->SetLocalPosition({5, 1, 0});
  ps->Emit(1);
  // Moves the node 10 units after the birth; a particle kept in the node's space would now be at x
  // = -5.
  node->SetLocalPosition({-5, 1, 0});
  ps->Simulate(0.1f);
  EXPECT_NEAR(ps->GetParticles()[0].position.x, 5.0f, 1e-5f);
}

}  // namespace
