#include "content/Scenes.h"

#include "engine/core/Node.h"

namespace content {

namespace {

void BuildMainScene(engine::Scene& scene) {
  // The arena and the screens come with the match and menu work; until then the world holds
  // the scene's fixed anchors.
  scene.CreateNode("Managers");
  scene.CreateNode("Canvas");
}

}  // namespace

void RegisterScenes(engine::Scene& scene) { scene.RegisterScene(MAIN_SCENE, BuildMainScene); }

}  // namespace content
