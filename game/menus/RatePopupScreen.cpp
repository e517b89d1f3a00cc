/*
 * Records the answer before leaving for the store page, then closes the popup. The flag means that
 * submit was pressed, not that a rating was confirmed.
 */
#include "game/menus/RatePopupScreen.h"

#include "game/menus/MenuController.h"
#include "game/menus/WebPage.h"
#include "game/progression/GameStateManager.h"

namespace game {

void RatePopupScreen::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
}

void RatePopupScreen::SubmitButtonCallback() {
  GameStateManager::SetInt(StoreKeys::ALREADY_RATED, 1);
  OpenWebPage(WebPage::StorePage);
  BackButtonCallback();
}

void RatePopupScreen::BackButtonCallback() {
  if (menuController) menuController->BackButtonCallback("");
}

}  // namespace game
