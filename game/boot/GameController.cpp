/*
 * Stamps the boot time for the splash overlay, makes its node persistent and then requests the
 * main scene, in that order, so the node is already protected when the load happens.
 */
#include "game/boot/GameController.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/match/GameplayManager.h"

namespace game {

GameController* GameController::instance = nullptr;
float GameController::splashScreenTime = 0;
bool GameController::splashScreenInFront = true;

void GameController::Awake() {
  instance = this;
  auto& engine = engine::Engine::Get();
  splashScreenTime = static_cast<float>(engine.GetTime().GetRealtimeSinceStartup());
  GetNode().SetPersistent(true);
  engine.GetScene().LoadScene(mainMenuSceneName);
}

void GameController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameController::StartGameplay() {
  // Does nothing while no match controller exists.
  if (GameplayManager::instance) GameplayManager::instance->StartGameplay();
}

}  // namespace game
