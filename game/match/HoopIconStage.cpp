#include "game/match/HoopIconStage.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace game {

void HoopIconStage::Start() { StartCoroutine("RemoveAfterRender", RemoveAfterRender()); }

// The icon camera has drawn by the end of the first frame; the texture keeps the picture, and the
// stage would only cost a camera pass every frame from here on.
engine::Coroutine HoopIconStage::RemoveAfterRender() {
  co_await engine::EndOfFrame{};
  engine::Engine::Get().GetScene().Destroy(&GetNode());
}

}  // namespace game
