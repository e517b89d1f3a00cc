/*
 * Purely a notice: OK takes the same path as back, and without a controller neither of them does
 * anything.
 */
#include "game/menus/NotEnoughDiamondsPopup.h"

#include "game/menus/MenuController.h"

namespace game {

void NotEnoughDiamondsPopup::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
}

void NotEnoughDiamondsPopup::OKButtonCallback() { BackButtonCallback(); }

void NotEnoughDiamondsPopup::BackButtonCallback() {
  if (menuController) menuController->BackButtonCallback("");
}

}  // namespace game
