#pragma once
// The screen stack: every screen of the scene, the stack of open ones, and the only way one screen
// opens another. A full screen replaces the top of the stack; a popup lies over it. It also tells
// listeners (the trace, bots, tests) what the player sees: a screen opened, a screen settled with the
// buttons one can tap now, a button pressed.

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/menus/MenuType.h"

namespace engine {
class Node;
}

namespace game {

class BaseMenu;

/// A button a player can tap: its node's name and its centre in window pixels, origin at the top-left
/// corner as the platform reports the mouse.
struct MenuButtonSpot {
  std::string name;
  glm::vec2 pixel{0, 0};
  bool operator==(const MenuButtonSpot&) const = default;
};

class MenuController : public engine::ComponentT<MenuController> {
 public:
  /// The live controller; set when it is created, cleared when it is destroyed.
  static MenuController* instance;

  // Scene values.
  /// Every screen, searched from the front; they live as long as the scene.
  std::vector<BaseMenu*> menusList;
  /// Speed factor of the screens' entry animation.
  float menuAnimationSpeed = 0.75f;

  int ExecutionOrder() const override;
  void Awake() override;
  /// Listens for button presses, initialises and hides every screen, then opens the main menu.
  void Start() override;
  void OnDestroy() override;

  /// Opens the first screen of that type; a type no screen has does nothing.
  void ShowMenu(MenuType type, const std::string& arguments);
  /// Closes the top of the stack and refreshes the entry beneath; `arguments` is not used.
  void BackButtonCallback(const std::string& arguments);
  /// True when the top of the stack is of that type; false on an empty stack.
  bool IsOnTop(MenuType type) const;
  /// Hides every stacked screen and empties the stack.
  void ClearMenusList();
  float GetMenuAnimationSpeed() const { return menuAnimationSpeed; }
  /// The open screens, bottom first.
  const std::vector<BaseMenu*>& GetCurrentMenus() const { return currentMenus; }

  /// ShowMenu found a screen to open: its type and the arguments, raised before it is shown.
  engine::Sink<MenuType, const std::string&> MenuShown() { return menuShown; }
  /// A shown screen's entry animation has settled: its type and the buttons one can tap on it now.
  engine::Sink<MenuType, const std::vector<MenuButtonSpot>&> MenuReady() { return menuReady; }
  /// A button was clicked, before its callback runs: the screen it belongs to (the top of the stack for
  /// a button outside every screen) and the button node's name.
  engine::Sink<MenuType, const std::string&> ButtonPressed() { return buttonPressed; }

  /// The shown, interactable buttons under a screen, in hierarchy order, whose centres lie on screen and
  /// inside every mask above them.
  static std::vector<MenuButtonSpot> GetButtonSpots(const BaseMenu& menu);
  /// The spot of one button node when a player could tap it now (shown, interactable, its centre on
  /// screen and inside every mask above it); nothing otherwise. Tells apart buttons of the same name.
  static std::optional<MenuButtonSpot> GetButtonSpot(const engine::Node& button);

 private:
  friend class BaseMenu;
  /// Called by a screen when its entry animation has settled.
  void ReportMenuReady(const BaseMenu& menu);
  void OnClicked(engine::Node& node);
  void EnableMenu(BaseMenu& menu, const std::string& arguments);
  void DisableMenu(BaseMenu& menu);
  void EnablePreviousMenu();
  void DisablePreviousMenu();

  std::vector<BaseMenu*> currentMenus;
  engine::Event<MenuType, const std::string&> menuShown;
  engine::Event<MenuType, const std::vector<MenuButtonSpot>&> menuReady;
  engine::Event<MenuType, const std::string&> buttonPressed;
  engine::ScopedConnection clickConnection;
};

}  // namespace game
