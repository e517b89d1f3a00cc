/*
 * Both ways of dismissing the notice end in one call to the controller, which closes the top of
 * the stack.
 */
#include "game/menus/NoAdAvailablePopup.h"

#include "game/menus/MenuController.h"

namespace game {

void NoAdAvailablePopup::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
}

void NoAdAvailablePopup::OKButtonCallback() { BackButtonCallback(); }

void NoAdAvailablePopup::BackButtonCallback() {
  if (menuController) menuController->BackButtonCallback("");
}

}  // namespace game
