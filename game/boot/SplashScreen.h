#pragma once
// The overlay that covers the main scene for a moment after boot; it removes itself.

#include "engine/core/Component.h"

namespace game {

class SplashScreen : public engine::ComponentT<SplashScreen> {
 public:
  /// Seconds after the boot object's creation that the overlay stays.
  float initialDelayTime = 2;

  /// After the match controller, which knows whether the boot scene came first.
  int ExecutionOrder() const override;
  /// Without the boot scene the overlay goes at once.
  void Start() override;
  /// Goes once the delay since boot is over.
  void Update() override;

 private:
  void Remove();
};

}  // namespace game
