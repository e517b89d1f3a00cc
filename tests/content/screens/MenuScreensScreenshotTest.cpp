// The main menu and every popup of the menus over the real main scene, rendered offscreen at a short,
// a common and a tall aspect ratio. Each picture is saved in the build tree to be looked at; here every
// tappable button and every text lies wholly on screen, no two buttons overlap, and the screen is
// drawn (a popup's dark-blue panel, the main menu's orange play prompt).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/menus/BaseMenu.h"
#include "game/menus/MenuController.h"
#include "tests/support/HeadlessGame.h"

namespace {

using game::MenuType;

struct Aspect {
  const char* name;
  int width;
  int height;
};

struct Shot {
  MenuType screen;
  Aspect aspect;
};

void PrintTo(const Shot& shot, std::ostream* out) {
  *out << game::MenuTypeName(shot.screen) << "_" << shot.aspect.name;
}

class MenuScreenshot : public testing::TestWithParam<Shot> {};

bool Inside(const engine::PixelRect& r, const engine::PixelRect& screen) {
  const engine::PixelRect cut = r.Intersect(screen);
  return cut.GetWidth() >= r.GetWidth() - 0.5f && cut.GetHeight() >= r.GetHeight() - 0.5f;
}

TEST_P(MenuScreenshot, SitsOnScreenWithItsButtonsApart) {
  const Shot shot = GetParam();
  game::testing::HeadlessGameOptions options;
  options.width = shot.aspect.width;
  options.height = shot.aspect.height;
  options.window = true;
  options.loadNow = false;
  game::testing::HeadlessGame game(options);
  ASSERT_TRUE(game.render->IsReady()) << game.render->GetError();
  // A returning player, so no question of the first run covers the screen.
  game.store.SetInt("FirstAdShown", 0);
  game.Load();
  game::MenuController& menus = *game::MenuController::instance;
  // The pictures show the screens as they rest, so their entry need not be waited for.
  menus.menuAnimationSpeed = 1000;
  game.RunFrames(2);
  if (shot.screen != MenuType::MainMenuScreen) menus.ShowMenu(shot.screen, "");
  game.RunFrames(3);
  ASSERT_FALSE(menus.GetCurrentMenus().empty());
  const game::BaseMenu& menu = *menus.GetCurrentMenus().back();
  ASSERT_EQ(menu.Type(), shot.screen);
  const std::string name =
      std::string("menu_") + std::string(game::MenuTypeName(shot.screen)) + "_" + shot.aspect.name;
  EXPECT_TRUE(game.render->SaveScreenshot(name));

  const auto* canvas = engine::Canvas::FindFor(menu.GetNode());
  ASSERT_NE(canvas, nullptr);
  const engine::PixelRect screen{{0, 0}, {float(shot.aspect.width), float(shot.aspect.height)}};
  std::vector<std::pair<std::string, engine::PixelRect>> buttons;
  for (const engine::Button* button : menu.GetNode().GetComponentsInChildren<engine::Button>()) {
    const std::string& buttonName = button->GetNode().GetName();
    const engine::PixelRect r = canvas->GetElementScreenRect(button->GetNode());
    // The main menu's tap-anywhere button is the screen itself.
    if (r.GetWidth() * r.GetHeight() >= 0.9f * screen.GetWidth() * screen.GetHeight()) continue;
    EXPECT_TRUE(Inside(r, screen)) << buttonName << " is cut off";
    for (const auto& [other, rect] : buttons)
      EXPECT_TRUE(r.Intersect(rect).IsEmpty()) << buttonName << " overlaps " << other;
    buttons.emplace_back(buttonName, r);
  }
  EXPECT_FALSE(buttons.empty());
  for (const engine::Text* text : menu.GetNode().GetComponentsInChildren<engine::Text>()) {
    if (text->text.empty()) continue;
    EXPECT_TRUE(Inside(canvas->GetElementScreenRect(text->GetNode()), screen))
        << "'" << text->text << "' is cut off";
  }

  const engine::test::Pixels frame = game.render->Read();
  ASSERT_EQ(frame.width, shot.aspect.width);
  if (shot.screen == MenuType::MainMenuScreen) {
    const engine::Node* prompt = menu.GetNode().Find("TapToPlay/PlayPrompt");
    ASSERT_NE(prompt, nullptr);
    const engine::PixelRect r = canvas->GetElementScreenRect(*prompt);
    const glm::vec4 pill = frame.MeanAround({r.min.x + 20, r.GetCenter().y}, 3);
    EXPECT_GT(pill.r, pill.b + 0.3f) << "the play prompt is orange";
  } else {
    const engine::Node* panel = menu.GetNode().Find("Panel");
    ASSERT_NE(panel, nullptr);
    const engine::PixelRect r = canvas->GetElementScreenRect(*panel);
    EXPECT_TRUE(Inside(r, screen)) << "the panel is cut off";
    const glm::vec4 inside = frame.MeanAround({r.min.x + 12, r.min.y + 14}, 2);
    EXPECT_GT(inside.b, inside.r + 0.05f) << "the panel's dark blue is drawn";
  }
}

std::vector<Shot> AllShots() {
  const Aspect aspects[] = {{"short", 540, 756}, {"common", 540, 960}, {"tall", 540, 1188}};
  const MenuType screens[] = {
      MenuType::MainMenuScreen,         MenuType::SettingsScreen,      MenuType::NameScreen,
      MenuType::NotEnoughDiamondsPopup, MenuType::NoAdsAvailablePopup, MenuType::RatePopupScreen,
      MenuType::PersonalizedAdScreen,   MenuType::QuitScreen,          MenuType::QuitTournamentScreen};
  std::vector<Shot> shots;
  for (MenuType screen : screens) {
    for (const Aspect& aspect : aspects) shots.push_back({screen, aspect});
  }
  return shots;
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuScreenshot, testing::ValuesIn(AllShots()),
                         [](const testing::TestParamInfo<Shot>& info) {
                           return std::string(game::MenuTypeName(info.param.screen)) + "_" +
                                  info.param.aspect.name;
                         });

}  // namespace
