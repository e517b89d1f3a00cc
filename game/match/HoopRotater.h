#pragma once
// Spins a display model about its vertical axis.

#include "engine/core/Component.h"

namespace game {

class HoopRotater : public engine::ComponentT<HoopRotater> {
 public:
  /// Degrees per second.
  float rotationSpeed = 50;

  void Update() override;
};

}  // namespace game
