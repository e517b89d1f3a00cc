#pragma once
// Registers the game's scenes with the world by name.

#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* MAIN_SCENE = "Main";
inline constexpr const char* BOOT_SCENE = "Boot";

/// Registers every scene the program can load: "Boot", which hands over to "Main", and "Main".
void RegisterScenes(engine::Scene& scene);

}  // namespace content
