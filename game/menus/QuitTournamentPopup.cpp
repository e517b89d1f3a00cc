/*
 * Asks before a match is abandoned and carries out the choice. Whether the match is friendly is
 * read afresh from GameplayManager when the texts are chosen and again when OK is pressed, so the
 * popup remembers nothing in between. OK leaves the match, switches the music and rebuilds the
 * screen stack; back unpauses and closes just this popup.
 */
#include "game/menus/QuitTournamentPopup.h"

#include "engine/core/ReferenceMap.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/match/GameplayManager.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameStateManager.h"

namespace game {

namespace {

bool InFriendlyMatch() { return GameplayManager::instance && GameplayManager::instance->GetFriendlyMatch(); }

}  // namespace

void QuitTournamentPopup::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
}

void QuitTournamentPopup::Enable(const std::string& arguments) {
  BaseMenu::Enable(arguments);
  const bool friendly = InFriendlyMatch();
  if (title) title->text = friendly ? friendlyTitle : tournamentTitle;
  if (message) message->text = friendly ? friendlyMessage : tournamentMessage;
}

void QuitTournamentPopup::RemapReferences(engine::ReferenceMap& map) {
  map(title);
  map(message);
}

void QuitTournamentPopup::OKButtonCallback() {
  // A true result also proves that the GameplayManager instance exists, so the call in this branch
  // needs no check of its own.
  if (InFriendlyMatch()) {
    // A friendly match is only dropped: the tournament waits where it was.
    GameplayManager::instance->LeaveFriendlyMatch();
  } else {
    if (GameStateManager::instance) GameStateManager::instance->ResetTournament();
    if (GameplayManager::instance) GameplayManager::instance->Init();
  }
  // Back among the menus, so the menus' music, as after a finished tournament.
  if (AudioManager::instance) AudioManager::instance->PlayMusic(Track::MainMenu, false);
  if (menuController) {
    // Emptying the stack first makes the main menu its bottom entry, with no match screen left
    // beneath to go back to.
    menuController->ClearMenusList();
    menuController->ShowMenu(MenuType::MainMenuScreen, "");
  }
}

void QuitTournamentPopup::BackButtonCallback() {
  if (GameplayManager::instance) GameplayManager::instance->PauseGame(false);
  if (menuController) menuController->BackButtonCallback("");
}

}  // namespace game
