// The rate-the-game panel in the real main scene, pressed as a player would.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/services/RatingUI.h"
#include "tests/support/HeadlessGame.h"

namespace {

using game::RatingUI;

class RatingPanelTest : public testing::Test {
 protected:
  // A missing node or component leaves `rating` null instead of failing here, because gtest's
  // ASSERT macros cannot be used in a constructor. Each test therefore asserts on `rating` first.
  // The frame lets the added event system start before a press.
  RatingPanelTest() {
    // The screens' event system, so presses reach the panel's buttons.
    game.GetScene().CreateNode("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Node* node = game.GetScene().Find("RatingUI");
    rating = node ? node->GetComponent<RatingUI>() : nullptr;
    game.RunFrames(1);
  }

  // Looked up again at each call, and also while the panel is hidden, so the search has to reach
  // inactive nodes.
  engine::Node* Panel() { return game.GetScene().Find("Canvas")->Find("RatingUI/RatingPanel"); }
  bool PanelShown() { return Panel()->IsActiveInHierarchy(); }

  // A press and release on the button, as a finger would.
  void Press(const char* button) {
    // The asserts here end only this helper, not the test that called it. The first frame lets a
    // panel opened just before take its place, so the button's screen point is read from a current
    // layout. The last two frames carry the press and the release that clicks.
    engine::Node* node = Panel()->Find(std::string("Card/") + button);
    ASSERT_NE(node, nullptr) << button;
    game.RunFrames(1);
    auto* canvas = engine::Canvas::FindFor(*node);
    ASSERT_NE(canvas, nullptr);
    game.GetEngine().GetInput().InjectTap(canvas->ElementToScreenPoint(*node));
    game.RunFrames(2);
  }

  game::testing::HeadlessGame game;
  RatingUI* rating = nullptr;
};

TEST_F(RatingPanelTest, ThePanelWaitsHiddenUntilSomethingOpensIt) {
  ASSERT_NE(rating, nullptr);
  game.RunSeconds(3);
  EXPECT_FALSE(PanelShown()) << "nothing in the game flow opens it";
  rating->OpenRatingPrompt();
  EXPECT_TRUE(PanelShown());
}

// The high score alone opens the panel; no call to OpenRatingPrompt is needed. The address must be
// opened exactly once.
TEST_F(RatingPanelTest, RateNowOpensTheRatingPageAndCloses) {
  ASSERT_NE(rating, nullptr);
  rating->AchievedHighscore();
  Press("RateNowButton");
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(game.log.Count(std::string("OpenUrl: ") + RatingUI::RATING_URL), 1);
}

// Later sets the attempts from 2 back to 0, so counting starts afresh, and opens no page.
TEST_F(RatingPanelTest, LaterForgetsTheAttemptsAndCloses) {
  ASSERT_NE(rating, nullptr);
  rating->MadeAttempt();
  rating->MadeAttempt();
  EXPECT_EQ(rating->GetPlayerAttempts(), 2);
  rating->OpenRatingPrompt();
  Press("LaterButton");
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(rating->GetPlayerAttempts(), 0);
  EXPECT_FALSE(game.log.Contains("OpenUrl"));
}

// Never leaves the count at 1, unlike Later, and stores no refusal: the next high score opens the
// panel again.
TEST_F(RatingPanelTest, NeverClosesButRemembersNothing) {
  ASSERT_NE(rating, nullptr);
  rating->MadeAttempt();
  rating->OpenRatingPrompt();
  Press("NeverButton");
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(rating->GetPlayerAttempts(), 1);
  rating->AchievedHighscore();
  EXPECT_TRUE(PanelShown()) << "a later high score asks again";
}

}  // namespace
