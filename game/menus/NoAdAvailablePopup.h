#pragma once
// A rewarded video was asked for and none is ready: says so; OK and back close it.

#include "game/menus/BaseMenu.h"

namespace game {

class NoAdAvailablePopup : public engine::ComponentT<NoAdAvailablePopup, BaseMenu> {
 public:
  void Init() override;
  void HandleBackButton() override { BackButtonCallback(); }

  void OKButtonCallback();
  /// Closes through the stack's back operation.
  void BackButtonCallback();
};

}  // namespace game
