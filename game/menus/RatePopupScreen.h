#pragma once
// The rating prompt of every fifth counted launch: submit remembers that the player rated, opens the
// game's store page and closes; back closes, so the prompt comes again at the next fifth check.

#include "game/menus/BaseMenu.h"

namespace game {

class RatePopupScreen : public engine::ComponentT<RatePopupScreen, BaseMenu> {
 public:
  void Init() override;
  void HandleBackButton() override { BackButtonCallback(); }

  /// Stores "AlreadyRated" = 1 first, then opens the store page and closes.
  void SubmitButtonCallback();
  /// Closes through the stack's back operation, storing nothing.
  void BackButtonCallback();
};

}  // namespace game
