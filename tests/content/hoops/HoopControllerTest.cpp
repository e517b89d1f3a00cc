// The hoop's rules: the pass-tracking table, scoring on leaving zone 3, frozen states outside a
// running match, the reset event and the rim shake.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/content/hoops/HoopFixture.h"

namespace hooptest {
namespace {

struct Transition {
  int from;
  int zone;
  int to;
};

// Every entry of the pass table: state x zone entered -> new state.
const Transition TABLE[] = {
    {0, 1, 1}, {0, 2, 0}, {0, 3, 0}, {1, 1, 1}, {1, 2, 2}, {1, 3, 0},
    {2, 1, 1}, {2, 2, 2}, {2, 3, 3}, {3, 1, 0}, {3, 2, 2}, {3, 3, 3},
};

class PassTable : public ::testing::TestWithParam<Transition> {};

TEST_P(PassTable, EntryMovesOnlyThatCharactersState) {
  const Transition t = GetParam();
  HoopWorld world;
  world.StartMatch();
  for (bool isPlayer : {true, false}) {
    world.hoop->Init(0);
    int& mine = isPlayer ? world.hoop->playerCurrentIndex : world.hoop->aiCurrentIndex;
    int& other = isPlayer ? world.hoop->aiCurrentIndex : world.hoop->playerCurrentIndex;
    mine = t.from;
    other = 2;
    world.hoop->OnCharacterEntered(t.zone, isPlayer);
    EXPECT_EQ(mine, t.to);
    EXPECT_EQ(other, 2) << "the two characters are tracked apart";
    // Stays and exits from zones 1 and 2 never change a state.
    world.hoop->OnCharacterStay(t.zone, isPlayer);
    if (t.zone != 3) world.hoop->OnCharacterExit(t.zone, isPlayer);
    EXPECT_EQ(mine, t.to);
  }
  EXPECT_EQ(world.match->GetPlayerScore() + world.match->GetAIScore(), 0);
}

INSTANTIATE_TEST_SUITE_P(AllTwelve, PassTable, ::testing::ValuesIn(TABLE), [](const auto& info) {
  return "From" + std::to_string(info.param.from) + "Zone" + std::to_string(info.param.zone);
});

TEST(HoopScoring, LeavingZoneThreeScoresOnlyFromStateThree) {
  HoopWorld world;
  world.StartMatch();
  for (int state = 0; state <= 2; ++state) {
    world.hoop->playerCurrentIndex = state;
    world.hoop->OnCharacterExit(3, true);
    EXPECT_EQ(world.hoop->playerCurrentIndex, state);
  }
  EXPECT_EQ(world.match->GetPlayerScore(), 0);
  // A full pass, then a second collider of the same character leaving zone 3: one point.
  for (int zone : {1, 2, 3}) world.hoop->OnCharacterEntered(zone, true);
  world.hoop->OnCharacterExit(3, true);
  world.hoop->OnCharacterExit(3, true);
  EXPECT_EQ(world.match->GetPlayerScore(), 1);
  EXPECT_EQ(world.hoop->playerCurrentIndex, 0);
  // Up through the ring from below and back down through it scores for the AI.
  for (int zone : {3, 2, 1, 2, 3}) world.hoop->OnCharacterEntered(zone, false);
  world.hoop->OnCharacterExit(3, false);
  EXPECT_EQ(world.match->GetAIScore(), 1);
}

TEST(HoopScoring, StatesAreFrozenBeforeTheStartAndAfterTheFinish) {
  {
    // One world at a time: each holds the engine context.
    HoopWorld world;
    // Waiting and countdown: nothing moves.
    world.hoop->OnCharacterEntered(1, true);
    EXPECT_EQ(world.hoop->playerCurrentIndex, 0);
    world.match->StartGameplay();
    world.Step(10);
    ASSERT_FALSE(world.match->GetGameplayStarted());
    world.hoop->OnCharacterEntered(1, true);
    EXPECT_EQ(world.hoop->playerCurrentIndex, 0);
  }

  HoopWorld finished;
  finished.match->maxScore = 1;
  finished.StartMatch();
  for (int zone : {1, 2, 3}) finished.hoop->OnCharacterEntered(zone, false);
  finished.hoop->OnCharacterExit(3, false);
  ASSERT_TRUE(finished.match->GetGameFinished());
  // After the finish a completed pass changes nothing and scores nothing.
  finished.hoop->playerCurrentIndex = 3;
  finished.hoop->OnCharacterEntered(1, true);
  finished.hoop->OnCharacterExit(3, true);
  EXPECT_EQ(finished.hoop->playerCurrentIndex, 3);
  EXPECT_EQ(finished.match->GetPlayerScore(), 0);
  // The next reset clears it.
  finished.match->Init();
  EXPECT_EQ(finished.hoop->playerCurrentIndex, 0);
}

TEST(HoopShake, AHitSnapsTheHoopDownAndItSettles) {
  HoopWorld world;
  game::HoopController& hoop = *world.hoop;
  hoop.PlayerCollided();
  EXPECT_FLOAT_EQ(hoop.currentShakeAmplitude, 0.5f);
  EXPECT_FLOAT_EQ(hoop.currentShakeFrequency, 5.0f);
  world.Step();
  // The first frame uses the phase where the sine is -1: the full amplitude down at once.
  EXPECT_NEAR(world.nodes.visualGroup->GetLocalPosition().y, -0.5f, 1e-4f);
  // A second hit while the phase speed is still above 1 does not restart the shake.
  world.Step(5);
  const float amplitude = hoop.currentShakeAmplitude;
  hoop.PlayerCollided();
  EXPECT_FLOAT_EQ(hoop.currentShakeAmplitude, amplitude);
  // Within a second it is back at rest height and accepts a new hit.
  world.Step(60);
  EXPECT_NEAR(world.nodes.visualGroup->GetLocalPosition().y, 0.0f, 0.01f);
  EXPECT_LT(hoop.currentShakeFrequency, 1.0f);
  hoop.PlayerCollided();
  EXPECT_FLOAT_EQ(hoop.currentShakeAmplitude, 0.5f);
}

TEST(HoopShake, ABallHittingTheRimShakesTheHoop) {
  HoopWorld world;
  // Dropped onto the ring's right edge.
  world.Ball("AI", {content::RING_RADIUS, content::HOOP_HEIGHT + 1.5f, 0}, 0.2f, false);
  float lowest = 0;
  for (int i = 0; i < 60; ++i) {
    world.Step();
    lowest = std::min(lowest, world.nodes.visualGroup->GetLocalPosition().y);
  }
  EXPECT_LT(lowest, -0.3f);
}

}  // namespace
}  // namespace hooptest
