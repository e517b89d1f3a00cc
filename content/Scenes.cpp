/*
 * Maps scene names to builder functions; the boot scene's builder also receives the main scene's
 * name.
 */
#include "content/Scenes.h"

#include "content/BootScene.h"
#include "content/MainScene.h"

namespace content {

void RegisterScenes(engine::Scene& scene) {
  scene.RegisterScene(BOOT_SCENE, [](engine::Scene& s) { BuildBootScene(s, MAIN_SCENE); });
  scene.RegisterScene(MAIN_SCENE, BuildMainScene);
}

}  // namespace content
