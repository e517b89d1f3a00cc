#include "game/match/HoopIconStage.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"

namespace game {

void HoopIconStage::Start() {
  for (engine::Camera* camera : GetNode().GetComponentsInChildren<engine::Camera>())
    camera->SetEnabled(false);
  StartCoroutine("PhotographInTurn", PhotographInTurn());
}

// The texture keeps the picture once drawn, and the stage would cost a camera pass every frame.
engine::Coroutine HoopIconStage::PhotographInTurn() {
  for (int frame = 0; frame <= turn; ++frame) co_await engine::EndOfFrame{};
  for (engine::Camera* camera : GetNode().GetComponentsInChildren<engine::Camera>(true))
    camera->SetEnabled(true);
  co_await engine::EndOfFrame{};
  engine::Engine::Get().GetScene().Destroy(&GetNode());
}

}  // namespace game
