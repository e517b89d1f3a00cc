#pragma once
// A highlight strip that sweeps across a button again and again: from (-45, 106) to (45, 106) in its
// parent's units in about 0.77 s, then back to the start at once.

#include "engine/core/Component.h"

namespace game {

class ShineLine : public engine::ComponentT<ShineLine> {
 public:
  /// Ends of the sweep in the parent's interface units, and its rate per second.
  static constexpr float START_X = -45.0f;
  static constexpr float END_X = 45.0f;
  static constexpr float SWEEP_Y = 106.0f;
  static constexpr float SPEED = 1.3f;

  /// Progress of the current sweep, 0 to 1; kept while the node is hidden.
  float t = 0;

  void Start() override;
  void Update() override;
};

}  // namespace game
