/*
 * Shows the result of a finished match and leads on to the next menu. Enable picks one of two
 * paths: a friendly match fills in a title, a score line and a ribbon, then waits for a button,
 * while any other match shows the win or lost group and moves on by itself after a delay. Both
 * delays run as coroutines started at the end of their path. Menu changes clear the controller's
 * list before showing the next menu.
 */
#include "game/menus/EndScreen.h"

#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/match/GameplayManager.h"
#include "game/menus/MenuController.h"

namespace game {

namespace {

// Skips an unset reference, so a layout may leave out a group.
void SetActive(const engine::Ref<engine::Node>& node, bool value) {
  if (node) node->SetActive(value);
}

}  // namespace

std::string EndScreen::FriendlyTitle(int first, int second) {
  if (first == second) return "DRAW!";
  return first > second ? GameplayManager::GetFirstPlayerName() : GameplayManager::GetSecondPlayerName();
}

// Scores 3 and 5 give "WINS 5 - 3"; 4 and 4 give "4 - 4 AT THE BUZZER".
std::string EndScreen::FriendlyLine(int first, int second) {
  // The winner's score first: it reads as what the name above did.
  const int high = first > second ? first : second;
  const int low = first > second ? second : first;
  const std::string score = std::to_string(high) + " - " + std::to_string(low);
  return first == second ? score + " AT THE BUZZER" : "WINS " + score;
}

void EndScreen::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
}

void EndScreen::Enable(const std::string& arguments) {
  BaseMenu::Enable(arguments);
  const GameplayManager* match = GameplayManager::instance;
  if (match && match->GetFriendlyMatch()) {
    SetActive(winGroup, false);
    SetActive(lostGroup, false);
    SetActive(friendlyGroup, true);
    // Hidden until ShowFriendlyButtons runs, which also keeps the back key without effect, since
    // BackButtonCallback tests these buttons.
    SetActive(friendlyButtons, false);
    const int first = match->GetPlayerScore();
    // In a friendly match the AI's score is used as the second player's.
    const int second = match->GetAIScore();
    if (friendlyTitle) friendlyTitle->text = FriendlyTitle(first, second);
    if (friendlyLine) friendlyLine->text = FriendlyLine(first, second);
    if (engine::Image* ribbon = friendlyRibbon.Get()) {
      const RibbonColours& colours = first > second   ? firstWinColours
                                     : second > first ? secondWinColours
                                                      : drawColours;
      ribbon->color = colours.top;
      ribbon->gradientBottom = colours.bottom;
    }
    StartCoroutine("ShowFriendlyButtons", ShowFriendlyButtons());
    return;
  }
  SetActive(friendlyGroup, false);
  const GameFinishedStatus status = match ? match->GetGameFinishedStatus() : GameFinishedStatus::InProgress;
  // Without a match, or with one still in progress, both groups stay as they were, yet the timed
  // move below still starts.
  if (status != GameFinishedStatus::InProgress) {
    // A draw counts as a win.
    const bool won = status != GameFinishedStatus::Lost;
    SetActive(winGroup, won);
    SetActive(lostGroup, !won);
  }
  StartCoroutine("ShowDiamondsScreenAfterSomeTime", ShowDiamondsScreenAfterSomeTime());
}

void EndScreen::BackButtonCallback() {
  if (friendlyButtons && friendlyButtons->IsActiveInHierarchy()) MainMenuCallback();
}

void EndScreen::RematchCallback() {
  MenuController* menus = Menus();
  if (menus) menus->ClearMenusList();
  if (GameplayManager::instance) GameplayManager::instance->StartFriendlyMatch();
  if (menus) menus->ShowMenu(MenuType::GameplayHUD, "");
}

void EndScreen::MainMenuCallback() {
  if (GameplayManager::instance) GameplayManager::instance->LeaveFriendlyMatch();
  if (AudioManager::instance) AudioManager::instance->PlayMusic(Track::MainMenu, false);
  if (MenuController* menus = Menus()) {
    menus->ClearMenusList();
    menus->ShowMenu(MenuType::MainMenuScreen, "");
  }
}

void EndScreen::RemapReferences(engine::ReferenceMap& map) {
  map(winGroup);
  map(lostGroup);
  map(friendlyGroup);
  map(friendlyTitle);
  map(friendlyLine);
  map(friendlyButtons);
  map(friendlyRibbon);
}

MenuController* EndScreen::Menus() const {
  // The menu's own controller comes first, the shared instance second; the result can still be
  // null, so callers test it.
  return menuController ? menuController : MenuController::instance;
}

engine::Coroutine EndScreen::ShowDiamondsScreenAfterSomeTime() {
  co_await engine::WaitForSeconds{FIRST_WAIT};
  co_await engine::WaitForSeconds{SECOND_WAIT};
  // Looked up only after both waits, so the controller is the one present at that moment.
  MenuController* menus = Menus();
  if (!menus) co_return;
  menus->ClearMenusList();
  const int collected = GameplayManager::instance ? GameplayManager::instance->GetDiamondsCollected() : 0;
  // With 12 diamonds collected the diamond screen receives "0,12"; with none it is passed over for
  // the tournament screen.
  if (collected > 0)
    menus->ShowMenu(MenuType::DiamondScreen, "0," + std::to_string(collected));
  else
    menus->ShowMenu(MenuType::TournamentScreen, "");
}

engine::Coroutine EndScreen::ShowFriendlyButtons() {
  co_await engine::WaitForSeconds{FRIENDLY_BUTTONS_DELAY};
  SetActive(friendlyButtons, true);
  ReportButtonsChanged();
}

}  // namespace game
