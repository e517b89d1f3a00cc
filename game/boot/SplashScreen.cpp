#include "game/boot/SplashScreen.h"

#include "game/boot/GameController.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/match/GameplayManager.h"
#include "game/ExecutionOrder.h"

namespace game {

int SplashScreen::ExecutionOrder() const { return ExecutionOrders::MATCH_COMPONENTS; }

void SplashScreen::Start() {
  // A direct start never saw the boot scene, so there is nothing to cover; the flag keeps its value.
  if (!GameplayManager::instance || !GameplayManager::instance->GetStartedFromInitial()) Remove();
}

void SplashScreen::Update() {
  const double now = engine::Engine::Get().GetTime().GetRealtimeSinceStartup();
  // Counted from the boot object's creation, not from this scene's load.
  if (now - GameController::splashScreenTime > initialDelayTime) {
    GameController::splashScreenInFront = false;
    Remove();
  }
}

void SplashScreen::Remove() {
  SetEnabled(false);
  GetNode().GetScene().Destroy(&GetNode());
}

}  // namespace game
