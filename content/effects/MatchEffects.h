#pragma once
// The life of the arena around the rules: arena diamonds, the particle effects, the crowd's camera
// flashes, the two leader flames, the praise word, the screen-shape layout and the hoop net's contact
// with the characters.

#include "content/models/Arena.h"

namespace game {
class DiamondSpawner;
class Encourage;
class FXManager;
class Lit;
}  // namespace game

namespace content {

/// What AddArenaLife made that the main scene builder wires into the match controller and the tools.
struct ArenaLife {
  /// The spawner on "Managers"; its DiamondSpawned / DiamondPickedUp events serve the match trace.
  game::DiamondSpawner* diamondSpawner = nullptr;
  game::FXManager* fxManager = nullptr;
  /// The flames ("PlayerLit", "AILit"): the match controller's `playerLit` and `aiLit`.
  game::Lit* playerLit = nullptr;
  game::Lit* aiLit = nullptr;
  /// The praise word, child "Encourage" of the match screen "GameplayHUD".
  game::Encourage* encourage = nullptr;
};

/// Adds everything to the main scene, after the arena, "Managers", "Canvas" and the match screen
/// exist: the spawner on `managers` (diamonds go under "DiamondGroup", made if missing), the effects
/// with their templates, the flash controller on the arena's "CameraFlashes", the flames, the layout,
/// the net controller on "VisualGroup", and the praise word under the match screen `hud`.
ArenaLife AddArenaLife(engine::Scene& scene, const ArenaNodes& arena, engine::Node& managers,
                       engine::Node& canvas, engine::Node& hud);

/// The match screen's child "Encourage" under `hud`: a 3D text word that the screen's own component
/// finds there.
game::Encourage* BuildEncourage(engine::Scene& scene, engine::Node& hud);

}  // namespace content
