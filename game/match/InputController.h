#pragma once
// Turns taps on the two halves of the screen, and the keys A / D / arrows, into the human's jumps.

#include "engine/core/Component.h"

namespace game {

class InputController : public engine::ComponentT<InputController> {
 public:
  int ExecutionOrder() const override;
  /// At most one jump request per frame, only while the match runs and is not paused.
  void Update() override;
};

}  // namespace game
