#pragma once
// The match screen's nodes: the 3D labels, icon quads and name tags in the arena view, the tap hint
// and its localized headline.

#include "content/models/Arena.h"

namespace game {
class GameplayHUD;
}

namespace content {

/// The node "GameplayHUD" under `canvas` with its screen component. The top bar (both players' icons
/// and names, the timer) and the countdown hold their places in the camera's view; the name tags
/// stand over the characters' stand points; the scores are the floor plates' own labels. Its child
/// "Tutorial" is the tap hint, with the headline "Tutorial/HUD/CopChaseStarted"; "SecondPlayerTutorial"
/// is the second player's, turned to be read from the far side of the table.
game::GameplayHUD* BuildGameplayHud(engine::Scene& scene, engine::Node& canvas, const ArenaNodes& arena);

}  // namespace content
