#pragma once
// A short-lived photo stage: a visual copy of a hoop model in front of a camera that draws into the
// hoop's icon texture. Its camera waits for its turn (none in the first frame, so the first screen
// shows as soon as it can), draws for one frame, headless too, then the stage removes itself.

#include "engine/core/Component.h"

namespace game {

class HoopIconStage : public engine::ComponentT<HoopIconStage> {
 public:
  /// Frames after the first one that this stage waits before its picture is taken.
  int turn = 0;

  void Start() override;

 private:
  engine::Coroutine PhotographInTurn();
};

}  // namespace game
