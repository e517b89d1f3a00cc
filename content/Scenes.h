#pragma once
// Registers the game's scenes with the world by name.

#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* MAIN_SCENE = "Main";

/// Registers every scene the program can load.
void RegisterScenes(engine::Scene& scene);

}  // namespace content
