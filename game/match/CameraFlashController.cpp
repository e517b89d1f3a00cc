/*
 * A countdown and a coroutine share one timer so that flashes come one after another. Update
 * counts the pause down during play, then starts the fade on a randomly picked child; the fade
 * ends by drawing a new pause, which lets Update fire again.
 */
#include "game/match/CameraFlashController.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/render/SpriteRenderer.h"
#include "game/match/GameplayManager.h"
#include "game/ExecutionOrder.h"

namespace game {

int CameraFlashController::ExecutionOrder() const { return ExecutionOrders::MATCH_COMPONENTS; }

void CameraFlashController::Start() {
  allFlashes.clear();
  engine::Node& node = GetNode();
  for (size_t i = 0; i < node.GetChildCount(); ++i) {
    engine::Node* flash = node.GetChild(i);
    flash->SetActive(false);
    allFlashes.emplace_back(flash);
  }
  delayTime = engine::Engine::Get().GetRandom().Range(minDelay, maxDelay);
}

void CameraFlashController::RemapReferences(engine::ReferenceMap& map) {
  for (auto& flash : allFlashes) map(flash);
}

void CameraFlashController::Update() {
  const GameplayManager* match = GameplayManager::instance;
  if (!match || !match->GetGameplayStarted() || match->GetGameFinished() || allFlashes.empty()) return;
  delayTime -= engine::Engine::Get().GetTime().GetDeltaTime();
  if (delayTime < 0) {
    const int pick = engine::Engine::Get().GetRandom().Range(0, int(allFlashes.size()));
    // Parked first, so that no second flash starts during this fade.
    delayTime = FADING_DELAY;
    StartCoroutine("Flash", Flash(allFlashes[size_t(pick)]));
  }
}

engine::Coroutine CameraFlashController::Flash(engine::Ref<engine::Node> flash) {
  auto& engine = engine::Engine::Get();
  if (engine::Node* node = flash.Get()) node->SetActive(true);
  float a = 1;
  // Alpha drops by dt / holdTime a frame: at 60 frames a second and 0.3 s that is about 0.056, so
  // some 18 frames. The node is looked up again after every wait because it may be gone.
  while (a > 0) {
    if (engine::Node* node = flash.Get()) {
      if (auto* sprite = node->GetComponent<engine::SpriteRenderer>())
        sprite->GetMaterial().color = {1, 1, 1, a};
    }
    a -= engine.GetTime().GetDeltaTime() / holdTime;
    co_await engine::NextFrame{};
  }
  if (engine::Node* node = flash.Get()) node->SetActive(false);
  delayTime = engine.GetRandom().Range(minDelay, maxDelay);
}

}  // namespace game
