#include "game/match/CharacterIconStage.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"

namespace game {

void CharacterIconStage::Start() {
  for (engine::Camera* camera : GetNode().GetComponentsInChildren<engine::Camera>())
    camera->SetEnabled(false);
  StartCoroutine("PhotographInTurn", PhotographInTurn());
}

// Each icon is a whole camera pass of a character; sixteen of them made the first frame twice as
// slow. A texture keeps its picture once drawn, so each copy goes right after its frame.
engine::Coroutine CharacterIconStage::PhotographInTurn() {
  engine::Scene& scene = engine::Engine::Get().GetScene();
  co_await engine::EndOfFrame{};
  std::vector<engine::Node*> spots;
  for (engine::Camera* camera : GetNode().GetComponentsInChildren<engine::Camera>(true))
    spots.push_back(camera->GetNode().GetParent());
  for (engine::Node* spot : spots) {
    for (engine::Camera* camera : spot->GetComponentsInChildren<engine::Camera>(true))
      camera->SetEnabled(true);
    co_await engine::EndOfFrame{};
    scene.Destroy(spot);
  }
  scene.Destroy(&GetNode());
}

}  // namespace game
