// The tournament loop in the real main scene, played by time and button presses: every screen from
// tap to play to the trophy, the credits of the diamond screen, the rewarded videos' results.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/match/GameplayManager.h"
#include "game/menus/BaseMenu.h"
#include "game/menus/GameplayHUD.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameStateManager.h"
#include "game/rewards/DiamondScreen.h"
#include "game/rewards/TrophyScreen.h"
#include "game/services/AdsManager.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

using testing::HeadlessGame;
using testing::HeadlessGameOptions;
using Shown = std::vector<std::pair<MenuType, std::string>>;

// A returning player: the consent question was answered on an earlier run.
HeadlessGameOptions ReturningPlayer() {
  HeadlessGameOptions options;
  // Puts off loading the scene, so that the fixture can fill the store first.
  options.loadNow = false;
  return options;
}

// Loads the main scene with one-second matches and gives the tests helpers to play a match, open a
// screen directly and collect video results.
class TournamentLoop : public ::testing::Test {
 protected:
  TournamentLoop() : game(ReturningPlayer()) {
    // Has to be stored before Load, so that the scene finds it there when it starts.
    game.store.SetInt("FirstAdShown", 0);
    game.Load();
    // Short matches that run out of time at 0-0: a draw, which counts as a win.
    GameplayManager::instance->totalPlayingTime = MATCH_SECONDS;
    // The scene is already loaded with its own match length, so the match is initialised again
    // after the length is changed.
    GameplayManager::instance->Init();
  }

  GameStateManager& State() { return *GameStateManager::instance; }
  // One effect source stands for all of them: the tests read from it whether the sound effects are
  // switched off for a video.
  bool SoundsOn() { return AudioManager::instance->GetSoundEffectSource("Jump")->IsEnabled(); }
  // Plays one short match from the HUD to the screen after the end screen.
  void PlayMatchToTheBracket() {
    // The 10 seconds on top of the match length leave room for the countdown before play and for
    // the change of screens.
    ASSERT_TRUE(game.RunUntilOnTop(MenuType::EndScreen, MATCH_SECONDS + 10));
    ASSERT_TRUE(game.RunUntilOnTop(MenuType::TournamentScreen, 10));
  }
  // Collects the results the diamond screen's videos deliver.
  void ListenToDiamondVideos() {
    // The connection is kept in a member because a ScopedConnection disconnects when it is
    // destroyed; a local one would end with this function and no result would arrive.
    connection = AdsManager::instance->DiamondsScreenAdFinished().Connect(
        [this](bool result) { results.push_back(result); });
  }
  // Empties the menu list first, so that the requested screen does not open on top of the ones
  // already there. `arguments` is the text the screen parses, for the diamond screen
  // "previous,diamonds".
  void OpenScreen(MenuType type, const std::string& arguments) {
    MenuController::instance->ClearMenusList();
    MenuController::instance->ShowMenu(type, arguments);
  }

  // Too short for either side to score.
  static constexpr float MATCH_SECONDS = 1;
  HeadlessGame game;
  std::vector<bool> results;
  // Declared last and so destroyed first: the handler is gone before `results`, which it writes
  // to, and before the game.
  engine::ScopedConnection connection;
};

