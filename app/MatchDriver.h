#pragma once
// The per-frame side of the match tools, placed in the main scene: starts the match, feeds replayed
// and bot inputs (taps, keys, typed text) through the engine's input like a player's, records the
// inputs the game saw, and writes the trace of every match and screen event and of the characters'
// root bones.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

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

 private:
  void Record();
  void Replay();
  void Autoplay();

  MatchSession* session = nullptr;
  size_t replayIndex = 0;
  bool wasStarted = false;
  bool wasFinished = false;
  // The match's events this driver writes to the trace.
  std::vector<engine::ScopedConnection> connections;
};

}  // namespace rr
