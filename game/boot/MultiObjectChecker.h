#pragma once
// Keeps the services object unique: the first one survives scene loads, a later copy switches its
// service components off and destroys itself before they do any work.

#include "engine/core/Component.h"

namespace game {

class MultiObjectChecker : public engine::ComponentT<MultiObjectChecker> {
 public:
  /// The first services object's checker; null until one is created, cleared when it is destroyed.
  static MultiObjectChecker* instance;

  /// Before every service component, so a duplicate's services never wake.
  int ExecutionOrder() const override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
