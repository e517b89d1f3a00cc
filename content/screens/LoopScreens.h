#pragma once
// The screens of the tournament loop, each from its own builder file: the end screen, the bracket,
// the trophy screen and the diamond reward screen. Each is a node under `canvas` with its screen
// component, hidden until the menu stack opens it.

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {
class DiamondScreen;
class EndScreen;
class TournamentScreen;
class TrophyScreen;
}  // namespace game

namespace content {

/// "EndScreen": the win picture ("YOU WIN!") or the loss picture ("YOU LOST") over the arena.
game::EndScreen* BuildEndScreen(engine::Scene& scene, engine::Node& canvas);
/// "TournamentScreen": the three rounds side by side, the trophy under them and continue.
game::TournamentScreen* BuildTournamentScreen(engine::Scene& scene, engine::Node& canvas);
/// "TrophyScreen": the trophy with its rays and sparkles, or the lost panel; look inside, no thanks,
/// continue.
game::TrophyScreen* BuildTrophyScreen(engine::Scene& scene, engine::Node& canvas);
/// "DiamondScreen": the gem, the "+N" label, the claim, no-thanks and continue buttons.
game::DiamondScreen* BuildDiamondScreen(engine::Scene& scene, engine::Node& canvas);

}  // namespace content
