#pragma once
// The hoop's scoring: tracks each character's way down through the three stacked zones and reports a
// completed pass to the match controller as a point (to the instant replay while it repeats the match);
// makes the visible hoop dip and wobble when its rim is hit.
//
// Lives on the hoop group of the main scene ("HoopGroup"), the parent of the three zones. The zones are
// part of the scene, not of the hoop models, so every model scores the same way and a zone never moves
// with the shake; `visualGroup` ("VisualGroup") holds the model and is the part that shakes.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class HoopController : public engine::ComponentT<HoopController> {
 public:
  /// Pass states 0..3 of the human's and the AI's character.
  int playerCurrentIndex = 0;
  int aiCurrentIndex = 0;
  /// The part that shakes; its rest local height is 0.
  engine::Ref<engine::Node> visualGroup;
  /// The running shake, world units and radians per second; 0 at rest.
  float currentShakeAmplitude = 0;
  float currentShakeFrequency = 0;
  /// What a rim hit starts.
  float shakeAmplitude = 0.5f;
  float shakeFrequency = 5.0f;
  /// Phase of the running shake, radians.
  float shakeSinValue = 0;

  int ExecutionOrder() const override;
  void Start() override;
  /// Runs the shake by the frame time, unless the instant replay drives the arena (it calls Shake).
  void Update() override;
  /// The shake's `dt` seconds: the visible hoop dips and wobbles while it decays.
  void Shake(float dt);
  void RemapReferences(engine::ReferenceMap& map) override;

  /// Zone reports: `index` is the zone's number 1..3, `isPlayer` true for the human's character.
  void OnCharacterEntered(int index, bool isPlayer);
  void OnCharacterStay(int index, bool isPlayer);
  void OnCharacterExit(int index, bool isPlayer);
  /// Something hit the rim: starts a shake unless a strong one runs.
  void PlayerCollided();
  /// Clears both pass states; `value` is ignored. Subscribed to the match controller's GameplayInit.
  void Init(int value);

  /// The phase a hit starts from: three quarters of a turn, where the sine is -1.
  static constexpr float SHAKE_START_PHASE = 4.712389f;

 private:
  bool MatchRuns() const;
  int& StateOf(bool isPlayer) { return isPlayer ? playerCurrentIndex : aiCurrentIndex; }

  engine::ScopedConnection initConnection;
};

}  // namespace game
