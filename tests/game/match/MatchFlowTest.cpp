// Scene tests of the match flow on the real main scene: score limit, time-out, frozen scoring,
// one finish per match, round number and gloves, a stored finished final, and the start-up order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/MatchDriver.h"
#include "engine/core/Node.h"
#include "game/match/AIController.h"
#include "game/match/GameplayManager.h"
#include "game/match/HoopController.h"
#include "game/match/InputController.h"
#include "game/match/Player.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

using testing::HeadlessGame;
using testing::HeadlessGameOptions;

// Tallies of the match's events. finishedAtScoreAdded counts the points announced when the match
// already called itself finished, which shows the order of the two.
struct EventCounts {
  int scoreAdded = 0;
  int playerWon = 0;
  int finishedAtScoreAdded = 0;
};

// The counters are static because the subscribed callbacks go on using them after this function
// returns. Each call sets them back to zero, so only one match can be watched at a time, and it
// has to be watched before its first point.
EventCounts& Watch(GameplayManager& match) {
  static EventCounts counts;
  counts = {};
  match.ScoreAdded().Subscribe([&match](bool) {
    ++counts.scoreAdded;
    counts.finishedAtScoreAdded += match.GetGameFinished() ? 1 : 0;
  });
  match.PlayerWon().Subscribe([] { ++counts.playerWon; });
  return counts;
}

// A passive opponent keeps the time-out tests free of its own points.
void MakeOpponentPassive(HeadlessGame& game) {
  game.GetScene().Find("AI")->GetComponent<AIController>()->passiveAI = true;
}

TEST(MatchFlow, PointsToTheLimitEndTheMatchAtOnceAsAWin) {
  HeadlessGame game;
  MakeOpponentPassive(game);
  GameplayManager& match = *GameplayManager::instance;
  EventCounts& counts = Watch(match);
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  // The tournament moves on as soon as the match starts, not only at its end.
  EXPECT_EQ(GameStateManager::instance->GetCurrentTournament().GetStatus(), TournamentStatus::QuarterStarted);

  match.Scored(true);
  match.Scored(false);
  match.Scored(true);
  // At 2 - 1 three points have fallen, yet play goes on: the limit of three holds for each side,
  // not for the sum.
  EXPECT_FALSE(match.GetGameFinished());
  match.Scored(true);

  EXPECT_TRUE(match.GetGameFinished());
  EXPECT_EQ(match.GetGameFinishedStatus(), GameFinishedStatus::Won);
  EXPECT_EQ(match.GetPlayerScore(), 3);
  EXPECT_EQ(match.GetAIScore(), 1);
  // Plenty of time is left, so the score ended the match and not the clock.
  EXPECT_GT(match.GetTimer(), 50.0f);
  // The deciding point is announced before the end.
  EXPECT_EQ(counts.scoreAdded, 4);
  EXPECT_EQ(counts.finishedAtScoreAdded, 0);
  EXPECT_EQ(counts.playerWon, 1);
  const Tournament& t = GameStateManager::instance->GetCurrentTournament();
  EXPECT_EQ(t.GetStatus(), TournamentStatus::QuarterFinished);
  EXPECT_EQ(t.GetWinStatusByIndex(0), Tournament::WON);
  // The new status must have reached the store too. The default of -1 makes a key that was never
  // written fail.
  EXPECT_EQ(game.store.GetInt("currentTournamentStatus", -1),
            static_cast<int>(TournamentStatus::QuarterFinished));
  EXPECT_EQ(game.CountAnalyticsEvent("Round1_Won"), 1);
  EXPECT_TRUE(game.log.Contains("Vibrate"));
}

// One result at the end of the clock. winStatus is what the tournament records, 1 for a win or a
// draw and -1 for a loss; playerWon is how many PlayerWon events are expected.
struct TimeOutCase {
  const char* name;
  int playerPoints;
  int aiPoints;
  GameFinishedStatus status;
  int winStatus;
  const char* event;
  int playerWon;
};

