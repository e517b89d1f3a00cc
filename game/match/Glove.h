#pragma once
// A rotating arm of the final's glove obstacle: turns its node about its local z axis.

#include "engine/core/Component.h"

namespace game {

class Glove : public engine::ComponentT<Glove> {
 public:
  /// Degrees per second about local z; negative turns clockwise as the camera sees it.
  static constexpr float DEGREES_PER_SECOND = -130.0f;

  /// Turns by the frame time, unless the instant replay drives the arena (it calls Turn itself).
  void Update() override;
  /// Turns by `dt` seconds' worth.
  void Turn(float dt);
};

}  // namespace game
