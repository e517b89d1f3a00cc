#pragma once
// The screen every start opens and every tournament returns to: the diamond balance and the gold
// trophies, tap to play, a friendly match for two on this device, the ways to the customization, name
// and settings screens, the red dot on customization when an unlock is affordable, the customization
// tutorial's overlay, and a moment after it opens either the first-run consent question or, every
// fifth counted launch, the rating prompt.

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "game/menus/BaseMenu.h"

namespace engine {
class Text;
}

namespace game {

class MainMenu : public engine::ComponentT<MainMenu, BaseMenu> {
 public:
  /// The rating prompt opens when the stored launch number is a multiple of this.
  static constexpr int RATE_PROMPT_EVERY = 5;
  /// What the first rating check stores, so the third counted launch is the first multiple of five.
  static constexpr int FIRST_LAUNCH_NUMBER = 4;
  /// Seconds after the opening (and the splash) before a popup of the main menu opens.
  static constexpr float POPUP_DELAY = 0.5f;

  // Scene values.
  engine::Ref<engine::Text> diamondValue;
  engine::Ref<engine::Text> trophiesValue;
  /// The player's name on the name button (may be null).
  engine::Ref<engine::Text> nameValue;
  /// The marker on the customization button.
  engine::Ref<engine::Node> redDot;

  /// Records the customization button's place, then the notch and the base.
  void Init() override;
  /// Values, red dot and tutorial overlay; then the consent question, the rating check or the overlay.
  void Enable(const std::string& arguments) override;
  /// The balance, the gold trophies and the name, as after a popup closed.
  void UpdateValues() override;
  void HandleBackButton() override { BackButtonCallback(); }

  /// Clears the stack, starts a match and opens the match HUD.
  void TapToPlayCallback();
  /// Clears the stack, starts a friendly match for two and opens the match HUD.
  void FriendlyMatchCallback();
  void CustomizationCallback();
  void NameCallback();
  void SettingsCallback();
  /// Opens the quit popup when the main menu is on top and the customization tutorial is not pending.
  void BackButtonCallback();

  /// World position of the child "Customization" as laid out.
  glm::vec3 GetCustomizationButtonPosition() const { return customizationButtonFinalPosition; }
  /// True when in one of the examined groups the next unlock is affordable.
  bool IsAnyItemPurchaseable() const;

  void RemapReferences(engine::ReferenceMap& map) override;

 private:
  engine::Coroutine ShowAdsConsentMenu();
  engine::Coroutine ShowRatePopup();
  engine::Coroutine WaitForSplashAndDelay();

  bool ratePopupShown = false;
  glm::vec3 customizationButtonFinalPosition{0, 0, 0};
};

}  // namespace game
