#include "game/menus/MenuController.h"

#include "game/audio/AudioManager.h"
#include "engine/core/Node.h"
#include "game/menus/BaseMenu.h"
#include "game/ExecutionOrder.h"

namespace game {

MenuController* MenuController::instance = nullptr;

int MenuController::ExecutionOrder() const { return ExecutionOrders::MENU_STACK; }

void MenuController::Awake() { instance = this; }

void MenuController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MenuController::Start() {
  for (BaseMenu* menu : menusList) {
    menu->Init();
    menu->Disable();
  }
  ShowMenu(MenuType::MainMenuScreen, "");
}

void MenuController::ShowMenu(MenuType type, const std::string& arguments) {
  for (BaseMenu* menu : menusList) {
    if (menu->Type() != type) continue;
    if (!menu->IsPopup()) DisablePreviousMenu();
    EnableMenu(*menu, arguments);
    currentMenus.push_back(menu);
    return;
  }
}

void MenuController::BackButtonCallback(const std::string&) {
  if (currentMenus.empty()) return;
  EnablePreviousMenu();
  BaseMenu* top = currentMenus.back();
  DisableMenu(*top);
  currentMenus.pop_back();
}

bool MenuController::IsOnTop(MenuType type) const {
  return !currentMenus.empty() && currentMenus.back()->Type() == type;
}

void MenuController::ClearMenusList() {
  for (BaseMenu* menu : currentMenus) menu->Disable();
  currentMenus.clear();
}

void MenuController::EnableMenu(BaseMenu& menu, const std::string& arguments) {
  if (!menu.GetNode().IsActiveSelf()) {
    menu.Enable(arguments);
    if (AudioManager::instance) AudioManager::instance->PlaySoundEffect("MenuSlide");
  }
  menu.UpdateValues();
}

void MenuController::DisableMenu(BaseMenu& menu) {
  if (menu.GetNode().IsActiveSelf()) menu.Disable();
}

void MenuController::EnablePreviousMenu() {
  if (currentMenus.size() >= 2) EnableMenu(*currentMenus[currentMenus.size() - 2], "");
}

void MenuController::DisablePreviousMenu() {
  if (currentMenus.empty()) return;
  DisableMenu(*currentMenus.back());
  currentMenus.pop_back();
}

}  // namespace game
