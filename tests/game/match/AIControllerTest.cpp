// The opponent's decision rule as a table, and its play on the real main scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/match/AIController.h"
#include "game/match/GameplayManager.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

struct DecideCase {
  const char* name;
  float x;
  float y;
  float difficulty;
  bool stuck;
  bool jump;
  float leftChance;  // when it jumps
  float minDelay;
  float maxDelay;
};

class AIDecision : public ::testing::TestWithParam<DecideCase> {};

constexpr float HOOP = 8.0f;

TEST_P(AIDecision, FollowsTheRule) {
  const DecideCase& c = GetParam();
  const AIController::Decision d = AIController::Decide({c.x, c.y}, HOOP, c.difficulty, c.stuck);
  EXPECT_EQ(d.jump, c.jump);
  if (c.jump) {
    EXPECT_NEAR(d.leftChance, c.leftChance, 1e-5);
  }
  EXPECT_FLOAT_EQ(d.minDelay, c.minDelay);
  EXPECT_FLOAT_EQ(d.maxDelay, c.maxDelay);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AIDecision,
    ::testing::Values(
        // Middle band: above the hoop it waits, just below it waits longer, low down it jumps.
        DecideCase{"AboveHoopMiddle", 0, 9, 0.8f, false, false, 0, 0.2f, 0.35f},
        DecideCase{"AtHoopHeightMiddle", 0.5f, 8, 0.8f, false, false, 0, 0.3f, 0.4f},
        DecideCase{"JustBelowHoopMiddle", -0.5f, 5.6f, 0.8f, false, false, 0, 0.3f, 0.4f},
        DecideCase{"AtWaitBandEdgeJumps", 0, 5.5f, 0.8f, false, true, 0.5f, 0.2f, 0.35f},
        DecideCase{"LowMiddle", 0, 1, 0.8f, false, true, 0.5f, 0.2f, 0.35f},
        DecideCase{"StuckAboveHoopJumps", 0, 9, 0.8f, true, true, 0.5f, 0.2f, 0.35f},
        // The band's edges are outside it.
        DecideCase{"EdgeRightHigh", 1.05f, 9, 0.8f, false, true, 0.2f + 0.6f * (5.05f / 8), 0.2f, 0.35f},
        DecideCase{"EdgeLeftHigh", -1.05f, 9, 0.8f, false, true, 0.2f + 0.6f * (2.95f / 8), 0.2f, 0.35f},
        // High at the sides: mostly toward the middle.
        DecideCase{"FarLeftHigh", -4, 7, 0.8f, false, true, 0.2f, 0.2f, 0.35f},
        DecideCase{"FarRightHigh", 4, 7, 0.8f, false, true, 0.8f, 0.2f, 0.35f},
        DecideCase{"BeyondRightClamps", 6, 7, 0.8f, false, true, 0.8f, 0.2f, 0.35f},
        // Low at the sides: the mirror image.
        DecideCase{"FarLeftLow", -4, 2, 0.8f, false, true, 0.8f, 0.2f, 0.35f},
        DecideCase{"FarRightLow", 4, 2, 0.8f, false, true, 0.2f, 0.2f, 0.35f},
        DecideCase{"FairCoinEverywhere", 3, 2, 0.5f, false, true, 0.5f, 0.2f, 0.35f},
        DecideCase{"FairCoinHigh", -3, 7, 0.5f, false, true, 0.5f, 0.2f, 0.35f},
        DecideCase{"HardestFarRightHigh", 4, 7, 1, false, true, 1, 0.2f, 0.35f},
        DecideCase{"HardestFarRightLow", 4, 2, 1, false, true, 0, 0.2f, 0.35f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AIOpponent, APassiveOpponentNeverJumps) {
  testing::HeadlessGame game;
  auto* ai = game.GetScene().Find("AI")->GetComponent<AIController>();
  ai->passiveAI = true;
  int aiJumps = 0;
  GameplayManager::instance->JumpRequested().Subscribe(
      [&](bool isPlayer, bool) { aiJumps += isPlayer ? 0 : 1; });
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  game.RunSeconds(20);
  EXPECT_EQ(aiJumps, 0);
}

TEST(AIOpponent, FirstDecisionHalfASecondIntoPlayThenEveryFewTenths) {
  testing::HeadlessGame game;
  std::vector<long long> frames;
  GameplayManager::instance->JumpRequested().Subscribe([&](bool isPlayer, bool) {
    if (!isPlayer) frames.push_back(game.GetEngine().GetTime().GetFrameCount());
  });
  auto* ai = game.GetScene().Find("AI")->GetComponent<AIController>();
  EXPECT_FLOAT_EQ(ai->GetHoopPositionY(), GameplayManager::instance->GetFinalHoopPositionY());
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  const long long playFrame = game.GetEngine().GetTime().GetFrameCount();
  game.RunSeconds(0.45);
  // Standing beside the hoop it is outside the middle band, so its first decision is a jump.
  EXPECT_TRUE(frames.empty());
  game.RunSeconds(0.1);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_NEAR((frames[0] - playFrame) / 60.0, 0.5, 0.04);
  // The opponent plays on while the human's side is paused.
  GameplayManager::instance->PauseGame(true);
  game.RunSeconds(3);
  EXPECT_GT(frames.size(), 3u);
}

}  // namespace
}  // namespace game
