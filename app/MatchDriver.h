#pragma once
// The per-frame side of the match tools, placed in the main scene: starts the match (or a friendly
// match for two), feeds replayed and bot inputs (taps, keys, typed text) through the engine's input
// like a player's (in a match, and on every screen of a tournament when autoplaying), records the
// inputs the game saw, counts finished tournaments (after the screen bot's shopping that follows each)
// and the bots' friendly match, and writes the trace of every match, screen and customization event
// and of the characters' root bones.

#include <glm/vec2.hpp>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/menus/MenuController.h"

namespace rr {

class MatchSession;

class MatchDriver : public engine::ComponentT<MatchDriver> {
 public:
  explicit MatchDriver(MatchSession* session) : session(session) {}

  /// After the menu stack, so a started match replaces the main menu it opened.
  int ExecutionOrder() const override;
  /// Joins the match controller's events before its first reset.
  void Awake() override;
  void Start() override;
  /// Records this frame's inputs, then injects replayed and bot inputs for the next frame.
  void Update() override;
  /// Notes the start and the end of play and takes the samples, after the frame's physics and logic.
  void LateUpdate() override;

  /// Starts a match as the main menu's play button does.
  static void StartMatch();
  /// Starts a friendly match for two as the main menu's button for it does.
  static void StartFriendlyMatch();

 private:
  void Record();
  void Replay();
  void Autoplay();
  void CountTournaments();
  /// A screen settled: the screen bot picks the button a player would tap, to be tapped shortly.
  void PlanTap(game::MenuType screen, const std::vector<game::MenuButtonSpot>& buttons);
  void TapPlanned();
  /// Plans a tap on a settled screen that comes back on top (a popup over it closed) or that waits
  /// with nothing planned.
  void WatchTop();

  MatchSession* session = nullptr;
  size_t replayIndex = 0;
  bool wasStarted = false;
  bool wasFinished = false;
  bool sawTrophy = false;
  bool sawFriendlyEnd = false;
  // The screen bot was told the tournament it is back from is over.
  bool shopOpened = false;
  // The screen tap the bot will make, at which game time, on which screen.
  struct PlannedTap {
    game::MenuType screen;
    glm::vec2 pixel;
    double at;
  };
  std::optional<PlannedTap> plannedTap;
  // Screens whose entry animation has settled since they were last opened.
  std::set<game::MenuType> settledScreens;
  const game::BaseMenu* lastTop = nullptr;
  double topSince = 0;
  // The match's events this driver writes to the trace.
  std::vector<engine::ScopedConnection> connections;
};

}  // namespace rr
