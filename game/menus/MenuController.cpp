/*
 * Keeps the open menus in a stack whose last entry is on top. ShowMenu lays a popup over the
 * current menu or puts a full screen in its place, and BackButtonCallback removes the top and
 * refreshes the one below. Listeners are told through events when a menu is shown, is ready or has
 * a button pressed, the ready event carrying the positions of the buttons that can be pressed.
 */
#include "game/menus/MenuController.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/ExecutionOrder.h"
#include "game/audio/AudioManager.h"
#include "game/menus/BaseMenu.h"

namespace game {

MenuController* MenuController::instance = nullptr;

int MenuController::ExecutionOrder() const { return ExecutionOrders::MENU_STACK; }

void MenuController::Awake() { instance = this; }

void MenuController::OnDestroy() {
  // The test keeps a newer controller registered if an older one is destroyed after it.
  if (instance == this) instance = nullptr;
}

void MenuController::Start() {
  if (engine::EventSystem* events = engine::EventSystem::Current())
    clickConnection = events->Clicked().Connect([this](engine::Node& node) { OnClicked(node); });
  // Each menu is initialised and disabled before the first one opens, since EnableMenu calls
  // Enable only on inactive nodes.
  for (BaseMenu* menu : menusList) {
    menu->Init();
    menu->Disable();
  }
  ShowMenu(MenuType::MainMenuScreen, "");
}

// A type that is not in the list changes nothing and sends no event.
void MenuController::ShowMenu(MenuType type, const std::string& arguments) {
  for (BaseMenu* menu : menusList) {
    if (menu->Type() != type) continue;
    menuShown.Invoke(type, arguments);
    // Only the top entry is replaced: main menu and popup followed by a full screen leaves main
    // menu and that screen. The new menu is pushed after its Enable, so IsOnTop is not yet true
    // for it there.
    if (!menu->IsPopup()) DisablePreviousMenu();
    EnableMenu(*menu, arguments);
    currentMenus.push_back(menu);
    return;
  }
}

void MenuController::BackButtonCallback(const std::string&) {
  if (currentMenus.empty()) return;
  // The menu below is enabled before the top closes, so one of them is showing throughout. With a
  // single entry nothing is enabled and the stack ends empty.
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
  // Runs for an already active menu too, so one that lay under a popup shows fresh values when the
  // popup closes.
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

void MenuController::ReportMenuReady(const BaseMenu& menu) {
  menuReady.Invoke(menu.Type(), GetButtonSpots(menu));
}

void MenuController::OnClicked(engine::Node& node) {
  if (!node.GetComponent<engine::Button>()) return;
  const BaseMenu* screen = node.GetComponentInParent<BaseMenu>();
  // A button outside any menu is credited to the top of the stack, which therefore must not be
  // empty.
  if (!screen && currentMenus.empty()) return;
  buttonPressed.Invoke(screen ? screen->Type() : currentMenus.back()->Type(), node.GetName());
}

std::vector<MenuButtonSpot> MenuController::GetButtonSpots(const BaseMenu& menu) {
  std::vector<MenuButtonSpot> spots;
  for (const engine::Button* button : menu.GetNode().GetComponentsInChildren<engine::Button>()) {
    if (auto spot = GetButtonSpot(button->GetNode())) spots.push_back(std::move(*spot));
  }
  return spots;
}

std::optional<MenuButtonSpot> MenuController::GetButtonSpot(const engine::Node& node) {
  const engine::Button* button = node.GetComponent<engine::Button>();
  if (!button || !button->IsInteractable()) return std::nullopt;
  const engine::Canvas* canvas = engine::Canvas::FindFor(node);
  if (!canvas) return std::nullopt;
  const std::optional<engine::UiElement> element = canvas->ComputeElement(node);
  if (!element || element->screenRect.IsEmpty()) return std::nullopt;
  const float height = static_cast<float>(engine::Engine::Get().GetScreen().GetHeight());
  const float width = static_cast<float>(engine::Engine::Get().GetScreen().GetWidth());
  const glm::vec2 centre = element->screenRect.GetCenter();
  // The right and top edges are exclusive: at a width of 1080, a centre at 1080 is already off the
  // screen.
  if (centre.x < 0 || centre.y < 0 || centre.x >= width || centre.y >= height) return std::nullopt;
  // A button scrolled out of its clipping area is left out although its rectangle is on the
  // screen.
  if (!element->clip.Contains(centre)) return std::nullopt;
  // The y axis is turned over: with a height of 1000, a centre at 200 is reported as 800.
  return MenuButtonSpot{node.GetName(), {centre.x, height - centre.y}};
}

}  // namespace game
