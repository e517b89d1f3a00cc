#pragma once
// The real main scene headless, watched through the menu stack's events and played by tapping the
// buttons where a player sees them (their centres as the stack reports them when a screen settles).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/storage/MemoryStore.h"
#include "game/menus/BaseMenu.h"
#include "game/menus/MenuController.h"
#include "tests/support/HeadlessGame.h"

namespace game {

/// Failures name screens as the code does.
inline void PrintTo(MenuType type, std::ostream* out) { *out << MenuTypeName(type); }

}  // namespace game

namespace game::testing {

class MenuGame {
 public:
  /// `seed` fills the store before the scene starts (a returning player's keys).
  explicit MenuGame(const std::function<void(engine::MemoryStore&)>& seed = {}, int width = 540,
                    int height = 960)
      : game(Options(width, height)) {
    if (seed) seed(game.store);
    game.GetScene().LoadSceneNow(content::MAIN_SCENE);
    MenuController* menus = MenuController::instance;
    connections.push_back(menus->MenuShown().Connect([this](MenuType type, const std::string& args) {
      shown.emplace_back(type, args);
      settled[type] = false;
    }));
    connections.push_back(
        menus->MenuReady().Connect([this](MenuType type, const std::vector<MenuButtonSpot>&) {
          ready.push_back(type);
          settled[type] = true;
        }));
    connections.push_back(menus->ButtonPressed().Connect(
        [this](MenuType screen, const std::string& name) { pressed.emplace_back(screen, name); }));
    game.RunFrames(1);
  }

  /// A returning player: the consent question was asked on an earlier run.
  static void Returning(engine::MemoryStore& store) { store.SetInt("FirstAdShown", 0); }

  MenuController& Menus() { return *MenuController::instance; }
  /// The stack's types, bottom first.
  std::vector<MenuType> Stack() {
    std::vector<MenuType> types;
    for (const BaseMenu* menu : Menus().GetCurrentMenus()) types.push_back(menu->Type());
    return types;
  }
  BaseMenu* Screen(MenuType type) {
    for (BaseMenu* menu : Menus().menusList) {
      if (menu->Type() == type) return menu;
    }
    return nullptr;
  }
  template <typename T>
  T* ScreenAs(MenuType type) {
    return dynamic_cast<T*>(Screen(type));
  }
  /// Runs until the screen has settled since it was last opened (10 s at most).
  bool WaitReady(MenuType type) {
    return game.RunUntil([&] { return settled[type]; }, 10);
  }
  /// Waits for the screen to settle, then taps its button by name where it is on screen; false when
  /// it never settled or has no such button.
  bool Tap(MenuType screen, const std::string& button) {
    BaseMenu* menu = Screen(screen);
    if (!menu) return false;
    if (!WaitReady(screen)) return false;
    for (const MenuButtonSpot& spot : MenuController::GetButtonSpots(*menu)) {
      if (spot.name != button) continue;
      const float height = static_cast<float>(game.GetEngine().GetScreen().GetHeight());
      game.GetEngine().GetInput().InjectTap({spot.pixel.x, height - spot.pixel.y});
      game.RunFrames(2);
      return true;
    }
    ADD_FAILURE() << "no button " << button << " on " << MenuTypeName(screen);
    return false;
  }
  void PressKey(engine::Key key) {
    game.PressKey(key);
    game.RunFrames(2);
  }

  HeadlessGame game;
  std::vector<std::pair<MenuType, std::string>> shown;
  std::vector<MenuType> ready;
  std::vector<std::pair<MenuType, std::string>> pressed;

 private:
  static HeadlessGameOptions Options(int width, int height) {
    HeadlessGameOptions o;
    o.loadNow = false;
    o.width = width;
    o.height = height;
    return o;
  }
  std::map<MenuType, bool> settled;
  std::vector<engine::ScopedConnection> connections;
};

/// Copies every key of one store into another, keeping each value's type: the next launch of a player.
inline void CarryOver(const engine::MemoryStore& from, engine::MemoryStore& to) {
  for (const auto& [key, text] : from.AllEntries()) {
    if (auto number = from.GetInt(key))
      to.SetInt(key, *number);
    else if (auto value = from.GetString(key))
      to.SetString(key, *value);
  }
}

}  // namespace game::testing
