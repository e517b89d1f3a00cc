// The popups over the main menu on the real main scene: each closes through the stack's back operation
// by its own button and by the back key, leaving the screen beneath in place; quit ends the program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/menus/MenuGame.h"

namespace game::testing {
namespace {

using enum MenuType;

// Each name becomes the suffix of a generated test, so it must be unique in the table and hold
// only letters, digits and underscores.
struct CloseCase {
  const char* name;
  MenuType popup;
  /// The button that closes it; empty: only the back key does.
  const char* button;
};

// gtest finds this by argument-dependent lookup and prints the case name instead of the bytes of
// the struct.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class PopupClosing : public ::testing::TestWithParam<CloseCase> {};

TEST_P(PopupClosing, ItsButtonAndTheBackKeyCloseItOverTheMainMenu) {
  const CloseCase& c = GetParam();
  MenuGame g(MenuGame::Returning);
  ASSERT_TRUE(g.WaitReady(MainMenuScreen));
  // Both rounds use the same game, so for a popup with a button the back-key round also proves
  // that it opens again after being closed.
  for (const bool byKey : {false, true}) {
    if (!byKey && std::string(c.button).empty()) continue;
    SCOPED_TRACE(byKey ? "back key" : c.button);
    g.Menus().ShowMenu(c.popup, "");
    // Checked before the test runs a frame of its own: the popup is already on top of the stack.
    ASSERT_EQ(g.Stack(), (std::vector<MenuType>{MainMenuScreen, c.popup}));
    if (byKey) {
      // The key press names no screen, so the popup has to be ready first; Tap is told which popup
      // it is meant for.
      ASSERT_TRUE(g.WaitReady(c.popup));
      g.PressKey(engine::Key::Escape);
    } else {
      ASSERT_TRUE(g.Tap(c.popup, c.button));
    }
    EXPECT_EQ(g.Stack(), std::vector<MenuType>{MainMenuScreen});
    // The stack does not show what is displayed, so the nodes are checked as well.
    EXPECT_TRUE(g.Screen(MainMenuScreen)->GetNode().IsActiveSelf());
    EXPECT_FALSE(g.Screen(c.popup)->GetNode().IsActiveSelf());
  }
  // Matters most for the Quit case: CancelButton and the back key must both dismiss it without the
  // effect of its OKButton.
  EXPECT_FALSE(g.game.device.QuitRequested());
}

// The last argument names the tests, for example
// Popups/PopupClosing.ItsButtonAndTheBackKeyCloseItOverTheMainMenu/Quit.
INSTANTIATE_TEST_SUITE_P(Popups, PopupClosing,
                         ::testing::Values(CloseCase{"NoVideo", NoAdsAvailablePopup, "OKButton"},
                                           CloseCase{"NotEnoughDiamonds", NotEnoughDiamondsPopup, "OKButton"},
                                           CloseCase{"ConsentWithoutAChoice", PersonalizedAdScreen, ""},
                                           CloseCase{"Rating", RatePopupScreen, "CloseButton"},
                                           CloseCase{"Quit", QuitScreen, "CancelButton"},
                                           CloseCase{"Settings", SettingsScreen, "BackButton"},
                                           CloseCase{"Name", NameScreen, "CloseButton"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuitPopup, OkEndsTheProgram) {
  MenuGame g(MenuGame::Returning);
  ASSERT_TRUE(g.WaitReady(MainMenuScreen));
  // With only the main menu on the stack, back opens the quit popup instead of removing the last
  // screen; the tap below depends on that.
  g.PressKey(engine::Key::Escape);
  ASSERT_TRUE(g.Tap(QuitScreen, "OKButton"));
  EXPECT_TRUE(g.game.device.QuitRequested());
}

TEST(ConsentQuestion, TheChoiceIsStoredAndBackKeepsTheStoredOne) {
  struct Choice {
    const char* button;
    int stored;
  };
  for (const Choice& choice : {Choice{"AgreeButton", 1}, Choice{"DisagreeButton", 0}}) {
    SCOPED_TRACE(choice.button);
    // Neither button stores 7, so reading 1 or 0 afterwards proves that the tap wrote it.
    MenuGame g([](engine::MemoryStore& s) { s.SetInt("AdsConsent", 7); });
    ASSERT_TRUE(g.Tap(PersonalizedAdScreen, choice.button));
    EXPECT_EQ(g.game.store.GetInt("AdsConsent"), choice.stored);
  }
  // The question opens even with an answer stored. The seed is 1 because a back key treated as a
  // refusal would turn it into 0.
  MenuGame back([](engine::MemoryStore& s) { s.SetInt("AdsConsent", 1); });
  ASSERT_TRUE(back.WaitReady(PersonalizedAdScreen));
  back.PressKey(engine::Key::Escape);
  EXPECT_EQ(back.game.store.GetInt("AdsConsent"), 1);
  EXPECT_EQ(back.Stack(), std::vector<MenuType>{MainMenuScreen});
}

TEST(ConsentQuestion, LearnMoreOpensTheAdPrivacyPageAndStaysOpen) {
  MenuGame g;
  ASSERT_TRUE(g.Tap(PersonalizedAdScreen, "LearnMoreButton"));
  EXPECT_TRUE(g.game.log.Contains(std::string("OpenUrl: ") + RR_AD_PRIVACY_URL));
  EXPECT_EQ(g.Stack(), (std::vector<MenuType>{MainMenuScreen, PersonalizedAdScreen}));
}

TEST(ButtonPresses, AreReportedWithTheirScreenBeforeWhatTheyOpen) {
  MenuGame g(MenuGame::Returning);
  ASSERT_TRUE(g.Tap(MainMenuScreen, "SettingsButton"));
  ASSERT_EQ(g.pressed.size(), 1u);
  // The press is recorded under the screen that holds the button, not the one it opens.
  EXPECT_EQ(g.pressed[0], (std::pair<MenuType, std::string>{MainMenuScreen, "SettingsButton"}));
  EXPECT_EQ(g.shown.back().first, SettingsScreen);
  // A tap on the dimmed backdrop beside the popup presses nothing.
  const auto& screen = g.game.GetEngine().GetScreen();
  // Half the width and 2% of the height: on a 1000 by 2000 screen that is the point (500, 40).
  g.game.GetEngine().GetInput().InjectTap({screen.GetWidth() * 0.5f, screen.GetHeight() * 0.02f});
  g.game.RunFrames(2);
  EXPECT_EQ(g.pressed.size(), 1u);
  EXPECT_EQ(g.Stack(), (std::vector<MenuType>{MainMenuScreen, SettingsScreen}));
}

}  // namespace
}  // namespace game::testing
