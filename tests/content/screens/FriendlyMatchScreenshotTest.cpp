// The friendly match for two over the real main scene, rendered offscreen at a short, a common and a
// tall aspect ratio: the match screen with both players' names and both tap hints, and the end screen
// with the winner and its two buttons. Each picture is saved in the build tree to be looked at; here
// the names and hints lie on screen, each hint in its player's half, and the end screen's buttons lie
// wholly on screen, apart, in the lower half.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/MatchDriver.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/match/GameplayManager.h"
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

void PrintTo(const Aspect& aspect, std::ostream* out) { *out << aspect.name; }

class FriendlyScreenshot : public testing::TestWithParam<Aspect> {};

game::BaseMenu* Screen(MenuType type) {
  for (game::BaseMenu* menu : game::MenuController::instance->menusList) {
    if (menu->Type() == type) return menu;
  }
  return nullptr;
}

// Where a node of the arena view lands on screen, in pixels from the bottom-left.
glm::vec2 OnScreen(const engine::Node& node) {
  const engine::Node* view = engine::Engine::Get().GetScene().Find("Main Camera");
  const auto* camera = view ? view->GetComponent<engine::Camera>() : nullptr;
  if (!camera) return {-1, -1};
  const glm::vec3 p = camera->WorldToScreenPoint(node.GetPosition());
  return {p.x, p.y};
}

bool Inside(const engine::PixelRect& r, const engine::PixelRect& screen) {
  const engine::PixelRect cut = r.Intersect(screen);
  return cut.GetWidth() >= r.GetWidth() - 0.5f && cut.GetHeight() >= r.GetHeight() - 0.5f;
}

TEST_P(FriendlyScreenshot, TheMatchScreenAndTheEndScreenOfTwoPlayers) {
  const Aspect aspect = GetParam();
  game::testing::HeadlessGameOptions options;
  options.width = aspect.width;
  options.height = aspect.height;
  options.window = true;
  game::testing::HeadlessGame game(options);
  ASSERT_TRUE(game.render->IsReady()) << game.render->GetError();
  game::GameplayManager& match = *game::GameplayManager::instance;
  rr::MatchDriver::StartFriendlyMatch();
  ASSERT_TRUE(game.RunUntil([&] { return match.GetGameplayStarted(); }, 10));
  // Both hints show once "GO !!!" has gone.
  game.RunSeconds(1.2);
  const std::string suffix = std::string("_") + aspect.name;
  EXPECT_TRUE(game.render->SaveScreenshot("friendly_hud" + suffix));

  engine::Node& hud = Screen(MenuType::GameplayHUD)->GetNode();
  const float width = static_cast<float>(aspect.width);
  const float height = static_cast<float>(aspect.height);
  for (const char* path : {"TopBar/PlayerBadge/NamePlate/Name", "TopBar/AIBadge/NamePlate/Name"}) {
    const glm::vec2 at = OnScreen(*hud.Find(path));
    EXPECT_TRUE(at.x > 0 && at.x < width && at.y > 0 && at.y < height) << path;
  }
  struct Marker {
    const char* path;
    bool topHalf;
    bool rightSide;
  };
  // The second player's left marker stands on the screen's right: that player sits across the table.
  const Marker markers[] = {{"Tutorial/Left", false, false},
                            {"Tutorial/Right", false, true},
                            {"SecondPlayerTutorial/Left", true, true},
                            {"SecondPlayerTutorial/Right", true, false},
                            {"SecondPlayerTutorial/Left/Jump", true, true},
                            {"SecondPlayerTutorial/Headline", true, false}};
  for (const Marker& m : markers) {
    const engine::Node* node = hud.Find(m.path);
    ASSERT_NE(node, nullptr) << m.path;
    EXPECT_TRUE(node->IsActiveInHierarchy()) << m.path;
    const glm::vec2 at = OnScreen(*node);
    EXPECT_EQ(at.y >= height / 2, m.topHalf) << m.path << " at " << at.y;
    if (std::string(m.path).ends_with("Headline")) continue;
    EXPECT_EQ(at.x >= width / 2, m.rightSide) << m.path << " at " << at.x;
  }
  // The far hint's caption stays under the top bar's name plates.
  const glm::vec2 caption = OnScreen(*hud.Find("SecondPlayerTutorial/Left/Jump"));
  const glm::vec2 plate = OnScreen(*hud.Find("TopBar/AIBadge/NamePlate"));
  EXPECT_LT(caption.y, plate.y - 0.03f * height);

  for (int i = 0; i < 3; ++i) match.Scored(false);
  ASSERT_TRUE(game.IsOnTop(MenuType::EndScreen));
  game::BaseMenu& end = *Screen(MenuType::EndScreen);
  // Past its buttons' delay and its entry, which lasts 1 / 0.75 s of game time.
  game.RunSeconds(2);
  EXPECT_TRUE(game.render->SaveScreenshot("friendly_end" + suffix));

  const auto* canvas = engine::Canvas::FindFor(end.GetNode());
  ASSERT_NE(canvas, nullptr);
  const engine::PixelRect screen{{0, 0}, {width, height}};
  std::vector<std::pair<std::string, engine::PixelRect>> buttons;
  for (const engine::Button* button : end.GetNode().GetComponentsInChildren<engine::Button>()) {
    const std::string& name = button->GetNode().GetName();
    const engine::PixelRect r = canvas->GetElementScreenRect(button->GetNode());
    EXPECT_TRUE(Inside(r, screen)) << name << " is cut off";
    EXPECT_LT(r.GetCenter().y, height / 2) << name << " is within reach, low on the screen";
    for (const auto& [other, rect] : buttons)
      EXPECT_TRUE(r.Intersect(rect).IsEmpty()) << name << " overlaps " << other;
    buttons.emplace_back(name, r);
  }
  EXPECT_EQ(buttons.size(), 2u);
  for (const engine::Text* text : end.GetNode().GetComponentsInChildren<engine::Text>()) {
    if (text->text.empty()) continue;
    EXPECT_TRUE(Inside(canvas->GetElementScreenRect(text->GetNode()), screen))
        << "'" << text->text << "' is cut off";
  }
}

INSTANTIATE_TEST_SUITE_P(Aspects, FriendlyScreenshot,
                         testing::Values(Aspect{"short", 540, 756}, Aspect{"common", 540, 960},
                                         Aspect{"tall", 540, 1188}),
                         [](const testing::TestParamInfo<Aspect>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
