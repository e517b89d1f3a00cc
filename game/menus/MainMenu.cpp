/*
 * Fills the main menu from the saved state and decides what greets the player. Enable looks at
 * stored keys and takes at most one of three ways: the consent question, the rating check or the
 * tutorial overlay. The first two are coroutines that wait for the splash and a short delay before
 * opening a popup. The play callbacks empty the menu stack, start the match and only then open the
 * HUD, which reads the match as it opens.
 */
#include "game/menus/MainMenu.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/ui/Text.h"
#include "game/boot/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"

namespace game {

namespace {

// The key must exist as well as match, so a store without it counts as not pending whatever GetInt
// returns for a missing key.
bool TutorialPending() {
  return GameStateManager::HasKey(StoreKeys::CUSTOMIZATION_TUTORIAL_STATUS) &&
         GameStateManager::GetInt(StoreKeys::CUSTOMIZATION_TUTORIAL_STATUS) ==
             StoreKeys::CUSTOMIZATION_TUTORIAL_PENDING;
}

void Open(MenuType type) {
  if (MenuController::instance) MenuController::instance->ShowMenu(type, "");
}

}  // namespace

void MainMenu::Init() {
  // Read before the notch adjustment, so this is the place given by the scene; HandAnimator later
  // sets the hand beside it.
  if (engine::Node* button = GetNode().Find("Customization"))
    customizationButtonFinalPosition = button->GetPosition();
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
}

void MainMenu::Enable(const std::string& arguments) {
  BaseMenu::Enable(arguments);
  UpdateValues();
  if (engine::Node* dot = redDot.Get()) dot->SetActive(IsAnyItemPurchaseable());
  engine::Node* tutorial = GetNode().Find("TutorialGroup");
  // Hidden at each opening; only the last branch below shows it again.
  if (tutorial) tutorial->SetActive(false);
  // The arena behind the menu stands finished: the hoop waits in its place for the next match.
  if (GameplayManager* match = GameplayManager::instance) match->ShowHoopInPlace();

  // The order matters: until the consent question has been asked nothing else is offered, and the
  // rating check runs only while no tutorial status is stored. Once a status exists, only a
  // pending one has an effect.
  if (!GameStateManager::HasKey(StoreKeys::FIRST_AD_SHOWN)) {
    StartCoroutine("ShowAdsConsentMenu", ShowAdsConsentMenu());
  } else if (!GameStateManager::HasKey(StoreKeys::CUSTOMIZATION_TUTORIAL_STATUS)) {
    StartCoroutine("ShowRatePopup", ShowRatePopup());
  } else if (TutorialPending() && tutorial) {
    tutorial->SetActive(true);
  }
}

void MainMenu::UpdateValues() {
  BaseMenu::UpdateValues();
  const GameStateManager* state = GameStateManager::instance;
  if (!state) return;
  if (engine::Text* text = diamondValue.Get()) text->text = std::to_string(state->GetCurrentDiamonds());
  if (engine::Text* text = trophiesValue.Get()) text->text = std::to_string(state->GetTrophiesWonGold());
  if (engine::Text* text = nameValue.Get()) text->text = state->GetPlayerName();
}

bool MainMenu::IsAnyItemPurchaseable() const {
  const GameStateManager* state = GameStateManager::instance;
  const GameData* data = GameData::instance;
  if (!state || !data) return false;
  const int balance = state->GetCurrentDiamonds();
  struct Group {
    int start;
    int size;
    bool characters;
  };
  // Groups lie one after another in a single index range: with 6 common and 4 rare characters, the
  // rare ones start at 6 and the legendary ones at 10. Hoops count from 0 again.
  const int commonCharacters = data->GetCommonCharactersLength();
  const int rareCharacters = data->GetRareCharactersLength();
  const int commonHoops = data->GetCommonHoopsLength();
  // Legendary hoops are not examined: the dot points at what a player can reach soon.
  const Group groups[] = {
      {0, commonCharacters, true},
      {commonCharacters, rareCharacters, true},
      {commonCharacters + rareCharacters, data->GetLegendaryCharactersLength(), true},
      {0, commonHoops, false},
      {commonHoops, data->GetRareHoopsLength(), false},
  };
  for (const Group& g : groups) {
    int unlocked = 0;
    for (int i = g.start; i < g.start + g.size; ++i) {
      unlocked += g.characters ? state->GetCharacterUnlockedStatus(i) : state->GetHoopUnlockedStatus(i);
    }
    // A group that is complete, or empty, has no next item, so no price is asked for an index
    // outside it.
    if (unlocked >= g.size) continue;
    // Takes unlocks to run in order from the start of the group: with a start of 6 and 2 unlocked,
    // the next is item 8. An unlock out of order would point this at the wrong price.
    const int next = g.start + unlocked;
    const int price = g.characters ? data->GetCharacterPriceByIndex(next) : data->GetHoopPriceByIndex(next);
    if (balance >= price) return true;
  }
  return false;
}

void MainMenu::TapToPlayCallback() {
  MenuController* menus = MenuController::instance;
  // ShowMenu by itself closes only the top menu; clearing first leaves nothing under the HUD for
  // back to return to.
  if (menus) menus->ClearMenusList();
  GameplayManager* match = GameplayManager::instance;
  if (match && match->GetStartedFromInitial() && GameController::instance)
    GameController::instance->StartGameplay();
  else if (match)
    match->StartGameplay();
  Open(MenuType::GameplayHUD);
}

void MainMenu::FriendlyMatchCallback() {
  MenuController* menus = MenuController::instance;
  if (menus) menus->ClearMenusList();
  // Must come before the HUD opens, because its Enable asks the match whether it is friendly to
  // choose the names.
  if (GameplayManager* match = GameplayManager::instance) match->StartFriendlyMatch();
  Open(MenuType::GameplayHUD);
}

void MainMenu::CustomizationCallback() { Open(MenuType::CustomizationScreen); }

void MainMenu::NameCallback() { Open(MenuType::NameScreen); }

void MainMenu::SettingsCallback() { Open(MenuType::SettingsScreen); }

void MainMenu::BackButtonCallback() {
  if (TutorialPending()) return;
  if (menuController && menuController->IsOnTop(MenuType::MainMenuScreen)) Open(MenuType::QuitScreen);
}

// The splash is polled once a frame, and only when the match was started from the initial scene;
// the delay applies in both cases.
engine::Coroutine MainMenu::WaitForSplashAndDelay() {
  const GameplayManager* match = GameplayManager::instance;
  if (match && match->GetStartedFromInitial()) {
    while (GameController::splashScreenInFront) co_await engine::NextFrame{};
  }
  co_await engine::WaitForSeconds{POPUP_DELAY};
}

engine::Coroutine MainMenu::ShowAdsConsentMenu() {
  co_await WaitForSplashAndDelay();
  // The key is stored only after the wait, so a run that ends during it leaves the question for
  // the next start.
  Open(MenuType::PersonalizedAdScreen);
  // Its presence, not its value, says the question was asked: once per installation.
  GameStateManager::SetInt(StoreKeys::FIRST_AD_SHOWN, 0);
}

engine::Coroutine MainMenu::ShowRatePopup() {
  // Counts at most one launch for the life of this object, however often the menu is reopened
  // after a finished check.
  if (ratePopupShown) co_return;
  co_await WaitForSplashAndDelay();
  if (GameStateManager::HasKey(StoreKeys::ALREADY_RATED)) co_return;
  if (GameStateManager::HasKey(StoreKeys::LAUNCH_NUMBER)) {
    const int launchNumber = GameStateManager::GetInt(StoreKeys::LAUNCH_NUMBER);
    engine::Log::Info("launchNumber : {}", launchNumber);
    // The first check stores 4, the second reads 4 and stores 5, the third reads 5 and opens the
    // prompt; the next prompt comes at 10, on the eighth.
    if (launchNumber % RATE_PROMPT_EVERY == 0) Open(MenuType::RatePopupScreen);
    // A store edited to the top of the range stays there rather than wrapping round to negatives.
    GameStateManager::SetInt(StoreKeys::LAUNCH_NUMBER, launchNumber == std::numeric_limits<int>::max()
                                                           ? launchNumber
                                                           : launchNumber + 1);
  } else {
    GameStateManager::SetInt(StoreKeys::LAUNCH_NUMBER, FIRST_LAUNCH_NUMBER);
    engine::Log::Info("launchNumber NEW");
  }
  ratePopupShown = true;
}

void MainMenu::RemapReferences(engine::ReferenceMap& map) {
  map(diamondValue);
  map(trophiesValue);
  map(nameValue);
  map(redDot);
}

}  // namespace game
