// The customization screen over the real main scene, rendered offscreen at a short, a common and a
// tall aspect ratio: both panels on each of their three pages, a random unlock in the middle of its
// pulses and the tutorial's overlay. Each picture is saved in the build tree to be looked at; here
// every button a player can tap lies wholly on screen, no two of them overlap, every text is on
// screen and the preview draws its item.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/menus/CustomizationScreen.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameStateManager.h"
#include "tests/support/HeadlessGame.h"

namespace {

using game::CustomizationScreen;
using game::MenuType;

struct Aspect {
  const char* name;
  int width;
  int height;
};

struct Look {
  const char* name;
  /// Keys of a returning player who owns a few things of every rarity.
  std::function<void(engine::MemoryStore&)> seed;
  /// What the player did on the screen before the picture.
  std::function<void(game::testing::HeadlessGame&, CustomizationScreen&)> play;
};

struct Shot {
  Look look;
  Aspect aspect;
};

void PrintTo(const Shot& shot, std::ostream* out) { *out << shot.look.name << "_" << shot.aspect.name; }

void Owns(engine::MemoryStore& store) {
  store.SetInt("FirstAdShown", 0);
  for (int i : {1, 3, 6, 8, 13}) store.SetInt("characterUnlockedStatuses_" + std::to_string(i), 1);
  for (int i : {2, 7, 10}) store.SetInt("hoopUnlockedStatuses_" + std::to_string(i), 1);
}

void Nothing(game::testing::HeadlessGame&, CustomizationScreen&) {}

bool Inside(const engine::PixelRect& r, const engine::PixelRect& screen) {
  const engine::PixelRect cut = r.Intersect(screen);
  return cut.GetWidth() >= r.GetWidth() - 0.5f && cut.GetHeight() >= r.GetHeight() - 0.5f;
}

class CustomizationScreenshot : public testing::TestWithParam<Shot> {};

TEST_P(CustomizationScreenshot, SitsOnScreenWithItsButtonsApartAndItsPreviewDrawn) {
  const Shot& shot = GetParam();
  game::testing::HeadlessGameOptions options;
  options.width = shot.aspect.width;
  options.height = shot.aspect.height;
  options.window = true;
  options.loadNow = false;
  game::testing::HeadlessGame game(options);
  ASSERT_TRUE(game.render->IsReady()) << game.render->GetError();
  Owns(game.store);
  if (shot.look.seed) shot.look.seed(game.store);
  game.Load();
  game::MenuController& menus = *game::MenuController::instance;
  menus.menuAnimationSpeed = 1000;
  game.RunFrames(2);
  menus.ShowMenu(MenuType::CustomizationScreen, "");
  game.RunFrames(3);
  auto& screen = *dynamic_cast<CustomizationScreen*>(menus.GetCurrentMenus().back());
  shot.look.play(game, screen);
  game.RunFrames(2);
  EXPECT_TRUE(
      game.render->SaveScreenshot(std::string("customization_") + shot.look.name + "_" + shot.aspect.name));

  const auto* canvas = engine::Canvas::FindFor(screen.GetNode());
  ASSERT_NE(canvas, nullptr);
  const engine::PixelRect frame{{0, 0}, {float(shot.aspect.width), float(shot.aspect.height)}};
  // The buttons a finger reaches: a tap on the middle of each lands on it, not on an overlay over it.
  const engine::EventSystem* events = engine::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  std::vector<std::pair<std::string, engine::PixelRect>> seen;
  for (engine::Button* button : screen.GetNode().GetComponentsInChildren<engine::Button>()) {
    if (!game::MenuController::GetButtonSpot(button->GetNode())) continue;
    if (events->Raycast(canvas->GetElementScreenRect(button->GetNode()).GetCenter()).press != button)
      continue;
    const engine::PixelRect r = canvas->GetElementScreenRect(button->GetNode());
    const std::string& name = button->GetNode().GetName();
    EXPECT_TRUE(Inside(r, frame)) << name << " is cut off";
    for (const auto& [other, rect] : seen)
      EXPECT_TRUE(r.Intersect(rect).IsEmpty()) << name << " overlaps " << other;
    seen.emplace_back(name, r);
  }
  EXPECT_GE(seen.size(), std::string(shot.look.name) == "Tutorial" ? 1u : 6u);
  for (const engine::Text* text : screen.GetNode().GetComponentsInChildren<engine::Text>()) {
    if (text->text.empty()) continue;
    EXPECT_TRUE(Inside(canvas->GetElementScreenRect(text->GetNode()), frame))
        << "'" << text->text << "' is cut off";
  }

  // The item in the preview: the picture changes where it stands when it is taken away.
  engine::Node* preview = screen.GetNode().Find("PreviewArea/Preview");
  ASSERT_NE(preview, nullptr);
  const engine::PixelRect box = canvas->GetElementScreenRect(*preview);
  const engine::test::Pixels with = game.render->Read();
  ASSERT_NE(screen.GetCurrentSpawned(), nullptr);
  screen.GetCurrentSpawned()->SetActive(false);
  game.RunFrames(1);
  const engine::test::Pixels without = game.render->Read();
  int differing = 0;
  for (float y = box.min.y; y < box.max.y; y += 4)
    for (float x = box.min.x; x < box.max.x; x += 4) {
      const glm::vec4 a = with.At(glm::vec2(x, y)), b = without.At(glm::vec2(x, y));
      differing += glm::length(a - b) > 0.1f;
    }
  EXPECT_GT(differing, 40) << "the preview shows no item";
}

std::vector<Shot> AllShots() {
  const auto arrow = [](int times) {
    return [times](game::testing::HeadlessGame&, CustomizationScreen& s) {
      for (int i = 0; i < times; ++i) s.LeftRightArrowButtonCallback(1);
    };
  };
  const auto hoops = [](int times) {
    return [times](game::testing::HeadlessGame& g, CustomizationScreen& s) {
      s.HoopsButtonCallback();
      g.RunFrames(1);
      for (int i = 0; i < times; ++i) s.LeftRightArrowButtonCallback(1);
    };
  };
  const Look looks[] = {
      {"CharactersCommon", {}, Nothing},
      {"CharactersRare", [](engine::MemoryStore& s) { s.SetInt("currentPlayerSkin", 8); }, Nothing},
      {"CharactersLegendary", [](engine::MemoryStore& s) { s.SetInt("currentPlayerSkin", 13); }, Nothing},
      {"CharactersRareFromCommon", {}, arrow(1)},
      {"HoopsCommon", [](engine::MemoryStore& s) { s.SetInt("currentHoop", 2); }, hoops(0)},
      {"HoopsRare", [](engine::MemoryStore& s) { s.SetInt("currentHoop", 7); }, hoops(0)},
      {"HoopsLegendary", [](engine::MemoryStore& s) { s.SetInt("currentHoop", 10); }, hoops(0)},
      {"UnlockMidPulse", [](engine::MemoryStore& s) { s.SetInt("currentDiamonds", 300); },
       [](game::testing::HeadlessGame& g, CustomizationScreen& s) {
         s.UnlockRandomCallback();
         g.RunSeconds(0.4);
       }},
      {"Tutorial", [](engine::MemoryStore& s) { s.SetInt("CustomizationTutorialStatus", 1); }, Nothing},
      {"VideoLaterAllCommonsOwned",
       [](engine::MemoryStore& s) {
         for (int i = 1; i < 6; ++i) s.SetInt("characterUnlockedStatuses_" + std::to_string(i), 1);
       },
       [](game::testing::HeadlessGame&, CustomizationScreen& s) {
         for (int i = 0; i < 3; ++i) s.CustomizationScreenAdFinished(true);
       }},
  };
  const Aspect aspects[] = {{"short", 540, 756}, {"common", 540, 960}, {"tall", 540, 1188}};
  std::vector<Shot> shots;
  for (const Look& look : looks)
    for (const Aspect& aspect : aspects) shots.push_back({look, aspect});
  return shots;
}

INSTANTIATE_TEST_SUITE_P(Customization, CustomizationScreenshot, testing::ValuesIn(AllShots()),
                         [](const testing::TestParamInfo<Shot>& info) {
                           return std::string(info.param.look.name) + "_" + info.param.aspect.name;
                         });

}  // namespace
