#pragma once
// On each of the rim's solid colliders: a hit makes the hoop shake.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
struct Collision;
}

namespace game {

class HoopController;

class HoopRingCollider : public engine::ComponentT<HoopRingCollider> {
 public:
  /// The hoop that shakes. Hoop models are made apart from the scene's hoop group, so when it is
  /// unset the nearest HoopController above the collider is taken at the first hit.
  engine::Ref<HoopController> hoopController;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void RemapReferences(engine::ReferenceMap& map) override;
};

}  // namespace game
