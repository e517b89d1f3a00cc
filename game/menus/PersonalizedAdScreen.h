#pragma once
// The consent question for personalised advertising: agree or disagree stores the choice and closes,
// learn more opens the advertising service's privacy policy, back closes without a choice.

#include "game/menus/BaseMenu.h"

namespace game {

class PersonalizedAdScreen : public engine::ComponentT<PersonalizedAdScreen, BaseMenu> {
 public:
  void Init() override;
  void HandleBackButton() override { BackButtonCallback(); }

  void AgreeButtonCallback();
  void DisAgreeButtonCallback();
  /// Opens the advertising service's privacy policy; the popup stays open.
  void LearnMoreButton();
  /// Closes through the stack's back operation; the stored consent is unchanged.
  void BackButtonCallback();

 private:
  void SetConsent(bool consent);
};

}  // namespace game
