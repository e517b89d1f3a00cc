#pragma once
// A short-lived photo stage: visual copies of the character models in front of cameras that draw into
// their icon textures. It lives for exactly one frame, headless too (with a window, that frame's
// render draws the icons), then removes itself.

#include "engine/core/Component.h"

namespace game {

class CharacterIconStage : public engine::ComponentT<CharacterIconStage> {
 public:
  void Start() override;

 private:
  engine::Coroutine RemoveAfterRender();
};

}  // namespace game
