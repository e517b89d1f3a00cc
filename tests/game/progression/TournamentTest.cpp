/*
 * Drives the Tournament record through its three rounds and checks the status, results, win count
 * and opponent it reports after each step. Most tests build a record with Fresh at a chosen
 * status, then call GameStarted and CurrentGameFinished as a match would. A start moves a finished
 * round on to the next one, and an end only closes a round that was started. The end of the final
 * also writes to the key-value store, so each test holds an engine with an in-memory store and
 * reads the keys back from it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/progression/Tournament.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using S = TournamentStatus;

class TournamentTest : public ::testing::Test {
 protected:
  // Everything but the status is fixed: three named opponents, skins 1, 7 and 13, no results and
  // no wins. Whatever a test finds changed therefore comes from the calls it made.
  static Tournament Fresh(S status = S::NotStarted) {
    return Tournament("TOURNAMENT", {"Quarter", "Semi", "Final"}, {1, 7, 13}, {0, 0, 0}, 0, status);
  }
  // One whole match: start, then the result.
  static void Play(Tournament& t, bool won) {
    t.GameStarted();
    t.CurrentGameFinished(won);
  }

  // Declared before `store`, which refers into it; members are initialised in declaration order.
  engine::test::TestEngine world{engine::test::TestEngineOptions().WithStore()};
  engine::MemoryStore& store = world.store;
};

TEST_F(TournamentTest, ThreeMatchesRecordEveryRoundAndCountDrawsAsWins) {
  Tournament t = Fresh();
  Play(t, true);
  Play(t, false);
  Play(t, true);  // the match controller passes a draw as won
  // In the results 1 is a win, -1 a loss and 0 a round not played yet, so two wins out of three
  // give 1, -1, 1.
  EXPECT_EQ(t.GetWinStatuses(), (Tournament::Ints{1, -1, 1}));
  EXPECT_EQ(t.GetNumberOfWins(), 2);
  EXPECT_EQ(t.GetStatus(), S::FinalFinished);
}

TEST_F(TournamentTest, ALostQuarterFinalLeadsToTheSemiFinal) {
  Tournament t = Fresh();
  Play(t, false);
  EXPECT_EQ(t.GetWinStatuses(), (Tournament::Ints{-1, 0, 0}));
  EXPECT_EQ(t.GetStatus(), S::QuarterFinished);
  EXPECT_EQ(t.GetNumberOfWins(), 0);
  t.GameStarted();
  EXPECT_EQ(t.GetStatus(), S::SemiStarted);
}

TEST_F(TournamentTest, StatusTableOfAMatchStartAndEnd) {
  struct Row {
    S from;
    S afterStart;
    S afterEnd;  // CurrentGameFinished straight from `from`
    // The round, from 0, that gets the result; -1 means no round does, because none was being
    // played.
    int resultRound;
  };
  // Started statuses stay on a start: an interrupted match is played again as the same round.
  const std::vector<Row> rows{
      {S::NotStarted, S::QuarterStarted, S::NotStarted, -1},
      {S::QuarterStarted, S::QuarterStarted, S::QuarterFinished, 0},
      {S::QuarterFinished, S::SemiStarted, S::QuarterFinished, -1},
      {S::SemiStarted, S::SemiStarted, S::SemiFinished, 1},
      {S::SemiFinished, S::FinalStarted, S::SemiFinished, -1},
      {S::FinalStarted, S::FinalStarted, S::FinalFinished, 2},
      {S::FinalFinished, S::FinalFinished, S::FinalFinished, -1},
      {S::Ended, S::Ended, S::Ended, -1},
  };
  for (const auto& row : rows) {
    const auto name = GetTournamentStatusName(row.from);
    Tournament started = Fresh(row.from);
    started.GameStarted();
    EXPECT_EQ(started.GetStatus(), row.afterStart) << name;

    // A second record, so that the end is applied to `from` itself and not to the status the start
    // above produced. From SemiStarted a loss gives SemiFinished and -1 in round 1 alone; from
    // SemiFinished nothing changes.
    Tournament ended = Fresh(row.from);
    ended.CurrentGameFinished(false);
    EXPECT_EQ(ended.GetStatus(), row.afterEnd) << name;
    for (int round = 0; round < 3; ++round)
      EXPECT_EQ(ended.GetWinStatusByIndex(round), round == row.resultRound ? -1 : 0) << name << " " << round;

    // A win is counted whatever the status.
    Tournament won = Fresh(row.from);
    won.CurrentGameFinished(true);
    EXPECT_EQ(won.GetNumberOfWins(), 1) << name;
  }
}

// The opponent changes when the next round starts, not when the last one ends: SemiFinished still
// answers "Semi", and only FinalStarted answers "Final". Before the first match it is already the
// quarter-final's.
TEST_F(TournamentTest, TheCurrentOpponentFollowsTheRound) {
  const std::vector<std::pair<S, const char*>> rows{
      {S::NotStarted, "Quarter"},      {S::QuarterStarted, "Quarter"},
      {S::QuarterFinished, "Quarter"}, {S::SemiStarted, "Semi"},
      {S::SemiFinished, "Semi"},       {S::FinalStarted, "Final"},
      {S::FinalFinished, "Final"},     {S::Ended, "Final"},
  };
  for (const auto& [status, expected] : rows)
    EXPECT_EQ(Fresh(status).GetCurrentAIName(), expected) << GetTournamentStatusName(status);
}

TEST_F(TournamentTest, IndexedLookupsOutsideTheRoundsAnswerEmptyOrZero) {
  Tournament t("T", {"A", "B", "C"}, {3, 8, 14}, {1, -1, 1}, 2, S::FinalFinished);
  EXPECT_EQ(t.GetAINameByIndex(2), "C");
  EXPECT_EQ(t.GetAINameByIndex(3), "");
  EXPECT_EQ(t.GetAINameByIndex(-1), "");
  EXPECT_EQ(t.GetWinStatusByIndex(1), -1);
  EXPECT_EQ(t.GetWinStatusByIndex(-1), 0);
  EXPECT_EQ(t.GetWinStatusByIndex(3), 0);
  EXPECT_EQ(t.GetAISkinIndex(2), 14);
  EXPECT_EQ(t.GetAISkinIndex(3), 0);
}

// Changing the caller's array after the call must not reach into the record, so round 0 keeps its
// 1.
TEST_F(TournamentTest, TheArraySettersCopy) {
  Tournament t = Fresh();
  Tournament::Ints results{1, 0, 0};
  t.SetWinStatuses(results);
  results[0] = -1;
  EXPECT_EQ(t.GetWinStatusByIndex(0), 1);
}

TEST_F(TournamentTest, AMatchStartLogsTheStatusBeforeTheChange) {
  engine::LogCapture log;
  Tournament t = Fresh(S::QuarterFinished);
  t.GameStarted();
  EXPECT_TRUE(log.Contains("<color=yellow>Tournament Status : </color>QuarterFinished"));
}

// The tutorial key is written only while it is missing: the first final sets it to 1, and a stored
// 100 survives the next one. The tap hint counter goes from 1 to 2 even though the second final is
// lost. Reading with a default of -1 tells a missing key from a stored value.
TEST_F(TournamentTest, TheFirstFinalMakesTheTutorialPendingAndEveryFinalCountsTapHints) {
  Tournament first = Fresh(S::FinalStarted);
  first.CurrentGameFinished(true);
  EXPECT_EQ(store.GetInt("CustomizationTutorialStatus", -1), 1);
  EXPECT_EQ(store.GetInt("TapLeftRightNumber", -1), 1);

  store.SetInt("CustomizationTutorialStatus", 100);  // the tutorial was dismissed
  Tournament later = Fresh(S::FinalStarted);
  later.CurrentGameFinished(false);
  EXPECT_EQ(store.GetInt("CustomizationTutorialStatus", -1), 100);
  EXPECT_EQ(store.GetInt("TapLeftRightNumber", -1), 2);

  // The caller stores the record next and that flushes; the record itself does not.
  EXPECT_EQ(store.GetFlushCount(), 0);
}

// Two matches end at SemiFinished, one round short of the final that writes these keys.
TEST_F(TournamentTest, EarlierRoundsLeaveTheTutorialKeysAlone) {
  Tournament t = Fresh();
  Play(t, true);
  Play(t, true);
  EXPECT_FALSE(store.HasKey("CustomizationTutorialStatus"));
  EXPECT_FALSE(store.HasKey("TapLeftRightNumber"));
}

}  // namespace
}  // namespace game
