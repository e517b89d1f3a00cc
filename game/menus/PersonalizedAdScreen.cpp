#include "game/menus/PersonalizedAdScreen.h"

#include "game/menus/MenuController.h"
#include "game/menus/WebPage.h"
#include "game/progression/GameStateManager.h"

namespace game {

void PersonalizedAdScreen::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
}

void PersonalizedAdScreen::SetConsent(bool consent) {
  // The ad service reads the stored choice when it starts and hands it to the ad network.
  GameStateManager::SetInt(StoreKeys::ADS_CONSENT, consent ? 1 : 0);
}

void PersonalizedAdScreen::AgreeButtonCallback() {
  SetConsent(true);
  BackButtonCallback();
}

void PersonalizedAdScreen::DisAgreeButtonCallback() {
  SetConsent(false);
  BackButtonCallback();
}

void PersonalizedAdScreen::LearnMoreButton() { OpenWebPage(WebPage::AdPrivacyPolicy); }

void PersonalizedAdScreen::BackButtonCallback() {
  if (menuController) menuController->BackButtonCallback("");
}

}  // namespace game
