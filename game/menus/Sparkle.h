#pragma once
// A star that turns a quarter turn a second clockwise and pulses between 0.2 and 1.0 of its size.

#include "engine/core/Component.h"

namespace game {

class Sparkle : public engine::ComponentT<Sparkle> {
 public:
  /// Degrees per second about z; negative turns clockwise on screen.
  static constexpr float TURN_SPEED = -90.0f;

  /// Seconds added to the clock of the pulse, so sparkles side by side do not pulse in step.
  float timeOffset = 0;

  /// The scale of the pulse at `time` seconds since the start: (sin(4 (time + offset)) + 1) 0.4 + 0.2.
  static float PulseScale(double time, float timeOffset);

  void Update() override;
};

}  // namespace game
