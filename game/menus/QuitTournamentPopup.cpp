#include "game/menus/QuitTournamentPopup.h"

#include "game/audio/AudioManager.h"
#include "game/match/GameplayManager.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameStateManager.h"

namespace game {

void QuitTournamentPopup::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
}

void QuitTournamentPopup::OKButtonCallback() {
  if (GameStateManager::instance) GameStateManager::instance->ResetTournament();
  if (GameplayManager::instance) GameplayManager::instance->Init();
  // Back among the menus, so the menus' music, as after a finished tournament.
  if (AudioManager::instance) AudioManager::instance->PlayMusic(Track::MainMenu, false);
  if (menuController) {
    menuController->ClearMenusList();
    menuController->ShowMenu(MenuType::MainMenuScreen, "");
  }
}

void QuitTournamentPopup::BackButtonCallback() {
  if (GameplayManager::instance) GameplayManager::instance->PauseGame(false);
  if (menuController) menuController->BackButtonCallback("");
}

}  // namespace game
