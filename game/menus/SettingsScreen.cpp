/*
 * Lays out the settings panel in Init and keeps its four switches in step with the game state. The
 * switches hold no state of their own: a callback reads the current value, sets its opposite and
 * calls SetButtons, which redraws all four from GameStateManager. Enable does the same redraw, so
 * changes made while the screen was closed show up. Without a game state, the switch callbacks and
 * the redraw do nothing.
 */
#include "game/menus/SettingsScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/device/Device.h"
#include "game/audio/AudioManager.h"
#include "game/menus/MenuController.h"
#include "game/menus/WebPage.h"
#include "game/progression/GameStateManager.h"

namespace game {

namespace {

// The two children are set to opposite states: `on` shows "Active" and hides "Inactive", off does
// the reverse. A missing group or child is skipped, so a scene may leave a switch out.
void ShowSwitch(engine::Node* group, bool on) {
  if (!group) return;
  if (engine::Node* active = group->Find("Active")) active->SetActive(on);
  if (engine::Node* inactive = group->Find("Inactive")) inactive->SetActive(!on);
}

void MoveBy(engine::Node* node, float dy) {
  if (node) node->SetLocalPosition(node->GetLocalPosition() + glm::vec3(0, dy, 0));
}

}  // namespace

void SettingsScreen::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
  SetButtonsAccordingToAndroid();
}

// The moves are relative to where the buttons stand, so this may run just once per screen: a
// second call would take a switch at y 100 from 60 down to 20.
void SettingsScreen::SetButtonsAccordingToAndroid() {
  engine::Node* panel = panelHolder.Get();
  if (!panel) return;
  engine::Node* anchor = panel->Find("AdsPrivacyAnchor");
  // The anchor serves as a position marker; hiding it leaves its local position readable for the
  // ads button below.
  if (anchor) anchor->SetActive(false);
  MoveBy(panel->Find("SoundButton"), SWITCH_SHIFT);
  MoveBy(panel->Find("VibrationButton"), SWITCH_SHIFT);
  // Placed from the anchor, not from its own position, with the same shift as the switches: an
  // anchor at y -100 puts the button at -140. Without an anchor it stays where the scene has it.
  if (engine::Node* ads = panel->Find("AdsPrivacyButton"); ads && anchor)
    ads->SetLocalPosition(anchor->GetLocalPosition() + glm::vec3(0, SWITCH_SHIFT, 0));
  for (const char* link : {"TOSButton", "PrivacyPolicyButton"}) MoveBy(panel->Find(link), LINK_SHIFT);
}

void SettingsScreen::Enable(const std::string& arguments) {
  BaseMenu::Enable(arguments);
  SetButtons();
}

void SettingsScreen::SetButtons() {
  const GameStateManager* state = GameStateManager::instance;
  if (!state) return;
  ShowSwitch(soundsGroup.Get(), state->GetSoundsEnabled());
  ShowSwitch(vibrationsGroup.Get(), state->GetVibrationsEnabled());
  ShowSwitch(replaysGroup.Get(), state->GetReplaysEnabled());
  ShowSwitch(reduceMotionGroup.Get(), state->GetReduceMotion());
}

void SettingsScreen::SoundsButtonCallback() {
  GameStateManager* state = GameStateManager::instance;
  if (!state) return;
  // The sounds setting alone decides the new value for both. If the two ever differ, one press
  // brings them together: sounds on with music off turns both off.
  const bool on = !state->GetSoundsEnabled();
  state->SetSoundsEnabled(on);
  state->SetMusicEnabled(on);
  if (AudioManager* audio = AudioManager::instance) {
    audio->SetMusicActive(on);
    audio->SetSoundEffectsActive(on);
  }
  SetButtons();
}

void SettingsScreen::VibrationsButtonCallback() {
  GameStateManager* state = GameStateManager::instance;
  if (!state) return;
  const bool on = !state->GetVibrationsEnabled();
  state->SetVibrationsEnabled(on);
  if (on) {
    if (engine::Device* device = engine::Engine::Get().GetService<engine::Device>()) device->Vibrate();
  }
  SetButtons();
}

void SettingsScreen::ReplaysButtonCallback() {
  GameStateManager* state = GameStateManager::instance;
  if (!state) return;
  state->SetReplaysEnabled(!state->GetReplaysEnabled());
  SetButtons();
}

void SettingsScreen::ReduceMotionButtonCallback() {
  GameStateManager* state = GameStateManager::instance;
  if (!state) return;
  state->SetReduceMotion(!state->GetReduceMotion());
  SetButtons();
}

void SettingsScreen::AdsPrivacyButtonCallback() {
  if (menuController) menuController->ShowMenu(MenuType::PersonalizedAdScreen, "");
}

void SettingsScreen::PrivacyPolicyButtonCallback() { OpenWebPage(WebPage::PrivacyPolicy); }

void SettingsScreen::TOSButtonCallback() { OpenWebPage(WebPage::TermsOfService); }

void SettingsScreen::BackButtonCallback() {
  if (menuController) menuController->BackButtonCallback("");
}

void SettingsScreen::RemapReferences(engine::ReferenceMap& map) {
  map(soundsGroup);
  map(vibrationsGroup);
  map(replaysGroup);
  map(reduceMotionGroup);
  map(panelHolder);
}

}  // namespace game
