// The rating panel over the real main scene, rendered offscreen at a short, a common and a tall aspect
// ratio. Each picture is saved in the build tree to be looked at; here the card and its buttons must
// lie on screen, apart from each other, and the card must be drawn.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "game/services/RatingUI.h"
#include "tests/support/HeadlessGame.h"

namespace {

struct Aspect {
  const char* name;
  int width;
  int height;
};

void PrintTo(const Aspect& aspect, std::ostream* out) { *out << aspect.name; }

class RatingPanelScreenshotTest : public testing::TestWithParam<Aspect> {};

TEST_P(RatingPanelScreenshotTest, TheOpenPanelSitsOnScreenWithItsButtonsApart) {
  const Aspect aspect = GetParam();
  game::testing::HeadlessGameOptions options;
  options.width = aspect.width;
  options.height = aspect.height;
  options.window = true;
  game::testing::HeadlessGame game(options);
  ASSERT_TRUE(game.render->IsReady()) << game.render->GetError();
  engine::Node* root = game.GetScene().Find("RatingUI");
  ASSERT_NE(root, nullptr);
  root->GetComponent<game::RatingUI>()->OpenRatingPrompt();
  game.RunFrames(10);
  EXPECT_TRUE(game.render->SaveScreenshot(std::string("rating_panel_") + aspect.name));

  auto* canvas = engine::Canvas::FindFor(*root);
  ASSERT_NE(canvas, nullptr);
  const engine::PixelRect screen{{0, 0}, {float(aspect.width), float(aspect.height)}};
  engine::Node* card = root->Find("RatingPanel/Card");
  ASSERT_NE(card, nullptr);
  const engine::PixelRect cardRect = canvas->GetElementScreenRect(*card);
  EXPECT_EQ(cardRect.Intersect(screen).GetWidth(), cardRect.GetWidth());
  EXPECT_EQ(cardRect.Intersect(screen).GetHeight(), cardRect.GetHeight());
  std::vector<engine::PixelRect> buttons;
  for (const char* name : {"RateNowButton", "LaterButton", "NeverButton"}) {
    engine::Node* button = card->Find(name);
    ASSERT_NE(button, nullptr) << name;
    const engine::PixelRect r = canvas->GetElementScreenRect(*button);
    EXPECT_FALSE(r.IsEmpty()) << name;
    EXPECT_EQ(r.Intersect(cardRect).GetWidth(), r.GetWidth()) << name << " inside the card";
    EXPECT_EQ(r.Intersect(cardRect).GetHeight(), r.GetHeight()) << name << " inside the card";
    for (const auto& other : buttons) EXPECT_TRUE(r.Intersect(other).IsEmpty()) << name << " overlaps";
    buttons.push_back(r);
  }

  // The card's dark blue shows just inside its left edge, halfway up.
  const engine::test::Pixels frame = game.render->Read();
  ASSERT_EQ(frame.width, aspect.width);
  const glm::vec4 inside = frame.At(int(cardRect.min.x) + 16, int(cardRect.GetCenter().y));
  EXPECT_LT(inside.r, 90 / 255.0f) << "red";
  EXPECT_GT(inside.b, inside.r) << "more blue than red";
}

INSTANTIATE_TEST_SUITE_P(Aspects, RatingPanelScreenshotTest,
                         testing::Values(Aspect{"short", 540, 756}, Aspect{"common", 540, 960},
                                         Aspect{"tall", 540, 1188}),
                         [](const testing::TestParamInfo<Aspect>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
