#pragma once
// A short-lived photo stage: visual copies of the character models in front of cameras that draw into
// their icon textures. The first frame draws none of them, so the first screen shows as soon as it
// can; from the next frame on, one copy a frame is photographed and removed (headless too), then the
// stage removes itself.

#include "engine/core/Component.h"

namespace game {

class CharacterIconStage : public engine::ComponentT<CharacterIconStage> {
 public:
  void Start() override;

 private:
  engine::Coroutine PhotographInTurn();
};

}  // namespace game
