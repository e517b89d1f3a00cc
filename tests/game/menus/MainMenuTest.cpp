// The main menu on the real main scene, played by taps and keys: who opens which screen with the stack
// as it should be, the consent question once per installation, the rating prompt every fifth counted
// launch, the red dot, the back key and the customization tutorial's hand.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "game/match/GameplayManager.h"
#include "game/menus/HandAnimator.h"
#include "game/menus/MainMenu.h"
#include "game/progression/GameStateManager.h"
#include "tests/game/menus/MenuGame.h"

namespace game::testing {
namespace {

using enum MenuType;

// Searches the whole history of openings, so a popup that has opened and closed again still
// counts. The stack cannot answer that, as it holds only what is open now.
bool HasShown(const MenuGame& g, MenuType type) {
  for (const auto& [t, args] : g.shown) {
    if (t == type) return true;
  }
  return false;
}

// One way of reaching a screen. The seed runs before the scene loads and play drives the game from
// there. The last screen opened is kept apart from the stack because the two differ once a popup
// closes: after agreeing to ads from the settings, the consent screen was opened last, yet the
// stack ends at the settings.
struct OpeningCase {
  const char* name;
  std::function<void(engine::MemoryStore&)> seed;
  std::function<void(MenuGame&)> play;
  MenuType opened;
  /// The stack afterwards; the match HUD, where this build has one, is expected on top of a started match.
  std::vector<MenuType> stack;
};

class WhoOpensWhichScreen : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(WhoOpensWhichScreen, TheCallerOpensItsScreenAndTheStackIsAsItShouldBe) {
  const OpeningCase& c = GetParam();
  MenuGame g(c.seed);
  // A failed ASSERT inside play returns only from that function, so the checks below still run and
  // report the state it stopped in.
  c.play(g);
  // A build without the match HUD starts the match with the stack cleared and nothing opened.
  const bool hud = g.Screen(GameplayHUD) != nullptr;
  // A copy, because the parameter is const and shared. Without the HUD the expected {GameplayHUD}
  // of TapToPlay shrinks to an empty stack.
  std::vector<MenuType> stack = c.stack;
  if (!hud) std::erase(stack, GameplayHUD);
  // Calling back() on an empty vector is undefined, so the test stops here when nothing was
  // opened.
  ASSERT_FALSE(g.shown.empty());
  // Starting a match without a HUD opens nothing, which leaves the start-up opening of the main
  // menu as the last one recorded. PlayOn expects the quit popup here in both kinds of build, and
  // only its stack changes.
  EXPECT_EQ(g.shown.back().first, c.opened == GameplayHUD && !hud ? MainMenuScreen : c.opened);
  EXPECT_EQ(g.shown.back().second, "");
  EXPECT_EQ(g.Stack(), stack);
}

// GoogleTest finds this through the namespace of its argument, so it has to stay beside the type.
// Failures then show the case's name instead of raw bytes.
void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.name; }

// The fixture has already run one frame. A tenth of a second more stays short of the half second
// after which the consent question would open.
void Nothing(MenuGame& g) { g.game.RunSeconds(0.1); }

// An ASSERT here leaves this helper but not its caller, so a caller goes on even if the match
// never started. The start is awaited for up to ten seconds instead of being expected right after
// the tap.
void StartMatch(MenuGame& g) {
  ASSERT_TRUE(g.Tap(MainMenuScreen, "TapToPlay"));
  ASSERT_TRUE(g.game.RunUntil([] { return GameplayManager::instance->GetGameplayStarted(); }, 10));
}

// What the match HUD's back key does, so the popup can be played without the HUD.
void AskToLeaveTheTournament(MenuGame& g) {
  // The match has to be running before it is paused. The pause also gives PlayOn something to
  // prove: without it, the check that the game is no longer paused would pass even if Cancel did
  // nothing.
  StartMatch(g);
  GameplayManager::instance->PauseGame(true);
  g.Menus().ShowMenu(QuitTournamentScreen, "");
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters and digits. FirstRunConsent passes an empty seed, which leaves FirstAdShown
// unset and so lets the question appear.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, WhoOpensWhichScreen,
    ::testing::Values(OpeningCase{"StartUp", MenuGame::Returning, Nothing, MainMenuScreen, {MainMenuScreen}},
                      OpeningCase{"FirstRunConsent",
                                  {},
                                  [](MenuGame& g) { ASSERT_TRUE(g.WaitReady(PersonalizedAdScreen)); },
                                  PersonalizedAdScreen,
                                  {MainMenuScreen, PersonalizedAdScreen}},
                      OpeningCase{"NameButton",
                                  MenuGame::Returning,
                                  [](MenuGame& g) { ASSERT_TRUE(g.Tap(MainMenuScreen, "NameButton")); },
                                  NameScreen,
                                  {MainMenuScreen, NameScreen}},
                      OpeningCase{"SettingsButton",
                                  MenuGame::Returning,
                                  [](MenuGame& g) { ASSERT_TRUE(g.Tap(MainMenuScreen, "SettingsButton")); },
                                  SettingsScreen,
                                  {MainMenuScreen, SettingsScreen}},
                      OpeningCase{"BackKeyAsksToQuit",
                                  MenuGame::Returning,
                                  [](MenuGame& g) {
                                    // PressKey does not wait for a screen as Tap does, so the menu
                                    // has to settle first.
                                    ASSERT_TRUE(g.WaitReady(MainMenuScreen));
                                    g.PressKey(engine::Key::Escape);
                                  },
                                  QuitScreen,
                                  {MainMenuScreen, QuitScreen}},
                      OpeningCase{"AdsPrivacyOverSettings",
                                  MenuGame::Returning,
                                  [](MenuGame& g) {
                                    // Each Tap waits for its own screen to settle, so the second
                                    // one cannot land while the settings are still sliding in.
                                    ASSERT_TRUE(g.Tap(MainMenuScreen, "SettingsButton"));
                                    ASSERT_TRUE(g.Tap(SettingsScreen, "AdsPrivacyButton"));
                                  },
                                  PersonalizedAdScreen,
                                  {MainMenuScreen, SettingsScreen, PersonalizedAdScreen}},
                      OpeningCase{"AgreeingReturnsToSettings",
                                  MenuGame::Returning,
                                  [](MenuGame& g) {
                                    ASSERT_TRUE(g.Tap(MainMenuScreen, "SettingsButton"));
                                    ASSERT_TRUE(g.Tap(SettingsScreen, "AdsPrivacyButton"));
                                    // Closing the popup uncovers the settings without opening them
                                    // again. That is why the consent screen stays the last one
                                    // opened.
                                    ASSERT_TRUE(g.Tap(PersonalizedAdScreen, "AgreeButton"));
                                  },
                                  PersonalizedAdScreen,
                                  {MainMenuScreen, SettingsScreen}},
                      OpeningCase{"RatingOnAFifthLaunch",
                                  [](engine::MemoryStore& s) {
                                    // The consent question must count as asked, or it would take
                                    // the place of the rating prompt. The stored number is the one
                                    // this launch is judged by, before the launch adds its own
                                    // count.
                                    MenuGame::Returning(s);
                                    s.SetInt("LaunchNumber", 5);
                                  },
                                  [](MenuGame& g) { ASSERT_TRUE(g.WaitReady(RatePopupScreen)); },
                                  RatePopupScreen,
                                  {MainMenuScreen, RatePopupScreen}},
                      OpeningCase{"TapToPlay", MenuGame::Returning, StartMatch, GameplayHUD, {GameplayHUD}},
                      OpeningCase{"LeaveTheTournament",
                                  MenuGame::Returning,
                                  [](MenuGame& g) {
                                    // Starting the match emptied the stack, so OK cannot merely
                                    // uncover the main menu. It has to be opened anew, and this
                                    // makes it the last screen shown.
                                    AskToLeaveTheTournament(g);
                                    ASSERT_TRUE(g.Tap(QuitTournamentScreen, "OKButton"));
                                  },
                                  MainMenuScreen,
                                  {MainMenuScreen}},
                      OpeningCase{"PlayOn",
                                  MenuGame::Returning,
                                  [](MenuGame& g) {
                                    AskToLeaveTheTournament(g);
                                    ASSERT_TRUE(g.Tap(QuitTournamentScreen, "CancelButton"));
                                    // The pause shows in neither the openings nor the stack, so it
                                    // is checked here, inside the case.
                                    EXPECT_FALSE(GameplayManager::instance->GetGamePaused());
                                  },
                                  QuitTournamentScreen,
                                  {GameplayHUD}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuitTournamentPopup, LeavingDrawsAFreshTournamentAndResetsTheArena) {
  MenuGame g(MenuGame::Returning);
  AskToLeaveTheTournament(g);
  // Proves the tournament had really begun, so that NotStarted after leaving is a change and not
  // the state it was in all along.
  ASSERT_EQ(GameStateManager::instance->GetCurrentTournament().GetStatus(), TournamentStatus::QuarterStarted);
  ASSERT_TRUE(g.Tap(QuitTournamentScreen, "OKButton"));
  // Fetched after the tap, so the reference is to the tournament in place once the player has
  // left.
  const Tournament& fresh = GameStateManager::instance->GetCurrentTournament();
  EXPECT_EQ(fresh.GetStatus(), TournamentStatus::NotStarted);
  // GetInt returns an optional, so this fails both for another value and for a missing key.
  EXPECT_EQ(g.game.store.GetInt("currentTournamentStatus"), 0);
  EXPECT_FALSE(GameplayManager::instance->GetGameplayStarted());
  EXPECT_FALSE(GameplayManager::instance->GetGamePaused());
  EXPECT_TRUE(g.game.log.Contains("ResetTournament"));
}

TEST(ConsentQuestion, AskedHalfASecondAfterTheFirstOpeningAndNeverAgain) {
  // Declared outside the block because it has to outlive the first game, whose store ends with it.
  engine::MemoryStore carried;
  {
    // The block ends the first game before the second is built. The menu controller and the
    // managers are reached through static instances, so two games must not be alive together.
    MenuGame first;
    // The two runs bracket the half second: 0.4 s is too early, and 0.4 + 0.2 = 0.6 s is just past
    // it.
    first.game.RunSeconds(0.4);
    EXPECT_FALSE(HasShown(first, PersonalizedAdScreen));
    first.game.RunSeconds(0.2);
    EXPECT_TRUE(HasShown(first, PersonalizedAdScreen));
    // The key is written when the question appears, before any answer. Its presence marks the
    // question as asked, so 0 is the value to expect here.
    EXPECT_EQ(first.game.store.GetInt("FirstAdShown"), 0);
    // The rating check waits for another opening of the main menu; closing the question only
    // refreshes the menu beneath.
    first.PressKey(engine::Key::Escape);
    first.game.RunSeconds(2);
    EXPECT_FALSE(first.game.store.HasKey("LaunchNumber"));
    CarryOver(first.game.store, carried);
  }
  MenuGame second([&](engine::MemoryStore& s) { CarryOver(carried, s); });
  // Far longer than the half second the first run needed, so a late question would be caught too.
  second.game.RunSeconds(4);
  EXPECT_FALSE(HasShown(second, PersonalizedAdScreen));
  // Shows that this run did get past the point where the consent question would have come, and
  // went on to count the launch.
  EXPECT_TRUE(second.game.store.HasKey("LaunchNumber"));
}

// Plays `launches` runs of one installation; returns the stored launch numbers the prompt opened on.
std::vector<int> LaunchesWithPrompt(int launches, bool rated) {
  std::vector<int> promptedAt;
  engine::MemoryStore carried;
  // Keeps the consent question away, so that the rating check is reached in every run, including
  // the first.
  MenuGame::Returning(carried);
  if (rated) carried.SetInt("AlreadyRated", 1);
  for (int i = 0; i < launches; ++i) {
    // Built and destroyed within one pass, so each run starts the scene afresh from the carried
    // keys.
    MenuGame g([&](engine::MemoryStore& s) { CarryOver(carried, s); });
    g.game.RunSeconds(1.5);
    if (HasShown(g, RatePopupScreen)) {
      // The launch has already been counted by now. A run that began with 5 stored reads 6 here,
      // and 6 - 1 = 5 is the number the prompt was decided on.
      promptedAt.push_back(g.game.store.GetInt("LaunchNumber").value_or(0) - 1);
      g.PressKey(engine::Key::Escape);
      EXPECT_EQ(g.Stack(), std::vector<MenuType>{MainMenuScreen});
    }
    // CarryOver only sets keys and never removes any. Starting from an empty store keeps a key the
    // game deleted from surviving into the next run.
    carried = engine::MemoryStore();
    CarryOver(g.game.store, carried);
  }
  return promptedAt;
}

// Comparing the whole list also proves that the prompt stayed away on the launches in between.
TEST(RatingPrompt, OpensOnLaunchNumbersFiveTenAndFifteen) {
  EXPECT_EQ(LaunchesWithPrompt(16, false), (std::vector<int>{5, 10, 15}));
}

// Six launches are enough to reach number 5, where an unrated player would have been asked.
TEST(RatingPrompt, NeverOpensOnceRated) { EXPECT_TRUE(LaunchesWithPrompt(6, true).empty()); }

TEST(RatingPrompt, SubmittingStoresAlreadyRatedBeforeTheStorePageOpens) {
  MenuGame g([](engine::MemoryStore& s) {
    MenuGame::Returning(s);
    // Ten is another multiple of five, so the prompt opens by itself and Tap only has to wait for
    // it.
    s.SetInt("LaunchNumber", 10);
  });
  ASSERT_TRUE(g.Tap(RatePopupScreen, "SubmitButton"));
  EXPECT_EQ(g.game.store.GetInt("AlreadyRated"), 1);
  EXPECT_TRUE(g.game.log.Contains("OpenUrl: https://"));
  EXPECT_EQ(g.Stack(), std::vector<MenuType>{MainMenuScreen});
}

// One balance and the unlocks that go with it. The dot needs both enough diamonds and something
// left to buy among the groups it examines.
struct DotCase {
  const char* name;
  int diamonds;
  bool everythingExaminedUnlocked;
  bool dot;
};

void PrintTo(const DotCase& c, std::ostream* out) { *out << c.name; }

class RedDot : public ::testing::TestWithParam<DotCase> {};

TEST_P(RedDot, ShowsWhenTheNextUnlockOfAGroupIsAffordable) {
  const DotCase& c = GetParam();
  MenuGame g([&](engine::MemoryStore& s) {
    MenuGame::Returning(s);
    s.SetInt("currentDiamonds", c.diamonds);
    // Leaving early writes no unlocks at all, so these cases run on the game's own defaults.
    if (!c.everythingExaminedUnlocked) return;
    for (int i = 0; i < 16; ++i) s.SetInt("characterUnlockedStatuses_" + std::to_string(i), 1);
    // The legendary hoops, 10 and 11, stay locked: the dot does not look at them.
    for (int i = 0; i < 10; ++i) s.SetInt("hoopUnlockedStatuses_" + std::to_string(i), 1);
  });
  // No further frames are run: the dot has to be right after the single frame the fixture plays at
  // start-up.
  const engine::Node* dot = g.Screen(MainMenuScreen)->GetNode().Find("Customization/RedDot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->IsActiveSelf(), c.dot);
}

// 75 and 74 pin the price limit from both sides: having exactly the price is enough, one diamond
// less is not. The 2000 diamonds show that money alone does not light the dot once the examined
// items are owned.
INSTANTIATE_TEST_SUITE_P(MainMenu, RedDot,
                         ::testing::Values(DotCase{"SeventyFive", 75, false, true},
                                           DotCase{"SeventyFour", 74, false, false},
                                           DotCase{"OnlyLegendaryHoopsLeft", 2000, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenuBackKey, DoesNothingWhileTheTutorialIsPending) {
  MenuGame pending([](engine::MemoryStore& s) {
    MenuGame::Returning(s);
    s.SetInt("CustomizationTutorialStatus", 1);
  });
  ASSERT_TRUE(pending.WaitReady(MainMenuScreen));
  const engine::Node* tutorial = pending.Screen(MainMenuScreen)->GetNode().Find("TutorialGroup");
  ASSERT_NE(tutorial, nullptr);
  // Confirms that the tutorial is really up. Otherwise an unchanged stack would say nothing about
  // why the key was ignored, since the same key opens the quit screen on a menu without the
  // tutorial.
  EXPECT_TRUE(tutorial->IsActiveSelf());
  pending.PressKey(engine::Key::Escape);
  EXPECT_EQ(pending.Stack(), std::vector<MenuType>{MainMenuScreen});
}

// If the menu beneath also handled the key, the quit screen would be on the stack after the
// settings closed.
TEST(MainMenuBackKey, APopupOverTheMenuTakesItAndClosesAlone) {
  MenuGame settings(MenuGame::Returning);
  ASSERT_TRUE(settings.Tap(MainMenuScreen, "SettingsButton"));
  settings.PressKey(engine::Key::Escape);
  EXPECT_EQ(settings.Stack(), std::vector<MenuType>{MainMenuScreen});
}

TEST(HandAnimator, RestsBesideTheCustomizationButtonAndSwingsUpToFortyUnitsLeft) {
  MenuGame g([](engine::MemoryStore& s) {
    MenuGame::Returning(s);
    s.SetInt("CustomizationTutorialStatus", 1);
  });
  auto* menu = g.ScreenAs<MainMenu>(MainMenuScreen);
  const engine::Node* handNode = menu->GetNode().Find("TutorialGroup/Hand");
  ASSERT_NE(handNode, nullptr);
  const auto* hand = handNode->GetComponent<HandAnimator>();
  g.game.RunFrames(2);
  EXPECT_FLOAT_EQ(hand->GetStartPosition().x, menu->GetCustomizationButtonPosition().x - 1);
  // The limits start far outside the possible range and on the wrong sides, so the first sample
  // replaces both.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 60; ++i) {
    g.game.RunFrames(1);
    // Measured from the resting position, so a negative value is a swing to the left wherever the
    // button stands.
    const float swing = handNode->GetLocalPosition().x - hand->GetStartPosition().x;
    lowest = std::min(lowest, swing);
    highest = std::max(highest, swing);
  }
  EXPECT_LE(highest, 0.0f);
  EXPECT_GE(lowest, -40.0f);
  // The two limits above would also hold for a hand that never moves, with a swing of 0
  // throughout. This one demands real movement.
  EXPECT_LT(lowest, -35.0f) << "one second swings nearly all the way";
}

}  // namespace
}  // namespace game::testing
