#pragma once
// The background music tracks, as indices into the AudioManager's track list.

namespace game {

enum class Track { MainMenu = 0, Gameplay = 1 };

}  // namespace game
