#pragma once
// The blinking hint over the two halves of the screen that tells a new player where to tap; in a
// friendly match for two, each player's half has its own.

#include "engine/core/Component.h"

namespace game {

class Tutorial : public engine::ComponentT<Tutorial> {
 public:
  /// The hint stops showing once this many finals have been played.
  static constexpr int FINALS_BEFORE_HIDING = 3;
  /// After this many seconds the hint goes at its next near-invisible moment.
  static constexpr float SHOW_SECONDS = 4.0f;

  // Scene value: the hint of the second player's half, shown only in a friendly match.
  bool secondPlayerHint = false;

  /// Shows or hides the hint; the stored finals count can veto showing it, except in a friendly match,
  /// whose split screen is new to both players each time.
  void ShowTutorial(bool value);
  /// Blinks the markers and captions while shown.
  void Update() override;

  float GetDelayTime() const { return delayTime; }

 private:
  void SetAlpha(float alpha);

  float delayTime = 0;
};

}  // namespace game
