// The rating panel over the real main scene, rendered offscreen at a short, a common and a tall aspect
// ratio. Each picture is written to the working folder to be looked at; here the card and its
// buttons must lie on screen, apart from each other, and the card must be drawn.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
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
  engine::WindowSettings settings;
  settings.width = aspect.width;
  settings.height = aspect.height;
  settings.vsync = false;
  std::string error;
  auto window = engine::Window::Create(settings, error);
  if (!window) GTEST_SKIP() << error;

  game::testing::HeadlessGameOptions options;
  options.width = aspect.width;
  options.height = aspect.height;
  options.loadNow = false;
  game::testing::HeadlessGame game(options);
  game.GetEngine().SetHeadless(false);
  auto renderer = std::make_unique<engine::Renderer>(*window, game.GetEngine());
  game.Load();
  engine::Node* root = game.GetScene().Find("RatingUI");
  ASSERT_NE(root, nullptr);
  root->GetComponent<game::RatingUI>()->OpenRatingPrompt();
  for (int i = 0; i < 10; ++i) {
    window->PumpEvents(game.GetEngine());
    game.RunFrames(1);
  }
  const std::string file = std::string("rating_panel_") + aspect.name + ".png";
  EXPECT_TRUE(renderer->SaveScreenshot(file));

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

  // The card's dark blue shows just inside its left edge, halfway up (rows are read from the top).
  int w = 0, h = 0;
  const auto pixels = renderer->ReadPixels(w, h);
  ASSERT_EQ(w, aspect.width);
  const int x = int(cardRect.min.x) + 16;
  const int row = h - 1 - int(cardRect.GetCenter().y);
  const size_t at = (size_t(row) * size_t(w) + size_t(x)) * 4;
  EXPECT_LT(pixels[at], 90) << "red";
  EXPECT_GT(pixels[at + 2], pixels[at]) << "more blue than red";
}

INSTANTIATE_TEST_SUITE_P(Aspects, RatingPanelScreenshotTest,
                         testing::Values(Aspect{"short", 540, 756}, Aspect{"common", 540, 960},
                                         Aspect{"tall", 540, 1188}),
                         [](const testing::TestParamInfo<Aspect>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
