#pragma once
// Settings over the main menu: one sound switch for effects and music, the vibration switch, the
// instant replay of a match's deciding point and the calmer screen of "reduce motion" (all take effect
// at once and are stored), the advertising-consent question again, and the maker's terms of service
// and privacy policy in the browser.

#include "engine/core/Object.h"
#include "game/menus/BaseMenu.h"

namespace game {

class SettingsScreen : public engine::ComponentT<SettingsScreen, BaseMenu> {
 public:
  /// Interface units the panel layout moves its buttons by.
  static constexpr float SWITCH_SHIFT = -40.0f;
  static constexpr float LINK_SHIFT = -60.0f;

  // Scene values: each switch has the children "Active" and "Inactive".
  engine::Ref<engine::Node> soundsGroup;
  engine::Ref<engine::Node> vibrationsGroup;
  engine::Ref<engine::Node> replaysGroup;
  engine::Ref<engine::Node> reduceMotionGroup;
  /// Holds "SoundButton", "VibrationButton", "AdsPrivacyButton", "TOSButton", "PrivacyPolicyButton" and
  /// the hidden anchor "AdsPrivacyAnchor" where the ads-privacy button goes.
  engine::Ref<engine::Node> panelHolder;

  /// The notch, the base, then the panel layout.
  void Init() override;
  void Enable(const std::string& arguments) override;
  void HandleBackButton() override { BackButtonCallback(); }

  /// Shows each switch's state.
  void SetButtons();
  /// Flips sound effects and music together, stores both and applies them at once.
  void SoundsButtonCallback();
  /// Flips vibration and stores it; switching it on gives a buzz to feel what it does.
  void VibrationsButtonCallback();
  /// Flips the instant replay at the end of a match and stores it.
  void ReplaysButtonCallback();
  /// Flips "reduce motion" (no hit-stop, shake, slow motion or close-up) and stores it.
  void ReduceMotionButtonCallback();
  /// Opens the consent question over the settings.
  void AdsPrivacyButtonCallback();
  void PrivacyPolicyButtonCallback();
  void TOSButtonCallback();
  /// Closes through the stack's back operation.
  void BackButtonCallback();

  void RemapReferences(engine::ReferenceMap& map) override;

 private:
  void SetButtonsAccordingToAndroid();
};

}  // namespace game
