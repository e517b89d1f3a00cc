/*
 * Picks the next button to tap on a menu screen, one tap per call. Choose turns the screen type
 * into a list of button names and returns the first one shown, while the customization screen goes
 * to Shop, which works out its step afresh from the screen, the balance and what is unlocked. The
 * shopping state carries over between taps: TournamentFinished starts it, and the caller has to
 * report Unlocked and Selected so that a new item is chosen once and then left behind.
 */
#include "app/ScreenBot.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "game/menus/BaseMenu.h"
#include "game/menus/CustomizationScreen.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"

namespace rr {

namespace {

// Salt so the stream differs from the match bot's and the game's for the same seed.
constexpr uint32_t SEED_SALT = 0x85ebca6bu;

using game::CustomizationScreen;
using game::MenuType;

// The pointer leads into `buttons`, so it holds only as long as that vector is unchanged; callers
// copy the spot before returning it.
const game::MenuButtonSpot* Find(const std::vector<game::MenuButtonSpot>& buttons, const std::string& name) {
  const auto it = std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.name == name; });
  return it == buttons.end() ? nullptr : &*it;
}

CustomizationScreen* FindShop() {
  const game::MenuController* menus = game::MenuController::instance;
  if (!menus) return nullptr;
  for (game::BaseMenu* menu : menus->menusList) {
    if (auto* shop = dynamic_cast<CustomizationScreen*>(menu)) return shop;
  }
  return nullptr;
}

bool IsUnlocked(int panel, int index) {
  const game::GameStateManager* state = game::GameStateManager::instance;
  if (!state) return false;
  return panel == CustomizationScreen::HOOPS_PANEL ? state->GetHoopUnlockedStatus(index)
                                                   : state->GetCharacterUnlockedStatus(index);
}

// The cheapest rarity of a panel that has something locked, and the price of its next unlock; the
// prices rise through the rarities, so it is the first one with a locked item.
struct Offer {
  // The defaults stand for "nothing to buy": a negative price is what AffordablePanels skips.
  int rarity = 0;
  int price = -1;
};

Offer CheapestOffer(int panel) {
  const game::GameData* data = game::GameData::instance;
  if (!data) return {};
  for (int rarity = 1; rarity <= 3; ++rarity) {
    // Rarities count from 1 and slots from 0, so rarity 1 starts at slot 0 and rarity 2 at
    // SLOTS_PER_PAGE.
    const int first = (rarity - 1) * CustomizationScreen::SLOTS_PER_PAGE;
    int unlocked = 0, size = 0;
    for (int slot = first; slot < first + CustomizationScreen::SLOTS_PER_PAGE; ++slot) {
      const int index = CustomizationScreen::GetCatalogIndex(panel, slot);
      // A slot without a catalog item counts neither as locked nor as unlocked, so a page that is
      // not full can still be complete.
      if (index < 0) continue;
      ++size;
      unlocked += IsUnlocked(panel, index);
    }
    if (unlocked == size) continue;
    // The price follows how many items of the rarity are unlocked, not which ones: on a page
    // starting at catalog index 9 with two unlocked, it is the price at index 11.
    const int next = CustomizationScreen::GetCatalogIndex(panel, first) + unlocked;
    return {rarity, panel == CustomizationScreen::HOOPS_PANEL ? data->GetHoopPriceByIndex(next)
                                                              : data->GetCharacterPriceByIndex(next)};
  }
  return {};
}

// The panels whose cheapest unlock the balance pays for.
std::vector<int> AffordablePanels() {
  const game::GameStateManager* state = game::GameStateManager::instance;
  std::vector<int> panels;
  if (!state) return panels;
  // Characters go in before hoops, so when both are affordable front() is characters and back() is
  // hoops.
  for (int panel : {CustomizationScreen::CHARACTERS_PANEL, CustomizationScreen::HOOPS_PANEL}) {
    const Offer offer = CheapestOffer(panel);
    if (offer.price >= 0 && state->GetCurrentDiamonds() >= offer.price) panels.push_back(panel);
  }
  return panels;
}

}  // namespace

ScreenBot::ScreenBot(uint32_t seed, Play play) : generator(seed ^ SEED_SALT), play(play) {}

bool ScreenBot::Coin() { return (generator() >> 8) & 1u; }

void ScreenBot::TournamentFinished() {
  shopping = !AffordablePanels().empty();
  noVideo = false;
  buyingPanel = 0;
  toChoose.reset();
}

// Clearing the panel makes the next purchase draw anew. The item stays wanted until Selected
// reports it, and a later unlock replaces it.
void ScreenBot::Unlocked(bool isHoop, int index) {
  buyingPanel = 0;
  toChoose = Item{isHoop, index};
}

// Choosing some other item leaves the wanted one pending.
void ScreenBot::Selected(bool isHoop, int index) {
  if (toChoose && toChoose->isHoop == isHoop && toChoose->index == index) toChoose.reset();
}

// Gives one step per call, the panel before the rarity. With rarity 1 in front and 3 wanted, it
// answers RightArrow on each call until 3 is in front.
std::optional<std::string> ScreenBot::NavigateTo(const CustomizationScreen& screen, int panel,
                                                 int rarity) const {
  if (screen.GetScreenInFront() != panel)
    return panel == CustomizationScreen::HOOPS_PANEL ? "HoopsButton" : "CharactersButton";
  if (screen.GetRarityInFront() != rarity)
    return screen.GetRarityInFront() < rarity ? "RightArrow" : "LeftArrow";
  return std::nullopt;
}

