#include "game/match/CharacterIconStage.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace game {

void CharacterIconStage::Start() { StartCoroutine("RemoveAfterRender", RemoveAfterRender()); }

// The icon cameras have drawn by the end of the first frame; the textures keep the pictures, and the
// stage would cost sixteen camera passes every frame from here on.
engine::Coroutine CharacterIconStage::RemoveAfterRender() {
  co_await engine::EndOfFrame{};
  engine::Engine::Get().GetScene().Destroy(&GetNode());
}

}  // namespace game
