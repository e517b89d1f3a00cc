#include "game/match/InputController.h"

#include "engine/core/Engine.h"
#include "game/match/GameplayManager.h"
#include "game/ExecutionOrder.h"

namespace game {

int InputController::ExecutionOrder() const { return ExecutionOrders::MATCH_COMPONENTS; }

void InputController::Update() {
  GameplayManager* match = GameplayManager::instance;
  if (!match || match->GetGamePaused() || !match->GetGameplayStarted() || match->GetGameFinished()) return;
  auto& engine = engine::Engine::Get();
  const engine::Input& input = engine.GetInput();
  using engine::Key;
  const bool left = input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::A);
  const bool right = input.GetKeyDown(Key::Right) || input.GetKeyDown(Key::D);
  bool isRight = false;
  if (input.GetPointerDown()) {
    // The middle pixel counts as right; a left key in the same frame wins over the pointer.
    const float half = static_cast<float>(engine.GetScreen().GetWidth()) * 0.5f;
    isRight = !left && input.GetPointerPosition().x >= half;
  } else if (left || right) {
    isRight = !left;
  } else {
    return;
  }
  match->ApplyForce(isRight);
}

}  // namespace game
