#pragma once
// The bracket between matches: three rounds side by side, the player against each opponent, a cross
// landing on the loser of the round just played, the trophy at the end shrinking and coming back one
// lower when a loss has cost it, and the next opponent's face revealed. Continue (or back) starts the
// next match, or after the final opens the trophy screen.

#include <string>

#include "engine/core/Object.h"
#include "game/menus/BaseMenu.h"

namespace engine {
class Text;
}

namespace game {

class TournamentScreen : public engine::ComponentT<TournamentScreen, BaseMenu> {
 public:
  /// Interface units the panel slides in from the left.
  static constexpr float PANEL_SLIDE = 500.0f;
  /// The cross starts this many times its size and lands in a third of a second.
  static constexpr float CROSS_START_SCALE = 70.0f;
  /// Trophy levels.
  static constexpr int GOLD = 3;

  // Scene values. Every holder has "PlayerIconGroup/Name", "PlayerIconGroup/Icon",
  // "PlayerIconGroup/X" and the same under "AIIconGroup"; holder3 also "TrophyGroup" with
  // "TrophyGold", "TrophySilver", "TrophyBronze" and the label "TrophyName".
  engine::Ref<engine::Text> diamondValue;
  engine::Ref<engine::Text> trophiesValue;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Node> holder1;
  engine::Ref<engine::Node> holder2;
  engine::Ref<engine::Node> holder3;
  engine::Ref<engine::Node> panel;
  engine::Ref<engine::Node> continueButton;

  /// "GOLD", "SILVER", "BRONZE" for 3, 2, 1; empty for 0.
  static const char* TrophyName(int trophy);

  /// Notch places, the base Init, the panel's slide.
  void Init() override;
  /// Fills the bracket from the tournament and starts the animations.
  void Enable(const std::string& arguments) override;
  void HandleBackButton() override { ShowNextMenu(); }
  void RemapReferences(engine::ReferenceMap& map) override;

  void ContinueButtonCallback() { ShowNextMenu(); }
  void BackButtonCallback() { ShowNextMenu(); }

  int GetPreviousTrophy() const { return previousTrophy; }
  int GetNextTrophy() const { return nextTrophy; }

 private:
  engine::Node* Holder(int round) const;
  void ShowTrophy(int trophy);
  void ShowNextMenu();
  engine::Coroutine AnimateExtraElements();
  engine::Coroutine AnimateWinLoss();

  glm::vec3 panelStartingPosition{0, 0, 0};
  glm::vec3 panelFinalPosition{0, 0, 0};
  engine::Ref<engine::Node> animatedX;
  engine::Ref<engine::Node> spawnedX;
  int previousTrophy = GOLD;
  int nextTrophy = GOLD;
};

}  // namespace game
