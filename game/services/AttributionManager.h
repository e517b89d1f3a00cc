#pragma once
// Starts the attribution service and reports the app launch.

#include "engine/core/Component.h"

namespace game {

class AttributionManager : public engine::ComponentT<AttributionManager> {
 public:
  /// The build's attribution developer key and package identifier (build configuration values).
  static const char* const DEV_KEY;
  static const char* const PACKAGE_ID;

  /// Sets the developer key, sets the app id to the package identifier, initialises the service with
  /// the key and this object's name as the callback receiver, and reports the launch.
  void Start() override;
};

}  // namespace game
