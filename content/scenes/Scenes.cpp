/*
 * Ties each scene name to its builder; the lambda supplies the extra argument the boot builder
 * needs.
 */
#include "content/scenes/Scenes.h"

#include "content/scenes/BootScene.h"
#include "content/scenes/MainScene.h"

namespace content {

void RegisterScenes(engine::Scene& scene) {
  scene.RegisterScene(BOOT_SCENE, [](engine::Scene& s) { BuildBootScene(s, MAIN_SCENE); });
  scene.RegisterScene(MAIN_SCENE, BuildMainScene);
}

}  // namespace content