// Three draws count as three wins, so the bracket leads to the gold trophy. Each match goes HUD,
// end screen, bracket, and the continue button starts the next one. The trophy's video then opens
// the diamond screen, and its continue button leads back to the main menu.
TEST_F(TournamentLoop, AWholeTournamentByButtonPressesOpensEveryScreenInOrderAndStoresItsEnd) {
  ASSERT_TRUE(game.PressButton("TapToPlay"));
  PlayMatchToTheBracket();
  ASSERT_TRUE(game.PressButton("ContinueButton"));
  PlayMatchToTheBracket();
  ASSERT_TRUE(game.PressButton("ContinueButton"));
  PlayMatchToTheBracket();
  ASSERT_TRUE(game.PressButton("ContinueButton"));
  ASSERT_TRUE(game.IsOnTop(MenuType::TrophyScreen));
  EXPECT_EQ(State().GetTrophiesWonGold(), 1) << "three wins: gold, stored as the screen opens";
  EXPECT_EQ(State().GetNumTournamentsPlayed(), 1);
  EXPECT_EQ(game.CountAnalyticsEvent("GoldTrophyWon"), 1);

  ASSERT_TRUE(game.PressButton("LookInside"));
  EXPECT_EQ(game.ads.calls.back(), "ShowRewardedVideo OpenTrophyRewardedAd");
  EXPECT_FALSE(SoundsOn()) << "the video plays in silence";
  // The ad service reports in this order for a video watched to its end: opened, rewarded, closed.
  // The diamond screen opens some time after the close, hence the wait.
  game.ads.ReportOpened();
  game.ads.ReportRewarded("OpenTrophyRewardedAd");
  game.ads.ReportClosed();
  ASSERT_TRUE(game.RunUntilOnTop(MenuType::DiamondScreen, 5));
  EXPECT_TRUE(SoundsOn());
  // The amount is drawn at random between 15 and 20, so the arguments are read back from the
  // screen that was shown and reused in the expected list below.
  const std::string arguments = game.ShownScreens().back().second;
  int previous = -1, diamonds = -1;
  ASSERT_TRUE(DiamondScreen::ParseArguments(arguments, previous, diamonds)) << arguments;
  // A first argument of 1 marks a diamond screen reached from a trophy; 0 is the one reached after
  // a match.
  EXPECT_EQ(previous, 1);
  EXPECT_GE(diamonds, 15);
  EXPECT_LE(diamonds, 20);
  ASSERT_TRUE(game.PressButton("ContinueButton"));
  ASSERT_TRUE(game.RunUntilOnTop(MenuType::MainMenuScreen, 10));

  const Shown expected = {
      {MenuType::MainMenuScreen, ""},   {MenuType::GameplayHUD, ""},  {MenuType::EndScreen, ""},
      {MenuType::TournamentScreen, ""}, {MenuType::GameplayHUD, ""},  {MenuType::EndScreen, ""},
      {MenuType::TournamentScreen, ""}, {MenuType::GameplayHUD, ""},  {MenuType::EndScreen, ""},
      {MenuType::TournamentScreen, ""}, {MenuType::TrophyScreen, ""}, {MenuType::DiamondScreen, arguments},
      {MenuType::MainMenuScreen, ""}};
  // Compares the whole history and not just the last screen, so a screen that opened twice or in
  // between would fail here.
  EXPECT_EQ(game.ShownScreens(), expected);
  EXPECT_EQ(State().GetCurrentDiamonds(), diamonds) << "credited once";
  EXPECT_EQ(game.store.GetInt("currentDiamonds", -1), diamonds);
  // Still 1 after the way out: the tournament was counted when the trophy screen opened and is not
  // counted again.
  EXPECT_EQ(State().GetNumTournamentsPlayed(), 1);
  const Tournament& fresh = State().GetCurrentTournament();
  EXPECT_EQ(fresh.GetStatus(), TournamentStatus::NotStarted) << "every way out draws a fresh tournament";
  EXPECT_EQ(fresh.GetWinStatuses(), (Tournament::Ints{0, 0, 0}));
  EXPECT_EQ(game.store.GetInt("currentTournamentStatus", -1), 0);
}

struct DiamondCase {
  const char* name;
  const char* arguments;
  // The offer counter before the screen opens; at 4 the offer is five-fold.
  int counterBefore;
  const char* offer;  // the claim label, or empty when only continue is offered
  const char* press;
  int credited;
  MenuType next;
  // An offer moves the counter on by one, or from 4 back to 1; a screen without an offer leaves it
  // as it was.
  int counterAfter;
};

