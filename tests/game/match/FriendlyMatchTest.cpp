// Scene tests of the friendly match for two on one device, on the real main scene: two bots play a
// whole match through the screens and the store ends as it began; each player has a half of the
// screen, a pair of keys and a controller; the end screen names the winner and offers a rematch or the
// main menu; leaving it mid-match keeps the tournament.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/MatchDriver.h"
#include "app/MatchSession.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/match/DiamondSpawner.h"
#include "game/match/GameplayManager.h"
#include "game/menus/EndScreen.h"
#include "game/menus/GameplayHUD.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameStateManager.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

using testing::HeadlessGame;
using testing::HeadlessGameOptions;

// Plays friendly matches on the real main scene and checks who jumped, which screens showed and
// what the store holds afterwards. Jumps are recorded from the match's signal as two flags;
// isPlayer is true for the first player and false for the second, whose score is the one
// GetAIScore returns. Tests about storage seed the store, load the game, take a snapshot and
// compare the whole store with it at the end. Most tests act only after
// StartFriendlyAndWaitForPlay has returned, because play begins after a countdown.
struct Jump {
  bool isPlayer;
  bool isRight;
  bool operator==(const Jump&) const = default;
};

// The test library finds this by argument type, so a failed comparison of jump lists reads "first
// right" instead of raw bytes.
void PrintTo(const Jump& jump, std::ostream* out) {
  *out << (jump.isPlayer ? "first" : "second") << (jump.isRight ? " right" : " left");
}

// A returning player halfway through a tournament, with diamonds and a name of their own.
void SeedReturningPlayer(engine::MemoryStore& store) {
  store.SetInt("FirstAdShown", 0);
  store.SetInt("LaunchNumber", 7);
  store.SetInt("currentDiamonds", 120);
  // The name holds multi-byte UTF-8 characters. The rematch test expects the same bytes in the end
  // screen's title, so they must come through storage and display unchanged.
  store.SetString("playerName", "Zo\xC3\xAB \xF0\x9F\x8F\x80");
  // A semi-final under way with one win stored is what the rematch test relies on later: it
  // expects round number 2 and the opponent at index 1.
  store.SetInt("currentTournamentStatus", static_cast<int>(TournamentStatus::SemiStarted));
  store.SetInt("currentTournamentWinStatuses_0", 1);
  store.SetInt("currentTournamentNumWins", 1);
}

// Leaves the main scene unloaded, so that a test can fill the store or install a session first and
// then call Load itself.
HeadlessGameOptions NotLoaded() {
  HeadlessGameOptions options;
  options.loadNow = false;
  return options;
}

// Searches below the HUD's own node, so the path is relative to it. The result is null when no HUD
// is in the menu list; the hint tests use it without a check, so their paths must exist.
engine::Node* HudNode(const char* path) {
  for (BaseMenu* menu : MenuController::instance->menusList) {
    if (menu->Type() == MenuType::GameplayHUD) return menu->GetNode().Find(path);
  }
  return nullptr;
}

// Picks the screen by its class rather than its menu type, which gives access to its own fields.
// The result is null if no such screen is listed.
EndScreen* FindEndScreen() {
  for (BaseMenu* menu : MenuController::instance->menusList) {
    if (auto* end = dynamic_cast<EndScreen*>(menu)) return end;
  }
  return nullptr;
}

// Starts through the match driver and runs frames until play has begun, for at most 10 s. The
// callers assert the result, because input given during the countdown would not test play.
bool StartFriendlyAndWaitForPlay(HeadlessGame& game) {
  rr::MatchDriver::StartFriendlyMatch();
  return game.RunUntil([] { return GameplayManager::instance->GetGameplayStarted(); }, 10);
}

