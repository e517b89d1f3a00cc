#pragma once
// The main scene: the arena and its match, the persistent state and the catalog, the long-lived
// services object, the audio, and the screens under "Canvas" with the splash overlay.

namespace engine {
class Scene;
}

namespace content {

/// Builds every root of the main scene. The components start in the game's start-up order: tuning
/// values, player state, catalog and match controller, match components, menu stack.
void BuildMainScene(engine::Scene& scene);

}  // namespace content
