#pragma once
// A random unlock was asked for with too few diamonds: says so; OK and back close it.

#include "game/menus/BaseMenu.h"

namespace game {

class NotEnoughDiamondsPopup : public engine::ComponentT<NotEnoughDiamondsPopup, BaseMenu> {
 public:
  void Init() override;
  void HandleBackButton() override { BackButtonCallback(); }

  void OKButtonCallback();
  /// Closes through the stack's back operation.
  void BackButtonCallback();
};

}  // namespace game