TEST(FriendlyMatch, TwoBotsPlayAWholeMatchThroughTheScreensAndTheStoreEndsAsItBegan) {
  rr::MatchToolsOptions tools;
  tools.autoplay = true;
  tools.autoplayBoth = true;
  tools.twoPlayers = true;
  tools.seed = 7;
  rr::MatchSession session(tools);
  std::string error;
  ASSERT_TRUE(session.Open(error)) << error;
  HeadlessGame game(NotLoaded());
  SeedReturningPlayer(game.store);
  // The session is opened before this and the game is loaded after it. Installing hands the
  // session the main scene's name and builder, so it has to come before the load that builds that
  // scene.
  session.Install(game.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
  game.Load();
  // What the start-up itself wrote is the baseline: a returning player's store holds it already.
  const auto before = game.store.AllEntries();

  GameplayManager& match = *GameplayManager::instance;
  std::vector<Jump> jumps;
  match.JumpRequested().Subscribe([&](bool isPlayer, bool isRight) { jumps.push_back({isPlayer, isRight}); });
  int spawned = 0;
  game.GetScene()
      .Find("Managers")
      ->GetComponent<DiamondSpawner>()
      ->DiamondSpawned()
      .Subscribe([&](glm::vec3) { ++spawned; });
  int finishes = 0;
  int firstScore = 0, secondScore = 0;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        // The condition is tested again and again while the game runs. The counter acts as a
        // latch, so the scores are taken once, at the first test after the finish, and not after
        // the return to the main menu.
        if (match.GetGameFinished() && finishes == 0) {
          ++finishes;
          firstScore = match.GetPlayerScore();
          secondScore = match.GetAIScore();
        }
        return session.IsDone();
      },
      120));

  EXPECT_EQ(finishes, 1);
  // With this seed the match is decided by points, so one side stands at exactly 3. A win on time,
  // such as 2 - 1, would fail here.
  EXPECT_TRUE(firstScore == 3 || secondScore == 3) << firstScore << " - " << secondScore;
  const auto byPlayer = [&](bool isPlayer) {
    return std::count_if(jumps.begin(), jumps.end(), [&](const Jump& j) { return j.isPlayer == isPlayer; });
  };
  // More than five jumps on each side show that both bots really played, and that the score did
  // not come from one of them alone.
  EXPECT_GT(byPlayer(true), 5);
  EXPECT_GT(byPlayer(false), 5);
  EXPECT_EQ(spawned, 0) << "a friendly match spawns no diamonds";
  const std::vector<std::pair<MenuType, std::string>> expectedScreens = {{MenuType::MainMenuScreen, ""},
                                                                         {MenuType::GameplayHUD, ""},
                                                                         {MenuType::EndScreen, ""},
                                                                         {MenuType::MainMenuScreen, ""}};
  // The complete list is compared in order, so a tournament screen slipping in between the end
  // screen and the main menu would fail the test.
  EXPECT_EQ(game.ShownScreens(), expectedScreens);
  EXPECT_FALSE(match.GetFriendlyMatch());
  for (const std::string& event : game.AnalyticsEvents()) EXPECT_EQ(event.find("Round"), std::string::npos);
  EXPECT_EQ(game.store.AllEntries(), before);
}

// One frame of input in a friendly match; the screen is 540 x 960, y from the bottom.
struct TwoPlayerCase {
  const char* name;
  // Called once, after play has begun; the test then runs three frames.
  std::function<void(engine::Input&)> give;
  // Compared as an ordered list: the first player's jump stands before the second's when both come
  // in one frame.
  std::vector<Jump> expected;
};

void PrintTo(const TwoPlayerCase& c, std::ostream* out) { *out << c.name; }

class TwoPlayerInput : public ::testing::TestWithParam<TwoPlayerCase> {};

// The flags are isPlayer, then isRight. Right means the screen's right for both players, also for
// the one at the top.
const Jump FIRST_LEFT{true, false};
const Jump FIRST_RIGHT{true, true};
const Jump SECOND_LEFT{false, false};
const Jump SECOND_RIGHT{false, true};

TEST_P(TwoPlayerInput, EachPlayerHasAHalfAPairOfKeysAndAController) {
  HeadlessGame game;
  std::vector<Jump> jumps;
  // Subscribed before the match starts, so a stray jump during the countdown would end up in the
  // list too and break the comparison.
  GameplayManager::instance->JumpRequested().Subscribe([&](bool isPlayer, bool isRight) {
    jumps.push_back({isPlayer, isRight});
  });
  ASSERT_TRUE(StartFriendlyAndWaitForPlay(game));
  GetParam().give(game.GetEngine().GetInput());
  // One frame would be enough to take the input. The further ones would reveal a tap or key that
  // is counted again in a later frame.
  game.RunFrames(3);
  EXPECT_EQ(jumps, GetParam().expected);
}