class MatchTimeOut : public ::testing::TestWithParam<TimeOutCase> {};

TEST_P(MatchTimeOut, TheTimerEndsTheMatchOnceAndADrawCountsAsAWin) {
  const TimeOutCase& c = GetParam();
  HeadlessGame game;
  MakeOpponentPassive(game);
  GameplayManager& match = *GameplayManager::instance;
  EventCounts& counts = Watch(match);
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  // Both scores have to stay below three, or the match would end here instead of on the clock.
  for (int i = 0; i < c.playerPoints; ++i) match.Scored(true);
  for (int i = 0; i < c.aiPoints; ++i) match.Scored(false);

  float lowest = match.GetTimer();
  ASSERT_TRUE(game.RunUntil(
      [&] {
        // Sampled at every check, so a timer that dips below zero and is corrected later is still
        // caught.
        lowest = std::min(lowest, match.GetTimer());
        return match.GetGameFinished();
      },
      61));
  EXPECT_EQ(match.GetTimer(), 0.0f);
  EXPECT_GE(lowest, 0.0f);
  EXPECT_EQ(match.GetGameFinishedStatus(), c.status);
  EXPECT_EQ(GameStateManager::instance->GetCurrentTournament().GetWinStatusByIndex(0), c.winStatus);
  EXPECT_EQ(counts.playerWon, c.playerWon);

  // Nothing more happens after the end: no point, no second finish, no clock.
  match.Scored(true);
  game.RunSeconds(3);
  EXPECT_EQ(match.GetPlayerScore(), c.playerPoints);
  EXPECT_EQ(game.CountAnalyticsEvent(c.event), 1);
  // The sum is one, so the same match was not logged both as won and as lost.
  EXPECT_EQ(game.CountAnalyticsEvent("Round1_Won") + game.CountAnalyticsEvent("Round1_Lost"), 1);
  EXPECT_EQ(GameStateManager::instance->GetCurrentTournament().GetStatus(),
            TournamentStatus::QuarterFinished);
  EXPECT_EQ(counts.playerWon, c.playerWon);
  EXPECT_EQ(match.GetTimer(), 0.0f);
}

