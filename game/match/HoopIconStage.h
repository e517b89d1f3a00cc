#pragma once
// A short-lived photo stage: a visual copy of a hoop model in front of a camera that draws into the
// hoop's icon texture. It lives for exactly one frame, headless too (with a window, that frame's
// render draws the icon), then removes itself.

#include "engine/core/Component.h"

namespace game {

class HoopIconStage : public engine::ComponentT<HoopIconStage> {
 public:
  void Start() override;

 private:
  engine::Coroutine RemoveAfterRender();
};

}  // namespace game
