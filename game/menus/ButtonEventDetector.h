#pragma once
// The click of every button press anywhere: it sits beside the event system and, whenever a press
// has selected a button, plays "ButtonClick" and clears the selection, so each press sounds once and
// no screen plays its own click.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class EventSystem;
}

namespace game {

class ButtonEventDetector : public engine::ComponentT<ButtonEventDetector> {
 public:
  /// Found on the same node when it starts.
  engine::Ref<engine::EventSystem> myEventSystem;

  void Start() override;
  void Update() override;
  void RemapReferences(engine::ReferenceMap& map) override;
};

}  // namespace game
