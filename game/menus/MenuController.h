#pragma once
// The screen stack: every screen of the scene, the stack of open ones, and the only way one screen
// opens another. A full screen replaces the top of the stack; a popup lies over it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/menus/MenuType.h"

namespace game {

class BaseMenu;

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
  /// Initialises and hides every screen, then opens the main menu.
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

 private:
  void EnableMenu(BaseMenu& menu, const std::string& arguments);
  void DisableMenu(BaseMenu& menu);
  void EnablePreviousMenu();
  void DisablePreviousMenu();

  std::vector<BaseMenu*> currentMenus;
};

}  // namespace game
