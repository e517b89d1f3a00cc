#pragma once
// Leaving the tournament during a match: OK draws a fresh tournament, resets the arena and returns to
// the main menu, abandoning the match without a result; cancel and back resume the paused match.

#include "game/menus/BaseMenu.h"

namespace game {

class QuitTournamentPopup : public engine::ComponentT<QuitTournamentPopup, BaseMenu> {
 public:
  void Init() override;
  void HandleBackButton() override { BackButtonCallback(); }

  void OKButtonCallback();
  void CancelButtonCallback() { BackButtonCallback(); }
  /// Resumes the match and closes through the stack's back operation.
  void BackButtonCallback();
};

}  // namespace game
