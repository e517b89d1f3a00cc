#pragma once
// Lets the hoop model's cloth net ("Visual/Net") be pushed by both characters' capsules, and lets it
// stretch freely once it has settled. Sits on the hoop group's "VisualGroup".

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Cloth;
class Node;
}  // namespace engine

namespace game {

class VisualHoopController : public engine::ComponentT<VisualHoopController> {
 public:
  /// Seconds after the colliders are set until the net's tethers go off.
  static constexpr float TETHER_RELEASE_DELAY = 1.5f;

  /// At every match start: the net of `hoop` collides with every capsule under `playerSkin`, then
  /// under `aiSkin`, replacing any earlier list. A hoop without a cloth net is left alone.
  void SetClothColliders(engine::Node* hoop, engine::Node* playerSkin, engine::Node* aiSkin);

 private:
  engine::Coroutine ReleaseTethers(engine::Ref<engine::Cloth> cloth);
};

}  // namespace game