class DiamondArguments : public TournamentLoop, public ::testing::WithParamInterface<DiamondCase> {};

// The claim button is never pressed here, so the plain amount is credited in each case: "0,7"
// credits 7 even while the label offers five times as much.
TEST_P(DiamondArguments, OfferCreditAndWayOutFollowTheArguments) {
  const DiamondCase& c = GetParam();
  State().SetDiamond5xRateCurrentValue(c.counterBefore);
  OpenScreen(MenuType::DiamondScreen, c.arguments);
  ASSERT_TRUE(game.PressButton(c.press));
  ASSERT_TRUE(game.RunUntilOnTop(c.next, 10));
  EXPECT_EQ(State().GetCurrentDiamonds(), c.credited);
  EXPECT_EQ(State().GetDiamond5xRateCurrentValue(), c.counterAfter);
  if (*c.offer) {
    engine::Node* root = nullptr;
    // The next screen is on top by now, so the diamond screen is looked up by its type in the
    // controller's list and not taken from the top.
    for (BaseMenu* menu : MenuController::instance->menusList)
      if (menu->Type() == MenuType::DiamondScreen) root = &menu->GetNode();
    ASSERT_NE(root, nullptr);
    // The claim button has one text node for each factor, and the expected label tells which of
    // the two to read.
    const bool five = std::string(c.offer).find("5X") != std::string::npos;
    const auto* label =
        root->Find(five ? "ClaimButton/5xText" : "ClaimButton/2xText")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, c.offer);
  }
}

// The first case starts at 1 and ends at 2 with a two-fold offer. The second starts at 4, gets the
// five-fold offer and wraps to 1. The third comes from a trophy: it has only a continue button,
// its counter stays at 3 and it leads to the main menu instead of the bracket.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiamondArguments,
    ::testing::Values(DiamondCase{"AfterAMatchTwoFold", "0,4", 1, "CLAIM 2X\nREWARDS", "NoThanksButton", 4,
                                  MenuType::TournamentScreen, 2},
                      DiamondCase{"EveryFourthOfferFiveFold", "0,7", 4, "CLAIM 5X\nREWARDS", "NoThanksButton",
                                  7, MenuType::TournamentScreen, 1},
                      DiamondCase{"AfterATrophyContinueOnly", "1,15", 3, "", "ContinueButton", 15,
                                  MenuType::MainMenuScreen, 3}),
    [](const ::testing::TestParamInfo<DiamondCase>& info) { return std::string(info.param.name); });

TEST_F(TournamentLoop, TappingClaimTwiceAsksForOneVideoAndCreditsOnce) {
  OpenScreen(MenuType::DiamondScreen, "0,4");
  ASSERT_TRUE(game.PressButton("ClaimButton"));
  // The short time limit is deliberate: the press is expected to find no button, and waiting
  // longer would only slow the test.
  EXPECT_FALSE(game.PressButton("ClaimButton", 0.5)) << "the buttons go with the first press";
  EXPECT_EQ(game.ads.Count("ShowRewardedVideo"), 1);
  game.ads.ReportRewarded("DiamondScreenRewardedAd");
  game.ads.ReportClosed();
  ASSERT_TRUE(game.RunUntilOnTop(MenuType::TournamentScreen, 10));
  // The two-fold reward makes 4 into 8; a second credit would show as a larger number.
  EXPECT_EQ(State().GetCurrentDiamonds(), 8);
}

TEST_F(TournamentLoop, TheBackKeyAfterTheOfferThenContinueCannotCreditTwice) {
  OpenScreen(MenuType::DiamondScreen, "1,12");
  // Waits until the screen on top has a button that can be pressed, so that the back key arrives
  // when the offer is out and not during the opening.
  ASSERT_TRUE(game.RunUntil(
      [&] {
        return !MenuController::GetButtonSpots(*MenuController::instance->GetCurrentMenus().back()).empty();
      },
      5));
  game.PressKey(engine::Key::Escape);
  game.RunFrames(1);
  // The back key has already taken the way out, so the continue button must be gone; otherwise the
  // 12 diamonds could be credited a second time.
  EXPECT_FALSE(game.PressButton("ContinueButton", 0.5));
  ASSERT_TRUE(game.RunUntilOnTop(MenuType::MainMenuScreen, 10));
  EXPECT_EQ(State().GetCurrentDiamonds(), 12);
}

