#include "game/menus/ShineLine.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace game {

void ShineLine::Start() {
  t = 0;
  GetNode().SetLocalPosition({START_X, SWEEP_Y, 0});
}

void ShineLine::Update() {
  const float at = std::clamp(t, 0.0f, 1.0f);
  GetNode().SetLocalPosition({START_X + (END_X - START_X) * at, SWEEP_Y, 0});
  t += engine::Engine::Get().GetTime().GetDeltaTime() * SPEED;
  if (t > 1) {
    // No pause between sweeps: the strip jumps back and sets off again.
    t = 0;
    GetNode().SetLocalPosition({START_X, SWEEP_Y, 0});
  }
}

}  // namespace game
