#pragma once
// A self-contained rate-the-game panel with three buttons (rate now, later, never) and an attempt
// counter. Scene buttons and events call its operations; nothing in the game flow opens it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
class ReferenceMap;
}  // namespace engine

namespace game {

class RatingUI : public engine::ComponentT<RatingUI> {
 public:
  /// Attempts required before the prompt; nothing compares the counter with it yet.
  static constexpr int attemptsRequired = 3;
  /// The game's rating page (build configuration), opened in the browser by rate now.
  static const char* const RATING_URL;

  /// The panel shown and hidden (scene data).
  void SetPanel(engine::Node* node);
  void RemapReferences(engine::ReferenceMap& map) override;

  void MadeAttempt() { ++playerAttempts; }
  void AchievedHighscore() { OpenRatingPrompt(); }
  /// Shows the panel.
  void OpenRatingPrompt();
  /// Opens the rating page, then closes.
  void OnClickRateNow();
  /// Starts counting attempts afresh, then closes.
  void OnClickRateLater();
  /// Closes; nothing is remembered, so the prompt may open again.
  void OnClickNever() { Close(); }

  int GetPlayerAttempts() const { return playerAttempts; }

 private:
  void Close();

  int playerAttempts = 0;
  engine::Ref<engine::Node> panel;
};

}  // namespace game
