#include "game/menus/EndScreen.h"

#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "game/match/GameplayManager.h"
#include "game/menus/MenuController.h"

namespace game {

void EndScreen::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
}

void EndScreen::Enable(const std::string& arguments) {
  BaseMenu::Enable(arguments);
  const GameplayManager* match = GameplayManager::instance;
  const GameFinishedStatus status = match ? match->GetGameFinishedStatus() : GameFinishedStatus::InProgress;
  if (status != GameFinishedStatus::InProgress) {
    // A draw counts as a win.
    const bool won = status != GameFinishedStatus::Lost;
    if (winGroup) winGroup->SetActive(won);
    if (lostGroup) lostGroup->SetActive(!won);
  }
  StartCoroutine("ShowDiamondsScreenAfterSomeTime", ShowDiamondsScreenAfterSomeTime());
}

void EndScreen::RemapReferences(engine::ReferenceMap& map) {
  map(winGroup);
  map(lostGroup);
}

engine::Coroutine EndScreen::ShowDiamondsScreenAfterSomeTime() {
  co_await engine::WaitForSeconds{FIRST_WAIT};
  co_await engine::WaitForSeconds{SECOND_WAIT};
  MenuController* menus = menuController ? menuController : MenuController::instance;
  if (!menus) co_return;
  menus->ClearMenusList();
  const int collected = GameplayManager::instance ? GameplayManager::instance->GetDiamondsCollected() : 0;
  if (collected > 0)
    menus->ShowMenu(MenuType::DiamondScreen, "0," + std::to_string(collected));
  else
    menus->ShowMenu(MenuType::TournamentScreen, "");
}

}  // namespace game
