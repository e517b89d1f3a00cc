#pragma once
// One of the hoop's three stacked trigger zones: reports characters' colliders entering, staying in
// and leaving it to the HoopController on its parent.

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

class HoopController;

class HoopCollider : public engine::ComponentT<HoopCollider> {
 public:
  /// The layer of the characters' scoring colliders; colliders on other layers are ignored.
  static constexpr int CHARACTER_LAYER = 8;

  /// The zone's number: 1 above the ring, 2 in it, 3 under it.
  int myIndex = 1;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  enum class Report { Enter, Stay, Exit };
  void Forward(engine::Collider& other, Report report);
};

}  // namespace game
