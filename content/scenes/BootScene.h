#pragma once
// The boot scene: the one boot object that records the start and opens the main scene.

namespace engine {
class Scene;
}

namespace content {

/// Creates the node "GameController" with a GameController that loads `mainSceneName`.
void BuildBootScene(engine::Scene& scene, const char* mainSceneName);

}  // namespace content
