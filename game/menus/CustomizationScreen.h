#pragma once
// Where diamonds are spent: the characters and hoops panels, each with its catalog as three rarity
// pages (common, rare, legendary) of up to six slots in a snapping list. The unlock button unlocks a
// random locked item of the page in front for the next price of that rarity, while the other locked
// slots of the page pulse one after another; tapping an unlocked slot makes its item the one the next
// match uses. A preview shows the current character (standing, breathing, its shadow under it) or hoop
// (turning slowly) with its name. A rewarded video grants diamonds a few times in a row, then only
// after a cooldown on the wall clock. While the customization tutorial is pending, every opening shows
// its overlay.

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/menus/BaseMenu.h"

namespace engine {
class Camera;
class Text;
struct LocalDateTime;
}  // namespace engine

namespace game {

class ScrollSnapper;

class CustomizationScreen : public engine::ComponentT<CustomizationScreen, BaseMenu> {
 public:
  /// The panels, as `screenInFront` counts them.
  static constexpr int CHARACTERS_PANEL = 1;
  static constexpr int HOOPS_PANEL = 2;
  /// Rarities, as `rarityInFront` counts them.
  static constexpr int COMMON = 1;
  static constexpr int LEGENDARY = 3;
  /// Grid slots: six a page, a page per rarity.
  static constexpr int NUM_SLOTS = 18;
  static constexpr int SLOTS_PER_PAGE = 6;
  /// The random unlock: seconds between the pulses of the other locked slots, and each pulse.
  static constexpr float PULSE_GAP = 0.3f;
  static constexpr float PULSE_SCALE = 1.15f;
  static constexpr float PULSE_SECONDS = 1.0f;
  static constexpr float PULSE_SETTLE_RATE = 5.0f;

  // Scene values.
  /// The balance and the gold trophies.
  engine::Ref<engine::Text> diamondValue;
  engine::Ref<engine::Text> trophiesValue;
  /// The display name of the previewed item.
  engine::Ref<engine::Text> name;
  /// "COMMON", "RARE" or "LEGENDARY", in the colour of `rarityColors` for that rarity.
  engine::Ref<engine::Text> rarity;
  glm::vec4 rarityColors[3] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  /// Preview holders on the preview stage: the character's (with its child "Shadow") and the hoop's.
  engine::Ref<engine::Node> charGroup;
  engine::Ref<engine::Node> hoopGroup;
  /// Draws the preview stage into the preview's picture, only while the screen is shown; it draws the
  /// layer `previewLayer` alone, which every preview copy is put on.
  engine::Ref<engine::Camera> previewCamera;
  int previewLayer = 30;
  /// The rewarded-video button: children "BG" (the button) and "DisabledIcon".
  engine::Ref<engine::Node> playAdGroup;
  /// The unlock button; its child "Value" shows the price.
  engine::Ref<engine::Node> unlockRandomGroup;
  /// The backgrounds and the tab highlights of the two panels.
  engine::Ref<engine::Node> bgChars;
  engine::Ref<engine::Node> bgHoops;
  engine::Ref<engine::Node> panelChars;
  engine::Ref<engine::Node> panelHoops;
  /// The grid: column spacing, the two rows and the page width, in interface units.
  float itemX = 100;
  float itemTopY = 32;
  float itemBottomY = -53;
  float itemsGroupOffset = 320;
  /// The template slot as laid out (a child "PulseGlow" lights up with its pulse), and the first page
  /// ("Group1" under the scroll content) holding it.
  engine::Ref<engine::Node> firstItem;
  engine::Ref<engine::Node> firstItemGroup;
  engine::Ref<ScrollSnapper> scrollSnapper;
  engine::Ref<engine::Node> leftArrow;
  engine::Ref<engine::Node> rightArrow;
  /// The layout of a notched display: the character's scale on the stage, and the places of
  /// "Panel/PanelObjectsGroup" and of the name.
  glm::vec3 notchCharGroupScale{1, 1, 1};
  glm::vec3 notchPanelObjectsPosition{0, 30, 0};
  glm::vec3 notchNamePosition{0, 65, 0};

