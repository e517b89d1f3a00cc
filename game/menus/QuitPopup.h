#pragma once
// Leaving the game from the main menu: OK ends the program at once (the frame loop stops, the store is
// flushed and the window closed), cancel and back close the popup.

#include "game/menus/BaseMenu.h"

namespace game {

class QuitPopup : public engine::ComponentT<QuitPopup, BaseMenu> {
 public:
  void Init() override;
  void HandleBackButton() override { BackButtonCallback(); }

  /// Ends the application.
  void OKButtonCallback();
  void CancelButtonCallback() { BackButtonCallback(); }
  /// Closes through the stack's back operation.
  void BackButtonCallback();
};

}  // namespace game