// Controllers are numbered from 0. A key press injected without a number is the keyboard's, which
// matters for the sides: Left on the keyboard is the second player's, but Left on controller 0 is
// the first player's. Controller 2 belongs to neither.
constexpr int PAD_1 = 0;
constexpr int PAD_2 = 1;

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoPlayerInput,
    ::testing::Values(TwoPlayerCase{"BottomLeftQuarter",
                                    [](engine::Input& in) {
                                      // The middle of the bottom left quarter: 540 / 4 = 135 and
                                      // 960 / 4 = 240. The other quarters use 405 and 720 in the
                                      // same way.
                                      in.InjectTap({135, 240});
                                    },
                                    {FIRST_LEFT}},
                      TwoPlayerCase{"BottomRightQuarter",
                                    [](engine::Input& in) {
                                      in.InjectTap({405, 240});
                                    },
                                    {FIRST_RIGHT}},
                      // Seen from the far seat the halves swap names: the screen's right is that player's
                      // left, and the character goes that way, toward the screen's right.
                      TwoPlayerCase{"TopScreenLeft",
                                    [](engine::Input& in) {
                                      in.InjectTap({135, 720});
                                    },
                                    {SECOND_LEFT}},
                      TwoPlayerCase{"TopScreenRight",
                                    [](engine::Input& in) {
                                      in.InjectTap({405, 720});
                                    },
                                    {SECOND_RIGHT}},
                      TwoPlayerCase{"TheMiddleRowIsTheTopHalfs",
                                    [](engine::Input& in) {
                                      // 960 / 2 = 480 is the border itself and counts as the top
                                      // half, so the second player jumps. Half a unit lower, at
                                      // 479.5 in the next case, the same tap is the first
                                      // player's.
                                      in.InjectTap({405, 480});
                                    },
                                    {SECOND_RIGHT}},
                      TwoPlayerCase{"JustUnderTheMiddleRow",
                                    [](engine::Input& in) {
                                      in.InjectTap({405, 479.5f});
                                    },
                                    {FIRST_RIGHT}},
                      TwoPlayerCase{"BothTapInOneFrame",
                                    [](engine::Input& in) {
                                      // The second player's tap is given first, yet the first
                                      // player's jump is expected first. The order of the jumps
                                      // follows the players, not the arrival of the taps.
                                      in.InjectTap({405, 720});
                                      in.InjectTap({135, 240});
                                    },
                                    {FIRST_LEFT, SECOND_RIGHT}},
                      TwoPlayerCase{"TwoTapsInOneHalfAreOneJump",
                                    [](engine::Input& in) {
                                      // The earlier tap decides the side: 135 is left, and the
                                      // later tap at 405 would have been right but adds nothing.
                                      in.InjectTap({135, 240});
                                      in.InjectTap({405, 100});
                                    },
                                    {FIRST_LEFT}},
                      TwoPlayerCase{"KeysAAndD",
                                    [](engine::Input& in) {
                                      // One key from each pair in the same frame: D is the first
                                      // player's right and the left arrow the second player's
                                      // left. Neither blocks the other.
                                      in.InjectKeyPress(engine::Key::D);
                                      in.InjectKeyPress(engine::Key::Left);
                                    },
                                    {FIRST_RIGHT, SECOND_LEFT}},
                      TwoPlayerCase{"ArrowsAreTheSecondPlayers",
                                    [](engine::Input& in) { in.InjectKeyPress(engine::Key::Right); },
                                    {SECOND_RIGHT}},
                      TwoPlayerCase{"ALeftKeyTurnsItsPlayersTap",
                                    [](engine::Input& in) {
                                      // A tap at 405 alone would send the second player right, but
                                      // their left arrow in the same frame makes it one jump to
                                      // the left. The first player's tap at 405 stays a right
                                      // jump, so a key affects its own player only.
                                      in.InjectTap({405, 720});
                                      in.InjectKeyPress(engine::Key::Left);
                                      in.InjectTap({405, 240});
                                    },
                                    {FIRST_RIGHT, SECOND_LEFT}},
                      TwoPlayerCase{"FirstController",
                                    [](engine::Input& in) { in.InjectKeyPress(engine::Key::Right, PAD_1); },
                                    {FIRST_RIGHT}},
                      TwoPlayerCase{"SecondController",
                                    [](engine::Input& in) { in.InjectKeyPress(engine::Key::Left, PAD_2); },
                                    {SECOND_LEFT}},
                      TwoPlayerCase{"AThirdControllerPlaysNoSide",
                                    [](engine::Input& in) { in.InjectKeyPress(engine::Key::Left, 2); },
                                    {}},
                      TwoPlayerCase{"BothControllersAtOnce",
                                    [](engine::Input& in) {
                                      // The same key on two controllers in one frame gives two
                                      // jumps, one for each player, because the controller's
                                      // number decides whose it is.
                                      in.InjectKeyPress(engine::Key::Left, PAD_1);
                                      in.InjectKeyPress(engine::Key::Left, PAD_2);
                                    },
                                    {FIRST_LEFT, SECOND_LEFT}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FriendlyMatch, NoOneElsePlaysTheSecondSideAndBothJumpsAreHeard) {
  HeadlessGame game;
  std::vector<Jump> jumps;
  GameplayManager::instance->JumpRequested().Subscribe([&](bool isPlayer, bool isRight) {
    jumps.push_back({isPlayer, isRight});
  });
  ASSERT_TRUE(StartFriendlyAndWaitForPlay(game));
  // Five seconds of play without any input. Whatever turns up in the list could only have come
  // from the computer.
  game.RunSeconds(5);
  EXPECT_TRUE(jumps.empty()) << "the computer left the second player's character alone";
  engine::AudioSource* sound = AudioManager::instance->GetSoundEffectSource("Jump");
  ASSERT_NE(sound, nullptr);
  // Silences the source first, so that a sound playing afterwards must come from the jump below.
  sound->Stop();
  // The right arrow belongs to the second player, so the sound that is checked is for their jump.
  game.PressKey(engine::Key::Right);
  game.RunFrames(1);
  EXPECT_TRUE(sound->IsPlaying());
}

// A final score, first player's points before the second's, with the two texts the end screen
// should make of it.
struct EndCase {
  const char* name;
  int first;
  int second;
  const char* title;
  const char* line;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class FriendlyEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(FriendlyEnd, TheTitleNamesTheWinnerAndTheLineGivesTheScore) {
  // The test stores no name for the first player, so the title says "Player 1". With a name in the
  // store the title shows that name, as the rematch test checks.
  HeadlessGame game;
  const EndCase& c = GetParam();
  EXPECT_EQ(EndScreen::FriendlyTitle(c.first, c.second), c.title);
  EXPECT_EQ(EndScreen::FriendlyLine(c.first, c.second), c.line);
}

// The winner's points come first in the line whoever won: 0 and 3 give "WINS 3 - 0". Equal scores
// take wording of their own, with no winner named.
INSTANTIATE_TEST_SUITE_P(Cases, FriendlyEnd,
                         ::testing::Values(EndCase{"FirstWins", 3, 1, "Player 1", "WINS 3 - 1"},
                                           EndCase{"SecondWins", 0, 3, "Player 2", "WINS 3 - 0"},
                                           EndCase{"SecondWinsOnTime", 1, 2, "Player 2", "WINS 2 - 1"},
                                           EndCase{"Draw", 2, 2, "DRAW!", "2 - 2 AT THE BUZZER"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FriendlyMatch, TheEndScreenWaitsForARematchOrTheMainMenuAndNothingIsStored) {
  HeadlessGame game(NotLoaded());
  SeedReturningPlayer(game.store);
  game.Load();
  const auto before = game.store.AllEntries();
  GameplayManager& match = *GameplayManager::instance;
  ASSERT_TRUE(StartFriendlyAndWaitForPlay(game));
  // Points are given to the second side directly. The third one ends the match within the call, so
  // the end screen is on top although no frame has run since.
  for (int i = 0; i < 3; ++i) match.Scored(false);
  ASSERT_TRUE(game.IsOnTop(MenuType::EndScreen));
  EndScreen& end = *FindEndScreen();
  EXPECT_EQ(end.friendlyTitle->text, "Player 2");
  EXPECT_EQ(end.friendlyLine->text, "WINS 3 - 0");
  EXPECT_EQ(end.friendlyRibbon->color, end.secondWinColours.top) << "the ribbon is in the winner's colour";
  EXPECT_FALSE(end.winGroup->IsActiveSelf());
  EXPECT_FALSE(end.lostGroup->IsActiveSelf());
  // The last taps of play cannot press a button: they show a moment later.
  EXPECT_FALSE(end.friendlyButtons->IsActiveInHierarchy());
  // Runs past both of the end screen's waits and 2 s more, long enough for a follow-up screen
  // timed by them to have appeared.
  game.RunSeconds(EndScreen::FIRST_WAIT + EndScreen::SECOND_WAIT + 2);
  EXPECT_TRUE(game.IsOnTop(MenuType::EndScreen)) << "no tournament screen follows a friendly match";
  EXPECT_TRUE(end.friendlyButtons->IsActiveInHierarchy());

  ASSERT_TRUE(game.PressButton("RematchButton"));
  EXPECT_TRUE(game.IsOnTop(MenuType::GameplayHUD));
  EXPECT_TRUE(match.GetFriendlyMatch());
  // The second side had 3 points a moment ago, so 0 shows that the rematch began with a fresh
  // score.
  EXPECT_EQ(match.GetAIScore(), 0);
  ASSERT_TRUE(game.RunUntil([&] { return match.GetGameplayStarted(); }, 10));
  for (int i = 0; i < 3; ++i) match.Scored(true);
  // The first player's own name.
  EXPECT_EQ(end.friendlyTitle->text, "Zo\xC3\xAB \xF0\x9F\x8F\x80");

  ASSERT_TRUE(game.PressButton("MainMenuButton"));
  EXPECT_TRUE(game.IsOnTop(MenuType::MainMenuScreen));
  EXPECT_FALSE(match.GetFriendlyMatch());
  // The tournament's semi-final is what the arena waits for again.
  EXPECT_EQ(match.GetRoundNumber(), 2);
  // The opponents are indexed from 0 and the rounds from 1, so round 2 goes with index 1. Both
  // must come back from the tournament after the friendly match had its own values.
  EXPECT_EQ(match.GetCurrentAISkinIndex(),
            GameStateManager::instance->GetCurrentTournament().GetAISkinIndex(1));
  // Two friendly matches have been played to the end since the snapshot, one lost and one won by
  // the first player, and no entry may differ.
  EXPECT_EQ(game.store.AllEntries(), before);
  EXPECT_EQ(game.CountAnalyticsEvent("Round1_Won") + game.CountAnalyticsEvent("Round1_Lost"), 0);
}

TEST(FriendlyMatch, LeavingMidMatchKeepsTheTournament) {
  HeadlessGame game(NotLoaded());
  SeedReturningPlayer(game.store);
  game.Load();
  const auto before = game.store.AllEntries();
  ASSERT_TRUE(StartFriendlyAndWaitForPlay(game));
  game.PressKey(engine::Key::Escape);
  // The quit screen need not be up in the frame of the key press, so the test gives it up to 2 s.
  ASSERT_TRUE(game.RunUntil([&] { return game.IsOnTop(MenuType::QuitTournamentScreen); }, 2));
  EXPECT_TRUE(GameplayManager::instance->GetGamePaused());
  const engine::Node* title = nullptr;
  for (BaseMenu* menu : MenuController::instance->menusList) {
    if (menu->Type() == MenuType::QuitTournamentScreen) title = menu->GetNode().Find("Panel/Ribbon/Title");
  }
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<engine::Text>()->text, "LEAVE MATCH?");
  // While paused neither player's input counts.
  int jumps = 0;
  GameplayManager::instance->JumpRequested().Subscribe([&](bool, bool) { ++jumps; });
  // The left arrow is the second player's and D the first player's, so one key of each is tried
  // against the pause.
  game.PressKey(engine::Key::Left);
  game.PressKey(engine::Key::D);
  game.RunFrames(2);
  EXPECT_EQ(jumps, 0);

  // Confirms leaving. The match is dropped unfinished, and the store must still equal the snapshot
  // taken before it began.
  ASSERT_TRUE(game.PressButton("OKButton"));
  EXPECT_TRUE(game.IsOnTop(MenuType::MainMenuScreen));
  EXPECT_FALSE(GameplayManager::instance->GetFriendlyMatch());
  EXPECT_EQ(game.store.AllEntries(), before);
}

// One start of a match, friendly or tournament, with the hints expected for each side of the
// screen.
struct HudCase {
  const char* name;
  bool friendly;
  /// The stored finals count: three or more hide the hint of a tournament match.
  int finalsPlayed;
  bool firstHint;
  bool secondHint;
};

void PrintTo(const HudCase& c, std::ostream* out) { *out << c.name; }

class HudHints : public ::testing::TestWithParam<HudCase> {};

TEST_P(HudHints, TheSecondPlayersHintShowsInAFriendlyMatchOnly) {
  const HudCase& c = GetParam();
  HeadlessGame game(NotLoaded());
  // Set before the load, so the count is already in the store when the game starts up.
  game.store.SetInt("TapLeftRightNumber", c.finalsPlayed);
  game.Load();
  if (c.friendly) {
    ASSERT_TRUE(StartFriendlyAndWaitForPlay(game));
  } else {
    ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  }
  // The hints come once "GO !!!" has gone.
  game.RunSeconds(1.2);
  EXPECT_EQ(HudNode("Tutorial")->IsActiveSelf(), c.firstHint);
  EXPECT_EQ(HudNode("SecondPlayerTutorial")->IsActiveSelf(), c.secondHint);
  const auto name = [](const char* path) { return HudNode(path)->GetComponent<engine::TextMesh>()->text; };
  // The same badge names the first player differently by kind of match, since "Me" would be
  // unclear to two people sharing one screen.
  EXPECT_EQ(name("TopBar/PlayerBadge/NamePlate/Name"), c.friendly ? "Player 1" : "Me");
  if (c.friendly) {
    EXPECT_EQ(name("TopBar/AIBadge/NamePlate/Name"), "Player 2");
  }
}

// Three finals hide the hint in a tournament match, but both hints still show in a friendly one.
// The second player's hint depends on the kind of match alone.
INSTANTIATE_TEST_SUITE_P(Cases, HudHints,
                         ::testing::Values(HudCase{"TournamentNewPlayer", false, 0, true, false},
                                           HudCase{"TournamentOldHand", false, 3, false, false},
                                           HudCase{"FriendlyNewPlayer", true, 0, true, true},
                                           HudCase{"FriendlyOldHand", true, 3, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FriendlyMatch, ATournamentsMatchStartedFromOneIsATournamentsMatch) {
  HeadlessGame game;
  ASSERT_TRUE(StartFriendlyAndWaitForPlay(game));
  // Only a developer's screen opening gets there: the tournament screen over a friendly match.
  MenuController::instance->ShowMenu(MenuType::TournamentScreen, "");
  // Continuing from the tournament screen has to undo the friendly state: the flag is cleared, the
  // opponent becomes the quarter-final's at index 0, and the tournament counts as started.
  ASSERT_TRUE(game.PressButton("ContinueButton"));
  GameplayManager& match = *GameplayManager::instance;
  EXPECT_FALSE(match.GetFriendlyMatch());
  EXPECT_EQ(match.GetCurrentAISkinIndex(),
            GameStateManager::instance->GetCurrentTournament().GetAISkinIndex(0));
  EXPECT_EQ(GameStateManager::instance->GetCurrentTournament().GetStatus(), TournamentStatus::QuarterStarted);
}

TEST(FriendlyMatch, TheMainMenusButtonStartsOne) {
  HeadlessGame game(NotLoaded());
  game.store.SetInt("FirstAdShown", 0);
  game.Load();
  ASSERT_TRUE(game.PressButton("FriendlyButton"));
  EXPECT_TRUE(game.IsOnTop(MenuType::GameplayHUD));
  EXPECT_TRUE(GameplayManager::instance->GetFriendlyMatch());
  // A friendly match leaves the tournament where it was. A tournament match started from the same
  // state would have moved it to QuarterStarted.
  EXPECT_EQ(GameStateManager::instance->GetCurrentTournament().GetStatus(), TournamentStatus::NotStarted);
}

}  // namespace
}  // namespace game