  /// The notch layout, the grid, the price tables and the video results.
  void Init() override;
  /// Opens on the characters panel at the current character's rarity, with the video button set up.
  void Enable(const std::string& arguments) override;
  /// Hides the screen, its preview and its camera.
  void Disable() override;
  /// The back key, then a swipe to another page.
  void Update() override;
  void HandleBackButton() override { BackButtonCallback(); }
  void RemapReferences(engine::ReferenceMap& map) override;

  void CharactersButtonCallback();
  void HoopsButtonCallback();
  /// -1 or +1: the page to the left or right.
  void LeftRightArrowButtonCallback(int direction);
  /// Makes the item of the 1-based slot `index` current; ignored for a locked or unused slot.
  void ItemButtonCallback(int index);
  /// Unlocks a random locked item of the page in front, or says there are too few diamonds.
  void UnlockRandomCallback();
  /// Asks for the video that grants diamonds; ignored while the button is off or a video is awaited.
  void PlayAdButtonCallback();
  void CustomizationScreenAdFinished(bool watched);
  /// Ends the customization tutorial for good.
  void TutorialOkButton();
  /// Back to the main menu, unless the tutorial is pending, a popup lies over the screen or a random
  /// unlock runs.
  void BackButtonCallback();
  /// The price of the next unlock in the rarity in front, or -1 when all of it is unlocked.
  int GetNextUnlockItemPrice() const;

  /// The catalog index of slot `slot` (0-17) on a panel, or -1 for a slot its page does not use.
  static int GetCatalogIndex(int panel, int slot);
  /// The slot (0-17) that shows catalog item `index` of a panel, or -1.
  static int GetSlot(int panel, int index);
  /// The rarity (1-3) of catalog item `index` of a panel.
  static int GetRarity(int panel, int index);
  /// Whole seconds from 30 November 2019 00:00 to `time`, both read as local wall-clock times.
  static int64_t SecondsSinceReferenceDay(const engine::LocalDateTime& time);

  int GetScreenInFront() const { return screenInFront; }
  int GetRarityInFront() const { return rarityInFront; }
  int GetCharRarity() const { return charRarity; }
  int GetHoopRarity() const { return hoopRarity; }
  bool IsUnlockRandomStarted() const { return unlockRandomStarted; }
  bool IsAdButtonEnabled() const { return adButtonEnabled; }
  bool IsWaitingForAd() const { return waitingForAd; }
  int GetAdsShownCount() const { return adsShownCount; }
  /// The node of grid slot `slot` (0-17), or null.
  engine::Node* GetItem(int slot) const;
  /// The preview copy of the current item, or null.
  engine::Node* GetCurrentSpawned() const { return currentSpawned.Get(); }

  /// A random unlock completed: hoop or character, the catalog index and the price paid.
  engine::Sink<bool, int, int> ItemUnlocked() { return itemUnlocked; }
  /// An item became the current one: hoop or character, and the catalog index.
  engine::Sink<bool, int> ItemSelected() { return itemSelected; }

 private:
  void PopulateItems();
  void SetScreen();
  void SpawnPreview();
  void OnRarityChanged();
  void SetBottomButtons();
  void SetAdButtonEnabled(bool enabled);
  void SetUpAdButton();
  void ShowPanel(int panel);
  bool IsUnlocked(int panel, int index) const;
  int CountUnlocked(int panel) const;
  engine::Coroutine UnlockRandom(int price);
  engine::Coroutine AnimateItem(engine::Node* item);
  static void SetPulse(engine::Node& item, float scale);

  int screenInFront = CHARACTERS_PANEL;
  int rarityInFront = COMMON;
  int charRarity = COMMON;
  int hoopRarity = COMMON;
  engine::Ref<engine::Node> currentSpawned;
  std::vector<engine::Node*> items;
  int adsShownCount = 0;
  bool adButtonEnabled = true;
  bool waitingForAd = false;
  bool unlockRandomStarted = false;
  engine::ScopedConnection adConnection;
  engine::Event<bool, int, int> itemUnlocked;
  engine::Event<bool, int> itemSelected;
};

}  // namespace game
