#pragma once
// Random camera flashes in the crowd while the match runs: one flash sprite at a time pops up white
// and fades out, then a short random pause. Sits on the parent of the flash sprites, one per child.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
}

namespace game {

class CameraFlashController : public engine::ComponentT<CameraFlashController> {
 public:
  /// Time until the next flash while one is fading: far beyond any match.
  static constexpr float FADING_DELAY = 10000;

  /// The node's direct children, one flash sprite each (at least one).
  std::vector<engine::Ref<engine::Node>> allFlashes;
  /// Seconds of pause between flashes, and of one flash's fade.
  float minDelay = 0.5f;
  float maxDelay = 1.5f;
  float holdTime = 0.3f;
  /// Seconds until the next flash.
  float delayTime = 0;

  int ExecutionOrder() const override;
  /// Takes the children, hides them and draws the first pause.
  void Start() override;
  /// Counts down while the match runs and fires a random flash.
  void Update() override;
  void RemapReferences(engine::ReferenceMap& map) override;

 private:
  engine::Coroutine Flash(engine::Ref<engine::Node> flash);
};

}  // namespace game
