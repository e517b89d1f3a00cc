#pragma once
// Closes a tournament: the trophy its wins earned (gold, silver, bronze, or a panel for a tournament
// lost), counted as played and, for gold, added to the player's trophies. A rewarded video opens the
// trophy for its diamonds; no thanks (after 2 s) or any other way out forfeits them. Every way out
// draws a fresh tournament.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/menus/BaseMenu.h"

namespace engine {
class Text;
}

namespace game {

class TrophyScreen : public engine::ComponentT<TrophyScreen, BaseMenu> {
 public:
  /// Units the trophy drops in from, its starting size, and the wobble that follows.
  static constexpr float TROPHY_DROP = 70.0f;
  static constexpr float TROPHY_START_SCALE = 0.38f;
  static constexpr float WOBBLE_DEGREES = 10.0f;
  static constexpr float NO_THANKS_DELAY = 2.0f;
  static constexpr float NEXT_SCREEN_DELAY = 0.5f;

  // Scene values.
  engine::Ref<engine::Text> diamondValue;
  engine::Ref<engine::Text> trophiesValue;
  /// Children "TrophyGold", "TrophySilver", "TrophyBronze", "Sparkle1".."Sparkle3" and "ShineLine".
  engine::Ref<engine::Node> trophyGroup;
  engine::Ref<engine::Node> titleText;
  engine::Ref<engine::Node> lookInside;
  engine::Ref<engine::Node> noThanks;
  engine::Ref<engine::Node> continueButton;

  void Init() override;
  /// Counts the tournament, awards gold, shows the trophy of its wins and animates it.
  void Enable(const std::string& arguments) override;
  void HandleBackButton() override { BackButtonCallback(); }
  void RemapReferences(engine::ReferenceMap& map) override;

  /// Asks for the video that opens the trophy; with none to show, the popup says so and the trophy
  /// stays on offer.
  void LookInsideCallback();
  void TrophyScreenAdFinished(bool watched);
  void NoThanksCallback() { BackButtonCallback(); }
  /// Leaves for the main menu with a fresh tournament; ignored while a video is awaited.
  void BackButtonCallback();

  int GetNumWins() const { return numWins; }
  bool IsWaitingForAdToFinish() const { return waitingForAdToFinish; }

 private:
  void EndTournament();
  engine::Coroutine AnimateTrophy();
  engine::Coroutine ShowNoThanksAfterSomeTime();
  engine::Coroutine NextScreenAfterSometime();

  glm::vec3 trophyFinalPosition{0, 0, 0};
  glm::vec3 trophyStartPosition{0, 0, 0};
  glm::vec3 trophyFinalScale{1, 1, 1};
  glm::vec3 trophyStartScale{TROPHY_START_SCALE, TROPHY_START_SCALE, TROPHY_START_SCALE};
  int numWins = 0;
  bool waitingForAdToFinish = false;
  engine::ScopedConnection adConnection;
};

}  // namespace game
