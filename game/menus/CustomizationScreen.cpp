/*
 * Runs a screen where the player picks a character or hoop, buys a random locked one with diamonds
 * and earns diamonds from rewarded videos. Two numberings meet here: slots, six to a page with one
 * page per rarity, and catalog indices, which run on through the rarities; GetCatalogIndex and
 * GetSlot translate between them. Init builds the slots, Enable resets the state for each showing,
 * and SetScreen redraws from the panel, the rarity and the saved state. While the unlock coroutine
 * runs, unlockRandomStarted holds off picks, panel switches, ads and leaving.
 */
#include "game/menus/CustomizationScreen.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/device/Device.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AdMediationService.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/match/FXManager.h"
#include "game/match/GameplayManager.h"
#include "game/match/HoopInfo.h"
#include "game/match/NetMeshUpdater.h"
#include "game/match/PlayerInfo.h"
#include "game/menus/ItemButton.h"
#include "game/menus/MenuController.h"
#include "game/menus/ScrollSnapper.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

namespace {

constexpr const char* RARITY_NAMES[3] = {"COMMON", "RARE", "LEGENDARY"};
// The page number 1 to 3 is appended to this path, so the page names set in PopulateItems have to
// match it.
constexpr const char* SLOTS_PATH = "Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group";

// Reward, limit and cooldown when no tuning values are loaded: the shipped ones.
constexpr int DEFAULT_AD_REWARD = 30;
constexpr int DEFAULT_AD_LIMIT = 3;
// In seconds, the unit of NowInSeconds: 1800 is half an hour.
constexpr int DEFAULT_AD_COOLDOWN = 1800;

struct Group {
  int start = 0;
  int size = 0;
};

// Catalog indices of a rarity group of a panel: characters 0-5, 6-11, 12-15; hoops 0-5, 6-9, 10-11.
Group GroupOf(int panel, int rarity) {
  const GameData* data = GameData::instance;
  // An empty group makes every loop over it do nothing and every slot lookup fail, so callers need
  // no check of their own.
  if (!data || rarity < 1 || rarity > 3) return {};
  const bool hoops = panel == CustomizationScreen::HOOPS_PANEL;
  const int sizes[3] = {hoops ? data->GetCommonHoopsLength() : data->GetCommonCharactersLength(),
                        hoops ? data->GetRareHoopsLength() : data->GetRareCharactersLength(),
                        hoops ? data->GetLegendaryHoopsLength() : data->GetLegendaryCharactersLength()};
  Group group;
  // The start is the sum of the lower rarities' full sizes: legendary characters begin at 6 + 6 =
  // 12.
  for (int r = 1; r < rarity; ++r) group.start += sizes[r - 1];
  // Capped so that a large group cannot spill into the next page's slots; the starts above still
  // use the uncapped sizes and stay true to the catalog.
  group.size = std::min(sizes[rarity - 1], CustomizationScreen::SLOTS_PER_PAGE);
  return group;
}

// A missing node is skipped, so a layout may leave out any part that is shown or hidden through
// here.
void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

void ShowChild(engine::Node* parent, const char* name, bool shown) {
  if (parent) Show(parent->Find(name), shown);
}

void SetText(const engine::Ref<engine::Text>& label, int value) {
  if (label) label->text = std::to_string(value);
}

// The key is looked for first, so a store without it counts as not pending whatever GetInt would
// return.
bool TutorialPending() {
  return GameStateManager::HasKey(StoreKeys::CUSTOMIZATION_TUTORIAL_STATUS) &&
         GameStateManager::GetInt(StoreKeys::CUSTOMIZATION_TUTORIAL_STATUS) ==
             StoreKeys::CUSTOMIZATION_TUTORIAL_PENDING;
}

// The wall clock as the cooldown counts it; without a device the clock stands at the reference day.
int NowInSeconds() {
  const auto* device = engine::Engine::Get().GetService<engine::Device>();
  if (!device) return 0;
  const int64_t seconds = CustomizationScreen::SecondsSinceReferenceDay(device->LocalTime());
  // An int holds about 68 years of seconds. A device clock set further away is pinned to the end
  // of the range instead of wrapping when narrowed.
  return static_cast<int>(
      std::clamp<int64_t>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int AdReward() {
  return GameTuningValues::instance ? GameTuningValues::instance->GetCustomizationScreenAdReward()
                                    : DEFAULT_AD_REWARD;
}

int AdLimit() {
  return GameTuningValues::instance ? GameTuningValues::instance->GetCustomizationScreenAdLimit()
                                    : DEFAULT_AD_LIMIT;
}

int AdCooldown() {
  return GameTuningValues::instance ? GameTuningValues::instance->GetCustomizationScreenAdCooldown()
                                    : DEFAULT_AD_COOLDOWN;
}

// Goes down through all descendants, since the drawn parts of a model can sit at any depth.
void SetLayerOfTree(engine::Node& node, int layer) {
  node.SetLayer(layer);
  for (size_t i = 0; i < node.GetChildCount(); ++i) SetLayerOfTree(*node.GetChild(i), layer);
}

// The preview is a copy of the look only: it joins no physics and simulates no net, so its layers are
// free to be the one only the preview camera draws.
void MakeLookOnly(engine::Node& copy, int layer) {
  // SpawnPreview calls this before it activates the copy, so these parts are already switched off
  // when the model appears.
  for (auto* body : copy.GetComponentsInChildren<engine::Rigidbody>(true)) body->SetEnabled(false);
  for (auto* collider : copy.GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(false);
  for (auto* joint : copy.GetComponentsInChildren<engine::Joint>(true)) joint->SetEnabled(false);
  for (auto* cloth : copy.GetComponentsInChildren<engine::Cloth>(true)) cloth->SetEnabled(false);
  for (auto* net : copy.GetComponentsInChildren<NetMeshUpdater>(true)) net->SetEnabled(false);
  SetLayerOfTree(copy, layer);
}

}  // namespace

// Subtracting sys_days counts calendar days, which takes care of month lengths and leap years. 1
// December 2019 at 01:00:05 gives 86400 + 3600 + 5 = 90005; times before the reference day come
// out negative.
int64_t CustomizationScreen::SecondsSinceReferenceDay(const engine::LocalDateTime& time) {
  namespace chr = std::chrono;
  const chr::sys_days reference = chr::year{2019} / chr::November / chr::day{30};
  const chr::sys_days day = chr::year{time.year} / chr::month{static_cast<unsigned>(time.month)} /
                            chr::day{static_cast<unsigned>(time.day)};
  const int64_t days = (day - reference).count();
  return days * 86400 + int64_t{time.hour} * 3600 + int64_t{time.minute} * 60 + time.second;
}

// The page gives the rarity and the remainder the place within it. Hoop slot 13 is on page 3 at
// position 1, so it holds catalog index 10 + 1 = 11; slot 14 lies past the two legendary hoops and
// gives -1, which callers treat as an empty slot.
int CustomizationScreen::GetCatalogIndex(int panel, int slot) {
  if (slot < 0 || slot >= NUM_SLOTS) return -1;
  const Group group = GroupOf(panel, slot / SLOTS_PER_PAGE + 1);
  const int position = slot % SLOTS_PER_PAGE;
  return position < group.size ? group.start + position : -1;
}

// The inverse of GetCatalogIndex: hoop 11 gives 2 * 6 + 11 - 10 = 13. An index outside all groups
// gives -1, which GetItem turns into null.
int CustomizationScreen::GetSlot(int panel, int index) {
  for (int rarity = 1; rarity <= 3; ++rarity) {
    const Group group = GroupOf(panel, rarity);
    if (index >= group.start && index < group.start + group.size)
      return (rarity - 1) * SLOTS_PER_PAGE + index - group.start;
  }
  return -1;
}

// Takes the first group that ends beyond the index: hoop 7 is not below 6 but is below 10, so its
// rarity is 2. An index past the catalog counts as legendary, so the result is a valid page in
// every case.
int CustomizationScreen::GetRarity(int panel, int index) {
  for (int rarity = 1; rarity <= 3; ++rarity) {
    const Group group = GroupOf(panel, rarity);
    if (index < group.start + group.size) return rarity;
  }
  return LEGENDARY;
}

void CustomizationScreen::Init() {
  // The notch layout has to be in place before BaseMenu::Init, which records the current positions
  // as the ones the entry animation ends on.
  if (GameplayManager::GetNotch()) {
    if (engine::Node* stage = charGroup.Get()) stage->SetLocalScale(notchCharGroupScale);
    if (engine::Node* objects = GetNode().Find("Panel/PanelObjectsGroup"))
      objects->SetLocalPosition(notchPanelObjectsPosition);
    if (engine::Text* label = name.Get()) label->GetNode().SetLocalPosition(notchNamePosition);
  }
  AdjustElementsAffectedByNotch();
  PopulateItems();
  BaseMenu::Init();
  // Connected in Init and not in Enable, so showing the screen again adds no second subscription
  // and an ad is not rewarded twice.
  if (AdsManager::instance)
    adConnection = AdsManager::instance->CustomizationScreenAdFinished().Connect(
        [this](bool watched) { CustomizationScreenAdFinished(watched); });
}

void CustomizationScreen::PopulateItems() {
  // Filled with null first: if the template slot or page is missing, GetItem still answers and
  // SetScreen skips the slots.
  items.assign(NUM_SLOTS, nullptr);
  engine::Node* first = firstItem.Get();
  engine::Node* page = firstItemGroup.Get();
  if (!first || !page) return;
  auto& scene = engine::Engine::Get().GetScene();
  // A copied button still calls the ItemButton it was copied from: each slot's press goes to its own.
  auto setUp = [this](engine::Node& slot, int index) {
    // Names and button numbers count from 1, the items array from 0: ItemGroup7 is items[6], the
    // first slot of page 2. SetScreen finds slots by these names, and ItemButtonCallback takes the
    // 1 off again.
    slot.SetName("ItemGroup" + std::to_string(index));
    engine::Node* button = slot.Find("Button");
    auto* item = button ? button->GetComponent<ItemButton>() : nullptr;
    if (item) {
      item->SetIndex(index);
      if (auto* press = button->GetComponent<engine::Button>())
        press->onClick = [item] { item->ButtonClicked(); };
    }
    items[index - 1] = &slot;
  };
  page->SetLocalPosition({-itemsGroupOffset, 0, 0});
  const glm::vec3 places[SLOTS_PER_PAGE] = {{-itemX, itemTopY, 0}, {0, itemTopY, 0},
                                            {itemX, itemTopY, 0},  {-itemX, itemBottomY, 0},
                                            {0, itemBottomY, 0},   {itemX, itemBottomY, 0}};
  first->SetLocalPosition(places[0]);
  setUp(*first, 1);
  for (int i = 1; i < SLOTS_PER_PAGE; ++i) {
    // Each copy goes under the first page, so that page is complete with its six slots before it
    // is copied itself.
    engine::Node* copy = scene.Instantiate(*first, page);
    copy->SetLocalPosition(places[i]);
    setUp(*copy, i + 1);
  }
  // The other two pages are copies of the first beside it.
  for (int p = 1; p < 3; ++p) {
    engine::Node* copy = scene.Instantiate(*page, page->GetParent());
    copy->SetName("Group" + std::to_string(p + 1));
    // The pages lie side by side: the first at -itemsGroupOffset, the second at 0 and the third at
    // +itemsGroupOffset.
    copy->SetLocalPosition({itemsGroupOffset * static_cast<float>(p - 1), 0, 0});
    for (int i = 0; i < SLOTS_PER_PAGE; ++i) {
      // The copied page still carries the first page's names, so its slots are looked up as 1 to 6
      // and renamed to 7 to 12 or 13 to 18. The new numbers are all above 6, so a later lookup
      // cannot hit a slot that was already renamed.
      if (engine::Node* slot = copy->Find("ItemGroup" + std::to_string(i + 1)))
        setUp(*slot, p * SLOTS_PER_PAGE + i + 1);
    }
  }
}

engine::Node* CustomizationScreen::GetItem(int slot) const {
  return slot >= 0 && slot < static_cast<int>(items.size()) ? items[slot] : nullptr;
}

void CustomizationScreen::Enable(const std::string& arguments) {
  BaseMenu::Enable(arguments);
  // A sequence cut short when the screen was last hidden spent and unlocked nothing; nothing of it
  // may hold the screen now.
  unlockRandomStarted = false;
  waitingForAd = false;
  // A pulse that was cut short would leave its slot enlarged and glowing.
  for (engine::Node* item : items) {
    if (item) SetPulse(*item, 1);
  }
  SetUpAdButton();
  if (const GameStateManager* state = GameStateManager::instance) {
    SetText(diamondValue, state->GetCurrentDiamonds());
    SetText(trophiesValue, state->GetTrophiesWonGold());
    // Each panel opens on the page that holds the item in use. Both are worked out now, since the
    // hoops' page is needed when the player switches over.
    charRarity = GetRarity(CHARACTERS_PANEL, state->GetCurrentPlayerSkin());
    hoopRarity = GetRarity(HOOPS_PANEL, state->GetCurrentHoop());
  }
  screenInFront = CHARACTERS_PANEL;
  rarityInFront = charRarity;
  // Update compares the scroller's index with rarityInFront and takes a difference for a swipe, so
  // the two are set together. The scroller counts from 0, rarities from 1.
  if (ScrollSnapper* scroll = scrollSnapper.Get()) scroll->SnapToIndex(charRarity - 1);
  if (engine::Camera* camera = previewCamera.Get()) camera->SetEnabled(true);
  SetScreen();
  // Comes after SetScreen, because SpawnPreview switches the shadow on for characters and would
  // undo the hiding done here.
  if (TutorialPending()) {
    ShowChild(&GetNode(), "TutorialGroup", true);
    ShowChild(charGroup.Get(), "Shadow", false);
  } else {
    ShowChild(&GetNode(), "TutorialGroup", false);
  }
}

void CustomizationScreen::Disable() {
  BaseMenu::Disable();
  if (engine::Camera* camera = previewCamera.Get()) camera->SetEnabled(false);
  // Enable builds a fresh preview through SetScreen, so the copy need not outlive the showing.
  if (engine::Node* copy = currentSpawned.Get()) {
    copy->SetActive(false);
    engine::Engine::Get().GetScene().Destroy(copy);
  }
  currentSpawned = nullptr;
}

void CustomizationScreen::Update() {
  // This override replaces the base handler, so the back key is tested only because MyUpdate is
  // called here.
  MyUpdate();
  const ScrollSnapper* scroll = scrollSnapper.Get();
  if (!scroll || rarityInFront == scroll->GetScrollIndex() + 1) return;
  // The player swiped to another page.
  rarityInFront = scroll->GetScrollIndex() + 1;
  (screenInFront == HOOPS_PANEL ? hoopRarity : charRarity) = rarityInFront;
  // SetScreen has already filled the slots of all three pages, so a swipe only needs the dots,
  // arrows, label and price renewed.
  OnRarityChanged();
  SetBottomButtons();
  ReportButtonsChanged();
}

bool CustomizationScreen::IsUnlocked(int panel, int index) const {
  const GameStateManager* state = GameStateManager::instance;
  // Without saved state only the free item counts as owned.
  if (!state) return index == StoreKeys::FREE_ITEM;
  return panel == HOOPS_PANEL ? state->GetHoopUnlockedStatus(index)
                              : state->GetCharacterUnlockedStatus(index);
}

int CustomizationScreen::CountUnlocked(int panel) const {
  int count = 0;
  for (int rarity = 1; rarity <= 3; ++rarity) {
    const Group group = GroupOf(panel, rarity);
    for (int i = group.start; i < group.start + group.size; ++i) count += IsUnlocked(panel, i);
  }
  return count;
}

// The price depends on how many items of the rarity are owned, not on which. With two of the rare
// characters 6 to 11 unlocked, entry 6 + 2 = 8 sets the price, whichever item the draw then
// brings. Gives -1 when the group is complete or empty, or when no catalog is loaded.
int CustomizationScreen::GetNextUnlockItemPrice() const {
  const Group group = GroupOf(screenInFront, rarityInFront);
  int unlocked = 0;
  for (int i = group.start; i < group.start + group.size; ++i) unlocked += IsUnlocked(screenInFront, i);
  if (unlocked >= group.size || !GameData::instance) return -1;
  const GameData& data = *GameData::instance;
  const int next = group.start + unlocked;
  return screenInFront == HOOPS_PANEL ? data.GetHoopPriceByIndex(next) : data.GetCharacterPriceByIndex(next);
}

void CustomizationScreen::SetScreen() {
  rarityInFront = std::clamp(rarityInFront, COMMON, LEGENDARY);
  SetBottomButtons();
  SpawnPreview();
  ShowPanel(screenInFront);

  const bool hoops = screenInFront == HOOPS_PANEL;
  // All slots are hidden first and only those with a catalog entry come back below. The hoops fill
  // fewer places than the characters, so slots 10, 11 and those from 14 on would otherwise keep
  // showing what the other panel left there.
  for (int slot = 0; slot < NUM_SLOTS; ++slot) {
    const int page = slot / SLOTS_PER_PAGE + 1;
    Show(GetNode().Find(std::string(SLOTS_PATH) + std::to_string(page) + "/ItemGroup" +
                        std::to_string(slot + 1)),
         false);
  }
  const GameStateManager* state = GameStateManager::instance;
  const GameData* data = GameData::instance;
  const int current = !state ? 0 : hoops ? state->GetCurrentHoop() : state->GetCurrentPlayerSkin();
  for (int slot = 0; slot < NUM_SLOTS; ++slot) {
    const int index = GetCatalogIndex(screenInFront, slot);
    engine::Node* item = GetItem(slot);
    if (index < 0 || !item) continue;
    item->SetActive(true);
    const bool unlocked = IsUnlocked(screenInFront, index);
    // Exactly one of the three backgrounds is on: locked, owned or in use.
    ShowChild(item, "BGLocked", !unlocked);
    ShowChild(item, "BGUnlocked", unlocked && index != current);
    ShowChild(item, "BGSelected", unlocked && index == current);
    ShowChild(item, "Button", unlocked);
    engine::Node* iconNode = item->Find("Icon");
    auto* icon = iconNode ? iconNode->GetComponent<engine::Image>() : nullptr;
    if (!icon || !data) continue;
    // A locked slot shows a neutral picture, so the player does not see which item is still to be
    // won.
    if (!unlocked) {
      icon->texture = hoops ? data->GetEmptyHoopIcon() : data->GetEmptyCharacterIcon();
    } else if (hoops) {
      const engine::Node* model = data->GetHoop(index);
      const auto* info = model ? model->GetComponent<HoopInfo>() : nullptr;
      icon->texture = info ? info->icon : nullptr;
    } else {
      const engine::Node* model = data->GetCharacter(index);
      const auto* info = model ? model->GetComponent<PlayerInfo>() : nullptr;
      icon->texture = info ? info->icon : nullptr;
    }
  }
  OnRarityChanged();
  engine::Log::Info("{}{}", hoops ? "Current Hoop : " : "Current Character : ", current);
  // During Enable the screen has not settled yet and this does nothing; after a later redraw it
  // reports the buttons shown now.
  ReportButtonsChanged();
}

void CustomizationScreen::SpawnPreview() {
  auto& scene = engine::Engine::Get().GetScene();
  if (engine::Node* old = currentSpawned.Get()) {
    // Gone at the end of the frame; out of sight now.
    old->SetActive(false);
    scene.Destroy(old);
  }
  currentSpawned = nullptr;
  const GameStateManager* state = GameStateManager::instance;
  const GameData* data = GameData::instance;
  const bool hoops = screenInFront == HOOPS_PANEL;
  engine::Node* holder = hoops ? hoopGroup.Get() : charGroup.Get();
  // Set ahead of the checks below, so the shadow fits the panel even when no model can be shown.
  ShowChild(charGroup.Get(), "Shadow", !hoops);
  if (!state || !data || !holder) return;
  const engine::Node* model =
      hoops ? data->GetHoop(state->GetCurrentHoop()) : data->GetCharacter(state->GetCurrentPlayerSkin());
  if (!model) return;
  // Templates are inactive, so the copy is too until it has become a look only.
  engine::Node* copy = scene.Instantiate(*model, holder);
  MakeLookOnly(*copy, previewLayer);
  if (!hoops) ShowChild(copy, "Group/Main", false);
  // The template's own transform is dropped, so that the holder alone decides place, turn and
  // size. The quaternion lists w first, which makes this one no rotation.
  copy->SetLocalPosition({0, 0, 0});
  copy->SetLocalRotation({1, 0, 0, 0});
  copy->SetLocalScale({1, 1, 1});
  copy->SetActive(true);
  currentSpawned = copy;
  if (engine::Text* label = name.Get()) {
    if (hoops) {
      const auto* info = copy->GetComponent<HoopInfo>();
      label->text = info ? info->name : "";
    } else {
      const auto* info = copy->GetComponent<PlayerInfo>();
      label->text = info ? info->name : "";
    }
  }
}

void CustomizationScreen::ShowPanel(int panel) {
  const bool hoops = panel == HOOPS_PANEL;
  Show(bgChars.Get(), !hoops);
  Show(charGroup.Get(), !hoops);
  Show(panelChars.Get(), !hoops);
  Show(bgHoops.Get(), hoops);
  Show(hoopGroup.Get(), hoops);
  Show(panelHoops.Get(), hoops);
}

void CustomizationScreen::OnRarityChanged() {
  for (int k = 1; k <= 3; ++k) {
    const std::string dots = "Panel/PanelObjectsGroup/DotsGroup/";
    Show(GetNode().Find(dots + "EmptyDot" + std::to_string(k)), k != rarityInFront);
    Show(GetNode().Find(dots + "FilledDot" + std::to_string(k)), k == rarityInFront);
  }
  Show(leftArrow.Get(), rarityInFront != COMMON);
  Show(rightArrow.Get(), rarityInFront != LEGENDARY);
  if (engine::Text* label = rarity.Get()) {
    // Update takes the rarity straight from the scroller, so it is clamped here to keep the index
    // into the names and colours within 0 to 2.
    const int r = std::clamp(rarityInFront, COMMON, LEGENDARY) - 1;
    label->text = RARITY_NAMES[r];
    label->color = rarityColors[r];
  }
}

void CustomizationScreen::SetBottomButtons() {
  const int price = GetNextUnlockItemPrice();
  engine::Node* button = unlockRandomGroup.Get();
  // Only the -1 of a complete or unknown group hides the button; a price of 0 still shows it.
  Show(button, price >= 0);
  if (!button || price < 0) return;
  if (engine::Node* value = button->Find("Value")) {
    if (auto* label = value->GetComponent<engine::Text>()) label->text = std::to_string(price);
  }
}

void CustomizationScreen::CharactersButtonCallback() {
  // A switch during an unlock is refused, and pressing the panel already in front changes nothing.
  if (unlockRandomStarted || screenInFront == CHARACTERS_PANEL) return;
  // The page remembered for this panel has to be loaded before SetScreen, which takes the price
  // and the dots from rarityInFront.
  rarityInFront = charRarity;
  if (ScrollSnapper* scroll = scrollSnapper.Get()) scroll->SnapToIndex(charRarity - 1);
  screenInFront = CHARACTERS_PANEL;
  SetScreen();
}

void CustomizationScreen::HoopsButtonCallback() {
  if (unlockRandomStarted || screenInFront == HOOPS_PANEL) return;
  // The hoops keep their own page, so switching back and forth returns to where the player was in
  // each panel.
  rarityInFront = hoopRarity;
  if (ScrollSnapper* scroll = scrollSnapper.Get()) scroll->SnapToIndex(hoopRarity - 1);
  screenInFront = HOOPS_PANEL;
  SetScreen();
}

void CustomizationScreen::LeftRightArrowButtonCallback(int direction) {
  // A reference, so the step is also remembered for the next switch to this panel.
  int& stored = screenInFront == HOOPS_PANEL ? hoopRarity : charRarity;
  // The arrows hide at the ends; a stray press there must not carry the page past them either.
  stored = std::clamp(stored + direction, COMMON, LEGENDARY);
  rarityInFront = stored;
  if (ScrollSnapper* scroll = scrollSnapper.Get()) scroll->SnapToIndex(rarityInFront - 1);
  OnRarityChanged();
  SetBottomButtons();
  ReportButtonsChanged();
}

void CustomizationScreen::ItemButtonCallback(int index) {
  if (unlockRandomStarted) return;
  engine::Log::Info("ButtonInde : {}", index);
  const int slot = index - 1;
  // The same slot number means a different item in each panel, so the panel in front decides the
  // meaning of the press.
  const int item = GetCatalogIndex(screenInFront, slot);
  // Only an unlocked item can be played with: a locked slot has no button to press.
  if (item < 0 || !IsUnlocked(screenInFront, item)) return;
  GameStateManager* state = GameStateManager::instance;
  if (!state) return;
  const bool hoops = screenInFront == HOOPS_PANEL;
  if (hoops)
    state->SetCurrentHoop(item);
  else
    state->SetCurrentPlayerSkin(item);
  // The arena behind the menus shows the new character or hoop at once.
  if (GameplayManager* match = GameplayManager::instance) match->Init();
  // Listeners and the redraw come after the saved choice has changed, so both see the new item as
  // the current one.
  itemSelected.Invoke(hoops, item);
  SetScreen();
}

void CustomizationScreen::UnlockRandomCallback() {
  if (unlockRandomStarted) return;
  const int price = GetNextUnlockItemPrice();
  // Everything of the rarity is unlocked: the button is hidden, and a stray press buys nothing.
  if (price < 0) return;
  const GameStateManager* state = GameStateManager::instance;
  if (!state) return;
  // Having exactly the price is enough.
  if (state->GetCurrentDiamonds() < price) {
    MenuController* menus = menuController ? menuController : MenuController::instance;
    if (menus) menus->ShowMenu(MenuType::NotEnoughDiamondsPopup, "");
    return;
  }
  // Set before the coroutine starts, since a second press during the pulses would otherwise begin
  // another sequence and pay again.
  unlockRandomStarted = true;
  StartCoroutine("UnlockRandom", UnlockRandom(price));
}

engine::Coroutine CustomizationScreen::UnlockRandom(int price) {
  // The page may be swiped meanwhile: the sequence keeps the panel and rarity it started on.
  const int panel = screenInFront;
  const Group group = GroupOf(panel, rarityInFront);
  // The draw runs over the locked items alone, so no diamonds go to something already owned.
  std::vector<int> locked;
  for (int i = group.start; i < group.start + group.size; ++i) {
    if (!IsUnlocked(panel, i)) locked.push_back(i);
  }
  if (locked.empty()) {
    // Every way out of the sequence has to clear the flag, or the screen's buttons would stay
    // blocked until it is shown again.
    unlockRandomStarted = false;
    co_return;
  }
  const int chosen = engine::Engine::Get().GetRandom().Range(0, static_cast<int>(locked.size()));
  // The other locked slots pulse one after another and the chosen one is left out. With four
  // locked items that makes three pulses and three waits before the unlock; with one the unlock
  // follows at once.
  for (int i = 0; i < static_cast<int>(locked.size()); ++i) {
    if (i == chosen) continue;
    StartCoroutine("AnimateItem", AnimateItem(GetItem(GetSlot(panel, locked[i]))));
    co_await engine::WaitForSeconds{PULSE_GAP};
  }
  const int index = locked[chosen];
  const bool hoops = panel == HOOPS_PANEL;
  GameStateManager* state = GameStateManager::instance;
  if (!state) {
    unlockRandomStarted = false;
    co_return;
  }
  // The store writes one key at a time: unlocked first, then paid, so a run cut short between the two
  // leaves the player the item, never the price without it.
  if (hoops)
    state->UnlockHoop(index);
  else
    state->UnlockCharacter(index);
  state->AddDiamonds(-price);
  SetText(diamondValue, state->GetCurrentDiamonds());
  // Counted after the unlock and over all rarities of the panel, so the total includes the new
  // item.
  const int total = CountUnlocked(panel);
  engine::Log::Info("totalUnlocked : {}", total);
  engine::Log::Info("unlockID : {}", index);
  if (AnalyticsManager* analytics = AnalyticsManager::instance) {
    if (hoops)
      analytics->LogCustomEvent("HoopUnlocked", {{"TotalUnlockedHoops", total}, {"HoopUnlockedID", index}});
    else
      analytics->LogCustomEvent("CharacterUnlocked",
                                {{"TotalUnlockedCharacters", total}, {"CharUnlockedID", index}});
  }
  itemUnlocked.Invoke(hoops, index, price);
  unlockRandomStarted = false;
  // Redraws with the item now owned and the price of the next one. The flag is already down, so
  // the buttons work again from here.
  SetScreen();
  // The new item's slot pops as it shows its picture.
  if (screenInFront == panel) StartCoroutine("AnimateItem", AnimateItem(GetItem(GetSlot(panel, index))));
}

// The glow's alpha is how far the scale has come from 1 towards PULSE_SCALE: halfway gives 0.5 and
// rest gives 0. PULSE_SCALE must therefore differ from 1, or the division has no meaning.
void CustomizationScreen::SetPulse(engine::Node& item, float scale) {
  item.SetLocalScale(glm::vec3(scale));
  // The slot's glow, where it has one, follows the pulse: bright at its top, gone at rest.
  engine::Node* glowNode = item.Find("PulseGlow");
  if (auto* glow = glowNode ? glowNode->GetComponent<engine::Image>() : nullptr)
    glow->color.a = std::clamp((scale - 1.0f) / (PULSE_SCALE - 1.0f), 0.0f, 1.0f);
}

engine::Coroutine CustomizationScreen::AnimateItem(engine::Node* item) {
  // GetItem gives null for an unknown slot, so callers can pass its result on unchecked.
  if (!item) co_return;
  auto& time = engine::Engine::Get().GetTime();
  float scale = PULSE_SCALE;
  SetPulse(*item, scale);
  for (float t = 0; t < PULSE_SECONDS; t += time.GetDeltaTime()) {
    co_await engine::EndOfFrame{};
    // Each frame closes a share of the remaining gap to 1, so the pulse falls fast and then slows.
    // The cap at 1 makes a very long frame land on 1 instead of shooting past it.
    scale += (1.0f - scale) * std::min(1.0f, time.GetDeltaTime() * PULSE_SETTLE_RATE);
    SetPulse(*item, scale);
  }
  // The easing only comes near 1, so the rest state is set exactly.
  SetPulse(*item, 1);
}

void CustomizationScreen::SetUpAdButton() {
  const StoreKeys::IntKey& key = StoreKeys::AD_BUTTON_LAST_DISABLED_TIME;
  // On the first run there is no cooldown to wait for: the key is created and the button starts
  // enabled.
  if (!GameStateManager::HasKey(key)) {
    GameStateManager::SetInt(key, 0);
    SetAdButtonEnabled(true);
    return;
  }
  const int now = NowInSeconds();
  int disabledAt = GameStateManager::GetInt(key);
  if (disabledAt > now) {
    // Switched off "in the future": the clock was set back. Counted from now instead, the button is
    // never held off longer than one cooldown.
    disabledAt = now;
    GameStateManager::SetInt(key, disabledAt);
  }
  // More than the cooldown must have passed: switched off at 1000 with a cooldown of 1800, the
  // button is still off at 2800 and on at 2801. The subtraction is done in 64 bits because the
  // difference of two ints can overflow.
  SetAdButtonEnabled(static_cast<int64_t>(now) - disabledAt > AdCooldown());
}

void CustomizationScreen::SetAdButtonEnabled(bool enabled) {
  // Kept apart from the button's own state, so PlayAdButtonCallback can refuse a press even when
  // the group node is missing.
  adButtonEnabled = enabled;
  engine::Node* group = playAdGroup.Get();
  if (!group) return;
  ShowChild(group, "DisabledIcon", !enabled);
  if (engine::Node* bg = group->Find("BG")) {
    if (auto* button = bg->GetComponent<engine::Button>()) button->interactable = enabled;
  }
}

void CustomizationScreen::PlayAdButtonCallback() {
  // One video at a time: waitingForAd falls again when the ad reports its end or when the screen
  // is next shown.
  if (unlockRandomStarted || waitingForAd || !adButtonEnabled) return;
  AdsManager* ads = AdsManager::instance;
  if (!ads) return;
  const std::string unit = engine::AdMediationService::REWARDED_VIDEO_UNIT;
  // With no video to show the service opens its popup and nothing ever answers: nothing is awaited.
  if (ads->IsAdLoaded(unit)) waitingForAd = true;
  // Called after the flag is set. An answer arriving within this call then clears it, while
  // setting it afterwards would leave the button blocked.
  ads->ShowAd(unit, AdPlacement::CustomizationScreenRewardedAd);
}

void CustomizationScreen::CustomizationScreenAdFinished(bool watched) {
  waitingForAd = false;
  GameStateManager* state = GameStateManager::instance;
  if (watched && state) {
    // Earned is earned, also when the player has left the screen; the sparkle only where it shows.
    if (FXManager::instance && diamondValue && GetNode().IsActiveInHierarchy())
      FXManager::instance->DiamondCollectedAt(diamondValue->GetNode());
    if (AudioManager::instance) AudioManager::instance->PlaySoundEffect("DiamondScreenReward");
    state->AddDiamonds(AdReward());
    SetText(diamondValue, state->GetCurrentDiamonds());
  }
  // Every finished ad counts, watched to the end or not. With the default limit of 3 the third one
  // stores the time, disables the button and starts the count again from 0.
  if (++adsShownCount >= AdLimit()) {
    GameStateManager::SetInt(StoreKeys::AD_BUTTON_LAST_DISABLED_TIME, NowInSeconds());
    SetAdButtonEnabled(false);
    adsShownCount = 0;
  }
  ReportButtonsChanged();
}

void CustomizationScreen::TutorialOkButton() {
  ShowChild(&GetNode(), "TutorialGroup", false);
  // The shadow was hidden for the tutorial and belongs to the characters alone, so it returns only
  // when their panel is in front.
  ShowChild(charGroup.Get(), "Shadow", screenInFront == CHARACTERS_PANEL);
  // From here on TutorialPending is false, which also lets BackButtonCallback leave the screen.
  GameStateManager::SetInt(StoreKeys::CUSTOMIZATION_TUTORIAL_STATUS,
                           StoreKeys::CUSTOMIZATION_TUTORIAL_DISMISSED);
  ReportButtonsChanged();
}

void CustomizationScreen::BackButtonCallback() {
  if (TutorialPending() || unlockRandomStarted) return;
  MenuController* menus = menuController ? menuController : MenuController::instance;
  // With a popup above, such as the one for too few diamonds, the press is not this screen's to
  // answer.
  if (!menus || !menus->IsOnTop(MenuType::CustomizationScreen)) return;
  menus->ShowMenu(MenuType::MainMenuScreen, "");
}

// The slot list and the preview copy are left out, since PopulateItems and SpawnPreview fill them
// at run time.
void CustomizationScreen::RemapReferences(engine::ReferenceMap& map) {
  map(diamondValue);
  map(trophiesValue);
  map(name);
  map(rarity);
  map(charGroup);
  map(hoopGroup);
  map(previewCamera);
  map(playAdGroup);
  map(unlockRandomGroup);
  map(bgChars);
  map(bgHoops);
  map(panelChars);
  map(panelHoops);
  map(firstItem);
  map(firstItemGroup);
  map(scrollSnapper);
  map(leftArrow);
  map(rightArrow);
}

}  // namespace game
