// Scene tests of a stored tournament the game never writes: the next match is the round its results
// call for, against an opponent of that round, and the tournament runs on from there as any other.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "game/match/AIController.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/StoreKeys.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

using testing::HeadlessGame;
using testing::HeadlessGameOptions;

struct StoredPlayCase {
  const char* name;
  int status;
  Tournament::Ints results;
  int numWins;
  // The next match, and the record once it has ended in a draw (which counts as won).
  int round;
  Tournament::Ints resultsAfter;
  int winsAfter;
  TournamentStatus statusAfter;
  // The match after that, as the tournament screen's continue button starts it.
  int nextRound;
  TournamentStatus nextStatus;
};

class StoredTournamentPlay : public ::testing::TestWithParam<StoredPlayCase> {};

TEST_P(StoredTournamentPlay, TheNextMatchesAreTheRoundsTheResultsCallFor) {
  const StoredPlayCase& c = GetParam();
  HeadlessGameOptions options;
  options.loadNow = false;
  HeadlessGame game(options);
  for (int i = 0; i < 3; ++i) {
    game.store.SetInt("currentTournamentWinStatuses_" + std::to_string(i), c.results[i]);
    game.store.SetInt("currentTournamentAISkinIndices_" + std::to_string(i), 1 + 6 * i);
  }
  game.store.SetInt("currentTournamentNumWins", c.numWins);
  game.store.SetInt("currentTournamentStatus", c.status);
  game.Load();

  GameplayManager& match = *GameplayManager::instance;
  const Tournament& t = GameStateManager::instance->GetCurrentTournament();
  EXPECT_EQ(match.GetRoundNumber(), c.round);
  EXPECT_EQ(game.GetScene().Find("HoopGroup")->Find("GloveGroup")->IsActiveSelf(), c.round == 3);
  EXPECT_GE(match.GetCurrentAISkinIndex(), StoreKeys::AI_SKIN_RANGES[c.round - 1][0]);
  EXPECT_LT(match.GetCurrentAISkinIndex(), StoreKeys::AI_SKIN_RANGES[c.round - 1][1]);

  // Nobody scores: the timer ends the match in a draw.
  game.GetScene().Find("AI")->GetComponent<AIController>()->passiveAI = true;
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  ASSERT_TRUE(game.RunUntil([&] { return match.GetGameFinished(); }, 61));
  EXPECT_EQ(t.GetWinStatuses(), c.resultsAfter);
  EXPECT_EQ(t.GetNumberOfWins(), c.winsAfter);
  EXPECT_EQ(GetTournamentStatusName(t.GetStatus()), GetTournamentStatusName(c.statusAfter));
  EXPECT_EQ(game.store.GetInt("currentTournamentNumWins", -1), c.winsAfter);
  EXPECT_EQ(game.store.GetInt("currentTournamentStatus", -1), static_cast<int>(c.statusAfter));
  // Only a final counts towards the tutorials.
  EXPECT_EQ(game.store.HasKey("TapLeftRightNumber"), c.round == 3);
  EXPECT_EQ(game.CountAnalyticsEvent("Round" + std::to_string(c.round) + "_Won"), 1);

  match.Init();
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  EXPECT_EQ(match.GetRoundNumber(), c.nextRound);
  EXPECT_EQ(GetTournamentStatusName(t.GetStatus()), GetTournamentStatusName(c.nextStatus));
}

INSTANTIATE_TEST_SUITE_P(Tournament, StoredTournamentPlay,
                         ::testing::Values(
                             // Two rounds played: the final comes next, and after it a fresh tournament.
                             StoredPlayCase{"StatusOutOfRange",
                                            42,
                                            {1, -1, 0},
                                            5,
                                            3,
                                            {1, -1, 1},
                                            2,
                                            TournamentStatus::FinalFinished,
                                            1,
                                            TournamentStatus::QuarterStarted},
                             // Never written by the game: a fresh tournament from its quarter-final on.
                             StoredPlayCase{"Ended",
                                            static_cast<int>(TournamentStatus::Ended),
                                            {1, 1, 1},
                                            3,
                                            1,
                                            {1, 0, 0},
                                            1,
                                            TournamentStatus::QuarterFinished,
                                            2,
                                            TournamentStatus::SemiStarted}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
