#pragma once
// The screen at the end of a match: the win picture (also for a draw) or the loss picture, then, three
// seconds later, the diamond reward screen (when diamonds were picked up) or the tournament screen.

#include <string>

#include "engine/core/Object.h"
#include "game/menus/BaseMenu.h"

namespace game {

class EndScreen : public engine::ComponentT<EndScreen, BaseMenu> {
 public:
  /// Seconds before the screen moves on: a pause, then a beat more.
  static constexpr float FIRST_WAIT = 2.5f;
  static constexpr float SECOND_WAIT = 0.5f;

  // Scene values.
  engine::Ref<engine::Node> winGroup;
  engine::Ref<engine::Node> lostGroup;

  void Init() override;
  /// Shows the picture of the result and starts the way on.
  void Enable(const std::string& arguments) override;
  /// The end screen cannot be left by hand.
  void BackButtonCallback() {}
  void HandleBackButton() override { BackButtonCallback(); }
  void RemapReferences(engine::ReferenceMap& map) override;

 private:
  engine::Coroutine ShowDiamondsScreenAfterSomeTime();
};

}  // namespace game
