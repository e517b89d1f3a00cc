#pragma once
// Leaving the tournament during a match: OK draws a fresh tournament, resets the arena and returns to
// the main menu, abandoning the match without a result; cancel and back resume the paused match.
// During a friendly match the same popup offers to leave that match, and the tournament stays.

#include <string>

#include "engine/core/Object.h"
#include "game/menus/BaseMenu.h"

namespace engine {
class Text;
}

namespace game {

class QuitTournamentPopup : public engine::ComponentT<QuitTournamentPopup, BaseMenu> {
 public:
  // Scene values: the title and the message, and what they say for a tournament and for a friendly
  // match.
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> message;
  std::string tournamentTitle;
  std::string tournamentMessage;
  std::string friendlyTitle;
  std::string friendlyMessage;

  void Init() override;
  /// The texts of what would be left: the tournament or the friendly match.
  void Enable(const std::string& arguments) override;
  void HandleBackButton() override { BackButtonCallback(); }
  void RemapReferences(engine::ReferenceMap& map) override;

  void OKButtonCallback();
  void CancelButtonCallback() { BackButtonCallback(); }
  /// Resumes the match and closes through the stack's back operation.
  void BackButtonCallback();
};

}  // namespace game