// Take Draw: 1 - 1 when the clock runs out gives the status Draw, but the tournament records 1,
// Round1_Won is logged and PlayerWon fires once, just as for a real win.
INSTANTIATE_TEST_SUITE_P(
    Results, MatchTimeOut,
    ::testing::Values(TimeOutCase{"Draw", 1, 1, GameFinishedStatus::Draw, 1, "Round1_Won", 1},
                      TimeOutCase{"NoPoints", 0, 0, GameFinishedStatus::Draw, 1, "Round1_Won", 1},
                      TimeOutCase{"Lost", 0, 2, GameFinishedStatus::Lost, -1, "Round1_Lost", 0},
                      TimeOutCase{"Won", 2, 1, GameFinishedStatus::Won, 1, "Round1_Won", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The hoop's zone reports of one complete pass: down through zones 1, 2, 3 and out of 3.
void FullPass(HoopController& hoop, bool isPlayer) {
  // The pass is reported straight to the hoop, without physics, so a test decides exactly when it
  // happens and who makes it.
  hoop.OnCharacterEntered(1, isPlayer);
  hoop.OnCharacterEntered(2, isPlayer);
  hoop.OnCharacterEntered(3, isPlayer);
  hoop.OnCharacterExit(3, isPlayer);
}

TEST(MatchFlow, PassesCountOnlyWhilePlayRuns) {
  HeadlessGame game;
  MakeOpponentPassive(game);
  GameplayManager& match = *GameplayManager::instance;
  // The test feeds the hoop and reads the match, so it covers the way from a zone report to the
  // score.
  HoopController& hoop = *game.GetScene().Find("HoopGroup")->GetComponent<HoopController>();

  FullPass(hoop, true);  // waiting for the first match
  game.RunFrames(1);
  EXPECT_EQ(match.GetPlayerScore(), 0);

  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  FullPass(hoop, true);
  FullPass(hoop, false);
  EXPECT_EQ(match.GetPlayerScore(), 1);
  EXPECT_EQ(match.GetAIScore(), 1);
  // These two passes take the player from 1 to 3 and end the match. The two after them must change
  // neither score.
  FullPass(hoop, true);
  FullPass(hoop, true);
  ASSERT_TRUE(match.GetGameFinished());
  FullPass(hoop, false);
  FullPass(hoop, true);
  EXPECT_EQ(match.GetPlayerScore(), 3);
  EXPECT_EQ(match.GetAIScore(), 1);
}

TEST(MatchFlow, PassesDuringTheCountdownDoNotCount) {
  HeadlessGame game;
  MakeOpponentPassive(game);
  GameplayManager& match = *GameplayManager::instance;
  HoopController& hoop = *game.GetScene().Find("HoopGroup")->GetComponent<HoopController>();
  rr::MatchDriver::StartMatch();
  // Two and a half seconds after the start the countdown is still running, which the assertion
  // below makes sure of.
  game.RunSeconds(2.5);
  ASSERT_FALSE(match.GetGameplayStarted());
  FullPass(hoop, true);
  EXPECT_EQ(match.GetPlayerScore(), 0);
  ASSERT_TRUE(game.RunUntil([&] { return match.GetGameplayStarted(); }, 2));
  // RunUntil stops as soon as play has started, so an exact match means the countdown took nothing
  // off the clock.
  EXPECT_EQ(match.GetTimer(), match.totalPlayingTime);
}

// A stored tournament and what it should lead to. first and second are the results of the first
// two rounds: 1 won, -1 lost, 0 not played.
struct RoundCase {
  const char* name;
  int first;
  int second;
  int round;
  bool gloves;
};

class MatchRound : public ::testing::TestWithParam<RoundCase> {};

// The round is one more than the number of results that are not zero, whether won or lost: 1 and
// -1 make two played matches, so round 3.
TEST_P(MatchRound, PlayedMatchesGiveTheRoundAndOnlyTheFinalHasGloves) {
  const RoundCase& c = GetParam();
  HeadlessGameOptions options;
  // The scene is loaded by hand, because the store has to be filled before the game reads it at
  // start-up.
  options.loadNow = false;
  HeadlessGame game(options);
  game.store.SetInt("currentTournamentWinStatuses_0", c.first);
  game.store.SetInt("currentTournamentWinStatuses_1", c.second);
  // Three different skins, so the index the match picks tells which round it took.
  game.store.SetInt("currentTournamentAISkinIndices_0", 1);
  game.store.SetInt("currentTournamentAISkinIndices_1", 7);
  game.store.SetInt("currentTournamentAISkinIndices_2", 13);
  // The stored status goes up by two for each round played, to agree with the results above: 0, 2
  // or 4.
  const int status = c.round == 1 ? 0 : c.round == 2 ? 2 : 4;
  game.store.SetInt("currentTournamentStatus", status);
  game.Load();

  GameplayManager& match = *GameplayManager::instance;
  EXPECT_EQ(match.GetRoundNumber(), c.round);
  EXPECT_EQ(match.GetCurrentAISkinIndex(), c.round == 1 ? 1 : c.round == 2 ? 7 : 13);
  EXPECT_TRUE(game.log.Contains("roundNumber : " + std::to_string(c.round)));
  engine::Node* gloves = game.GetScene().Find("HoopGroup")->Find("GloveGroup");
  ASSERT_NE(gloves, nullptr);
  EXPECT_EQ(gloves->IsActiveSelf(), c.gloves);

  // The round's result is logged under its own number.
  MakeOpponentPassive(game);
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  // Three points for the opponent reach the limit, so the round ends as a loss.
  for (int i = 0; i < 3; ++i) match.Scored(false);
  EXPECT_EQ(game.CountAnalyticsEvent("Round" + std::to_string(c.round) + "_Lost"), 1);
}

INSTANTIATE_TEST_SUITE_P(Tournament, MatchRound,
                         ::testing::Values(RoundCase{"NothingPlayed", 0, 0, 1, false},
                                           RoundCase{"OneWon", 1, 0, 2, false},
                                           RoundCase{"OneLost", -1, 0, 2, false},
                                           RoundCase{"WonThenLost", 1, -1, 3, true},
                                           RoundCase{"TwoLost", -1, -1, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tournament whose final is over cannot be played on, so loading must begin a new one: no wins,
// no results, round 1.
TEST(MatchFlow, AStoredFinishedFinalIsReplacedAtStartUp) {
  HeadlessGameOptions options;
  options.loadNow = false;
  HeadlessGame game(options);
  for (int i = 0; i < 3; ++i) game.store.SetInt("currentTournamentWinStatuses_" + std::to_string(i), 1);
  game.store.SetInt("currentTournamentNumWins", 3);
  game.store.SetInt("currentTournamentStatus", static_cast<int>(TournamentStatus::FinalFinished));
  game.Load();

  const Tournament& t = GameStateManager::instance->GetCurrentTournament();
  EXPECT_EQ(t.GetStatus(), TournamentStatus::NotStarted);
  EXPECT_EQ(t.GetNumberOfWins(), 0);
  EXPECT_EQ(t.GetWinStatusByIndex(0), 0);
  EXPECT_EQ(GameplayManager::instance->GetRoundNumber(), 1);
  // The replacement is saved as well, so the next start does not find the finished final again.
  EXPECT_EQ(game.store.GetInt("currentTournamentStatus", -1), 0);
}

TEST(MatchFlow, ResetPutsEverythingBackOffScreenWithANewHoop) {
  HeadlessGame game;
  GameplayManager& match = *GameplayManager::instance;
  // Kept only to compare addresses after the reset, never to read the old hoop through it.
  const engine::Node* firstHoop = match.GetSpawnedHoop();
  ASSERT_NE(firstHoop, nullptr);
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  // Taken once play runs, when the player has slid in to the place where it starts the match.
  const glm::vec3 inPlay = match.GetPlayerPosition();
  match.Scored(true);
  // Init is called in the middle of a match, with a point scored, so there is something to clear.
  match.Init();
  game.RunFrames(1);
  EXPECT_FALSE(match.GetGameplayStarted());
  EXPECT_EQ(match.GetPlayerScore(), 0);
  // The player waits charHoopOffsetFromScreen to the left of its place in play, ready for the next
  // slide-in.
  EXPECT_NEAR(match.GetPlayerPosition().x, inPlay.x - match.charHoopOffsetFromScreen, 1e-4);
  EXPECT_NE(match.GetSpawnedHoop(), nullptr);
  EXPECT_NE(match.GetSpawnedHoop(), firstHoop);
  // The character took a fresh skin at the reset.
  EXPECT_NE(match.GetMainPlayer()->GetPlayerSkinTransform(), nullptr);
}

TEST(MatchFlow, TheLaunchEventComesTwoSecondsAfterStartUp) {
  HeadlessGame game;
  // Checks at 1.9 and 2.1 seconds bracket the two-second delay; the second one also shows that the
  // event is sent once.
  game.RunSeconds(1.9);
  EXPECT_EQ(game.CountAnalyticsEvent("AppLaunch"), 0);
  game.RunSeconds(0.2);
  EXPECT_EQ(game.CountAnalyticsEvent("AppLaunch"), 1);
}

// Which component must have started before which: each reads the state of the one before it.
template <typename T>
int OrderIndex(engine::Scene& scene) {
  // Gives the position of the first component that is a T or derives from it, or -1 when the scene
  // has none.
  const auto& all = scene.GetComponentsInOrder();
  for (size_t i = 0; i < all.size(); ++i) {
    if (dynamic_cast<T*>(all[i])) return static_cast<int>(i);
  }
  return -1;
}

TEST(MatchFlow, ComponentsStartInTheGameOrder) {
  HeadlessGame game;
  engine::Scene& scene = game.GetScene();
  struct Pair {
    const char* before;
    int beforeIndex;
    const char* after;
    int afterIndex;
  };
  // Each row asks for one order only. Components that share no row, such as Player and
  // HoopController, may start in either order.
  const Pair pairs[] = {
      {"GameTuningValues", OrderIndex<GameTuningValues>(scene), "GameStateManager",
       OrderIndex<GameStateManager>(scene)},
      {"GameStateManager", OrderIndex<GameStateManager>(scene), "GameData", OrderIndex<GameData>(scene)},
      {"GameData", OrderIndex<GameData>(scene), "GameplayManager", OrderIndex<GameplayManager>(scene)},
      {"GameplayManager", OrderIndex<GameplayManager>(scene), "Player", OrderIndex<Player>(scene)},
      {"GameplayManager", OrderIndex<GameplayManager>(scene), "AIController",
       OrderIndex<AIController>(scene)},
      {"GameplayManager", OrderIndex<GameplayManager>(scene), "HoopController",
       OrderIndex<HoopController>(scene)},
      {"GameplayManager", OrderIndex<GameplayManager>(scene), "InputController",
       OrderIndex<InputController>(scene)},
      {"Player", OrderIndex<Player>(scene), "MenuController", OrderIndex<MenuController>(scene)},
      {"HoopController", OrderIndex<HoopController>(scene), "MenuController",
       OrderIndex<MenuController>(scene)},
  };
  for (const Pair& p : pairs) {
    // Checked first, because a missing component has the index -1 and would pass as earlier than
    // the other.
    ASSERT_GE(p.beforeIndex, 0) << p.before << " is missing";
    ASSERT_GE(p.afterIndex, 0) << p.after << " is missing";
    EXPECT_LT(p.beforeIndex, p.afterIndex) << p.before << " must start before " << p.after;
  }
  // The screens' notch flag and the characters' bounds were set before they read them.
  EXPECT_NEAR(GameplayManager::aspectRatio, 960.0f / 540.0f, 1e-5);
  EXPECT_FALSE(GameplayManager::notch);
}

// A window size with the notch flag and the width of the bounds it should give.
struct AspectCase {
  int width;
  int height;
  bool notch;
  float boundsX;
};

class MatchAspect : public ::testing::TestWithParam<AspectCase> {};

// The size goes into the options before the game is built, since the flag and the bounds are
// worked out from the screen while the scene starts.
TEST_P(MatchAspect, TheScreenSizesTheBoundsAndSetsTheNotch) {
  const AspectCase& c = GetParam();
  HeadlessGameOptions options;
  options.width = c.width;
  options.height = c.height;
  HeadlessGame game(options);
  EXPECT_EQ(GameplayManager::notch, c.notch);
  EXPECT_EQ(GameplayManager::GetNotch(), c.notch);
  EXPECT_FLOAT_EQ(game.GetScene().Find("Bounds")->GetLocalScale().x, c.boundsX);
  // The bounds are centred, so the character may go half their width to each side: 6.5 gives 3.25.
  EXPECT_FLOAT_EQ(GameplayManager::instance->GetMainPlayer()->GetMaxBounds().x, c.boundsX / 2);
}

// The ratios are 2.2, 2.0, 1.6 and 1.4. The notch begins somewhere above 2.0 and up to 2.2, and
// the wider bounds apply somewhere below 1.6, at 1.4 at the latest.
INSTANTIATE_TEST_SUITE_P(Screens, MatchAspect,
                         ::testing::Values(AspectCase{500, 1100, true, 6.5f},
                                           AspectCase{500, 1000, false, 6.5f},
                                           AspectCase{500, 800, false, 6.5f},
                                           AspectCase{500, 700, false, 9.8f}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, hence the
                           // x, as in 500x1100.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game
