#pragma once
// The start-up order of the game's components, in one place.
//
// The engine runs every phase (Awake, OnEnable, Start, the updates) in ascending execution order, so a
// component whose Start reads another's state returns a larger number here than the one it reads:
//   services guard - a duplicate services object switches its services off before they wake;
//   tuning values  - load the AI name list and the price tables;
//   game state     - loads the stored values and the current tournament (draws AI names from the tuning);
//   catalog        - shares the tuning's price tables;
//   match control  - reads the tournament and the chosen hoop, sets the screen flags, resets the arena;
//   match replay   - records each frame of play before the match parts act in it, and repeats them;
//   match parts    - subscribe to the match controller's events;
//   menu stack     - initialises and hides every screen, then opens the main menu;
//   view anchors   - hold the match screen's 3D labels in the camera's view, after it has fitted
//                    itself to the screen.
// Components not listed keep the engine default of 0. Gaps leave room for later additions.

namespace game::ExecutionOrders {

inline constexpr int SERVICES_GUARD = -600;
inline constexpr int TUNING_VALUES = -500;
inline constexpr int GAME_STATE = -400;
inline constexpr int CATALOG = -300;
inline constexpr int MATCH_CONTROLLER = -200;
inline constexpr int MATCH_REPLAY = -150;
inline constexpr int MATCH_COMPONENTS = -100;
inline constexpr int MENU_STACK = 100;
inline constexpr int VIEW_ANCHORS = 200;

}  // namespace game::ExecutionOrders
