/*
 * Sets up one node whose controller is told by the caller which scene follows, so no name is fixed
 * here.
 */
#include "content/scenes/BootScene.h"

#include "game/boot/GameController.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace content {

void BuildBootScene(engine::Scene& scene, const char* mainSceneName) {
  auto* controller = scene.CreateNode("GameController")->AddComponent<game::GameController>();
  controller->mainMenuSceneName = mainSceneName;
}

}  // namespace content
