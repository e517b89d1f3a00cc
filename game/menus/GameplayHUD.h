#pragma once
// The match screen: both players' names, scores, character icons and name tags, the countdown and the
// match timer, all 3D labels and icon quads in the arena view. Back during play pauses the match and
// offers to leave the tournament (or the friendly match). In a friendly match the names are the two
// players' and each half of the screen has its tap hint.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/menus/BaseMenu.h"

namespace engine {
class RenderComponent;
class TextMesh;
}  // namespace engine

namespace game {

class GameplayHUD : public engine::ComponentT<GameplayHUD, BaseMenu> {
 public:
  /// The timer turns red at this many whole seconds left.
  static constexpr int TIMER_RED_SECONDS = 9;
  /// Arena units the timer moves down on notched screens.
  static constexpr float TIMER_NOTCH_SHIFT = -0.5f;
  /// The name tags' scale while hidden.
  static constexpr float TAG_HIDDEN_SCALE = 0.01f;
  /// Per second: the tags grow in about 0.71 s and shrink in a third of a second.
  static constexpr float TAG_GROW_SPEED = 1.4f;
  static constexpr float TAG_SHRINK_SPEED = 3.0f;
  /// Seconds "GO !!!" stays after the tags have shrunk.
  static constexpr float GO_HOLD_SECONDS = 0.66f;

  // Scene values: 3D labels, the icon quads and the two name tags (children "Name" and "CharName").
  engine::Ref<engine::TextMesh> playerName;
  engine::Ref<engine::TextMesh> aiName;
  engine::Ref<engine::TextMesh> playerScore;
  engine::Ref<engine::TextMesh> aiScore;
  engine::Ref<engine::TextMesh> startTimer;
  engine::Ref<engine::TextMesh> timer;
  engine::Ref<engine::RenderComponent> playerIconRenderer;
  engine::Ref<engine::RenderComponent> aiIconRenderer;
  engine::Ref<engine::Node> nameTagPlayer;
  engine::Ref<engine::Node> nameTagAI;

  /// The seconds the timer shows for `timeLeft`: rounded up, never below 0.
  static int TimerSeconds(float timeLeft);

  /// Notch adjustment, the base Init, the match's events (scores also follow every reset), the tags
  /// hidden.
  void Init() override;
  /// Names, icons, tags and scores of this match; the tap hint hidden.
  void Enable(const std::string& arguments) override;
  /// The back key, then the timer's text and colour.
  void Update() override;
  void HandleBackButton() override { BackButtonCallback(); }
  void RemapReferences(engine::ReferenceMap& map) override;

  void ScoreAdded(bool isPlayer);
  /// Counts down from `counterStartValue`, then "GO !!!", then the tap hint.
  void ShowStartTimer(int counterStartValue);
  void SetPlayerScore();
  void SetAIScore();
  /// While a match runs and no popup lies over the HUD: pauses it and opens the quit-tournament popup.
  void BackButtonCallback();

 private:
  engine::Coroutine StartCountDown(int counterStartValue);
  void ScaleTags(float scale);

  int counterStartValue = 0;
  float counterStartValueFloat = 0;
  float scaleValueT = 0;
  engine::ScopedConnection scoreConnection;
  engine::ScopedConnection timerConnection;
  engine::ScopedConnection initConnection;
};

}  // namespace game