std::optional<game::MenuButtonSpot> ScreenBot::Shop(CustomizationScreen& screen,
                                                    const std::vector<game::MenuButtonSpot>& buttons) {
  // While the tutorial is up only its OK button is tapped; without that button the bot waits.
  const engine::Node* tutorial = screen.GetNode().Find("TutorialGroup");
  if (tutorial && tutorial->IsActiveSelf()) {
    const game::MenuButtonSpot* ok = Find(buttons, "OKButton");
    return ok ? std::optional(*ok) : std::nullopt;
  }
  // The screen reports its buttons again once the unlock or the video is over.
  if (screen.IsUnlockRandomStarted() || screen.IsWaitingForAd()) return std::nullopt;
  std::optional<std::string> wish;
  if (!shopping) {
    // Shopping may be over while the shop is still open, so the way out comes before any other
    // wish.
    wish = "BackButton";
  } else if (toChoose) {
    const int panel =
        toChoose->isHoop ? CustomizationScreen::HOOPS_PANEL : CustomizationScreen::CHARACTERS_PANEL;
    wish = NavigateTo(screen, panel, CustomizationScreen::GetRarity(panel, toChoose->index));
    if (!wish) {
      // Item buttons are looked up through their slot's node, not by name in `buttons`, and only
      // once the right page is in front.
      const engine::Node* slot = screen.GetItem(CustomizationScreen::GetSlot(panel, toChoose->index));
      const engine::Node* button = slot ? slot->Find("Button") : nullptr;
      if (auto spot = button ? game::MenuController::GetButtonSpot(*button) : std::nullopt) return spot;
      // Not to be had (it vanished from the page): on with the shopping.
      toChoose.reset();
      // With toChoose cleared the second pass takes another branch, so this recursion goes one
      // level deep.
      return Shop(screen, buttons);
    }
  } else if (const std::vector<int> panels = AffordablePanels(); !panels.empty()) {
    // The drawn panel is kept over the taps that lead to it, or a new coin each time could send
    // the bot back and forth. It is drawn again only when that panel is no longer affordable; a
    // single panel costs no draw.
    if (std::find(panels.begin(), panels.end(), buyingPanel) == panels.end())
      buyingPanel = panels.size() == 1 || Coin() ? panels.front() : panels.back();
    wish = NavigateTo(screen, buyingPanel, CheapestOffer(buyingPanel).rarity);
    if (!wish) wish = "UnlockRandomButton";
  } else if (screen.IsAdButtonEnabled() && !noVideo) {
    // Reached only when no unlock is affordable. A video that raises the balance brings the next
    // call back to the buying branch.
    wish = "BG";
  } else {
    shopping = false;
    wish = "BackButton";
  }
  const game::MenuButtonSpot* spot = Find(buttons, *wish);
  return spot ? std::optional(*spot) : std::nullopt;
}

std::optional<game::MenuButtonSpot> ScreenBot::Choose(MenuType screen,
                                                      const std::vector<game::MenuButtonSpot>& buttons) {
  // Each screen's wishes in order; the first one shown is tapped.
  std::vector<std::string> wishes;
  switch (screen) {
    case MenuType::MainMenuScreen:
      if (play == Play::FriendlyMatch) {
        wishes = {"FriendlyButton"};
        break;
      }
      // The balance or the unlocks may have changed since the tournament ended, so the shop is not
      // entered for nothing.
      if (shopping && AffordablePanels().empty()) shopping = false;
      wishes = {shopping ? "Customization" : "TapToPlay"};
      break;
    case MenuType::CustomizationScreen:
      if (CustomizationScreen* shop = FindShop()) return Shop(*shop, buttons);
      break;
    // Only a friendly match's end screen has buttons; a tournament's moves on by itself.
    case MenuType::EndScreen: wishes = {"MainMenuButton"}; break;
    // The coin is tossed only when there is no continue button, and NoThanksButton also stands in
    // when ClaimButton is not shown.
    case MenuType::DiamondScreen:
      // After a trophy only continue is offered; after a match the bot takes the video or not.
      wishes = Find(buttons, "ContinueButton") ? std::vector<std::string>{"ContinueButton"}
               : Coin()                        ? std::vector<std::string>{"ClaimButton", "NoThanksButton"}
                                               : std::vector<std::string>{"NoThanksButton"};
      break;
    case MenuType::TournamentScreen: wishes = {"ContinueButton"}; break;
    case MenuType::TrophyScreen:
      wishes = Find(buttons, "ContinueButton") ? std::vector<std::string>{"ContinueButton"}
               : Coin()                        ? std::vector<std::string>{"LookInside"}
                                               : std::vector<std::string>{"NoThanks"};
      break;
    case MenuType::PersonalizedAdScreen: wishes = {Coin() ? "AgreeButton" : "DisagreeButton"}; break;
    case MenuType::NoAdsAvailablePopup:
      // Remembered until the next finished tournament, so Shop passes over the video and leaves
      // once nothing is affordable.
      noVideo = true;
      wishes = {"OKButton"};
      break;
    case MenuType::NotEnoughDiamondsPopup: wishes = {"OKButton"}; break;
    case MenuType::RatePopupScreen: wishes = {"CloseButton"}; break;
    default: break;
  }
  // An empty wish list, as for an unknown screen, falls through to no tap.
  for (const std::string& wish : wishes) {
    if (const game::MenuButtonSpot* spot = Find(buttons, wish)) return *spot;
  }
  return std::nullopt;
}

}  // namespace rr