struct VideoCase {
  const char* name;
  bool rewarded;
  float rewardAfterClose;  // seconds after the close; negative: before it
  bool result;
};

class VideoResults : public TournamentLoop, public ::testing::WithParamInterface<VideoCase> {};

// The delay runs from the close and not from the reward. A reward reported before the close, or
// half a second after it, still turns the result into true; without one the result is false. In
// all three cases it arrives once, at the same moment.
TEST_P(VideoResults, TheResultComesOneSecondAfterTheCloseWithTheSoundsBack) {
  const VideoCase& c = GetParam();
  ListenToDiamondVideos();
  AdsManager::instance->ShowAd(engine::AdMediationService::REWARDED_VIDEO_UNIT,
                               AdPlacement::DiamondScreenRewardedAd);
  EXPECT_FALSE(SoundsOn());
  game.ads.ReportOpened();
  if (c.rewarded && c.rewardAfterClose < 0) game.ads.ReportRewarded("DiamondScreenRewardedAd");
  game.ads.ReportClosed();
  // Taken before the late reward is reported, so that the half second spent waiting for it counts
  // towards the delay.
  const double closedAt = game.GetEngine().GetTime().GetTime();
  if (c.rewarded && c.rewardAfterClose >= 0) {
    game.RunSeconds(c.rewardAfterClose);
    game.ads.ReportRewarded("DiamondScreenRewardedAd");
  }
  ASSERT_TRUE(game.RunUntil([&] { return !results.empty(); }, 3));
  // The tolerance covers the frames by which the delivery can fall behind the exact delay.
  EXPECT_NEAR(game.GetEngine().GetTime().GetTime() - closedAt, AdsManager::RESULT_DELAY, 0.05);
  EXPECT_EQ(results, (std::vector<bool>{c.result}));
  EXPECT_TRUE(SoundsOn());
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoResults,
                         ::testing::Values(VideoCase{"ClosedEarly", false, 0, false},
                                           VideoCase{"RewardedThenClosed", true, -1, true},
                                           VideoCase{"RewardHalfASecondAfterTheClose", true, 0.5f, true}),
                         [](const ::testing::TestParamInfo<VideoCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TournamentLoop, NoVideoOpensThePopupLeavesTheSoundsAndSendsNothing) {
  // With no video to show, the claim opens a popup instead. Nothing may have been started by then:
  // the sounds stay on, no video is requested, no analytics event is sent and no result is
  // delivered.
  game.ads.available = false;
  ListenToDiamondVideos();
  OpenScreen(MenuType::DiamondScreen, "0,4");
  ASSERT_TRUE(game.PressButton("ClaimButton"));
  EXPECT_TRUE(game.IsOnTop(MenuType::NoAdsAvailablePopup));
  EXPECT_TRUE(SoundsOn());
  EXPECT_EQ(game.ads.Count("ShowRewardedVideo"), 0);
  EXPECT_EQ(game.CountAnalyticsEvent("RewardedAd_DiamondDoubler"), 0);
  // The offer is still there once the popup is closed: the screen is not stuck.
  ASSERT_TRUE(game.PressButton("OKButton"));
  ASSERT_TRUE(game.IsOnTop(MenuType::DiamondScreen));
  ASSERT_TRUE(game.PressButton("NoThanksButton"));
  ASSERT_TRUE(game.RunUntilOnTop(MenuType::TournamentScreen, 10));
  // Declining after the popup credits the plain 4, once.
  EXPECT_EQ(State().GetCurrentDiamonds(), 4);
  EXPECT_TRUE(results.empty());
}

// No close follows a failed show, so the failure itself has to switch the sounds back on and let
// the screen move on. The player gets the 5 diamonds without the doubling.
TEST_F(TournamentLoop, AShowFailureBringsTheSoundsBackAndTheScreenGoesOnWithThePlainAmount) {
  OpenScreen(MenuType::DiamondScreen, "0,5");
  ASSERT_TRUE(game.PressButton("ClaimButton"));
  EXPECT_FALSE(SoundsOn());
  game.ads.ReportShowFailed("no fill");
  EXPECT_TRUE(SoundsOn());
  ASSERT_TRUE(game.RunUntilOnTop(MenuType::TournamentScreen, 10));
  EXPECT_EQ(State().GetCurrentDiamonds(), 5);
}

TEST_F(TournamentLoop, TheTimerShowsWholeSecondsLeftAndTurnsRedAtNine) {
  struct Row {
    float timeLeft;
    int seconds;
  };
  // Seconds are rounded up: 9.2 shows 10, exactly 9.0 shows 9, and 0 appears only when no time is
  // left.
  for (const Row& row : {Row{9.2f, 10}, Row{9.0f, 9}, Row{8.1f, 9}, Row{0.0f, 0}, Row{59.99f, 60}})
    EXPECT_EQ(GameplayHUD::TimerSeconds(row.timeLeft), row.seconds) << row.timeLeft;

  // Long enough to pass through 10 and 9, and short enough to get there within the limits below.
  GameplayManager::instance->totalPlayingTime = 12;
  GameplayManager::instance->Init();
  ASSERT_TRUE(game.PressButton("TapToPlay"));
  engine::TextMesh* timer =
      game.GetScene().Find("GameplayHUD")->Find("TopBar/Timer")->GetComponent<engine::TextMesh>();
  ASSERT_TRUE(game.RunUntil([&] { return timer->text == "10"; }, 10));
  // Still white at 10; the red comes with the same step that changes the text to 9.
  EXPECT_EQ(timer->color, glm::vec4(1, 1, 1, 1));
  ASSERT_TRUE(game.RunUntil([&] { return timer->text == "9"; }, 2));
  EXPECT_EQ(timer->color, glm::vec4(1, 0, 0, 1));
}

TEST_F(TournamentLoop, BackDuringTheCountdownDoesNothingAndDuringPlayPausesAndAsksToQuit) {
  GameplayManager::instance->totalPlayingTime = 30;
  GameplayManager::instance->Init();
  ASSERT_TRUE(game.PressButton("TapToPlay"));
  // One second in, the countdown is still running, so the back key must neither pause nor open a
  // popup.
  game.RunSeconds(1);
  game.PressKey(engine::Key::Escape);
  game.RunFrames(2);
  EXPECT_FALSE(GameplayManager::instance->GetGamePaused());
  EXPECT_TRUE(game.IsOnTop(MenuType::GameplayHUD));
  // From here on the same key has a different effect, so the test waits for play itself to begin
  // and not for a fixed time.
  ASSERT_TRUE(game.RunUntil([] { return GameplayManager::instance->GetGameplayStarted(); }, 5));
  game.PressKey(engine::Key::Escape);
  game.RunFrames(2);
  EXPECT_TRUE(GameplayManager::instance->GetGamePaused());
  EXPECT_TRUE(game.IsOnTop(MenuType::QuitTournamentScreen));
  // Back again is the popup's: it resumes the match and closes, and the HUD does not reopen it.
  game.RunSeconds(1);
  game.PressKey(engine::Key::Escape);
  game.RunFrames(2);
  EXPECT_FALSE(GameplayManager::instance->GetGamePaused());
  EXPECT_TRUE(game.IsOnTop(MenuType::GameplayHUD));
}

}  // namespace
}  // namespace game
