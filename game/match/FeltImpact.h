#pragma once
// What a point feels like: the world stands still for a few fixed steps (a hit-stop counted in game
// time, so a run repeats exactly), the arena camera gives a short capped shake, and an attached game
// controller rumbles, harder for the human's points (for both players' in a friendly match).
// "Reduce motion" drops the hit-stop and the shake; the rumble follows the vibration setting.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class ArenaCamera;

class FeltImpact : public engine::ComponentT<FeltImpact> {
 public:
  /// Set when created, cleared when destroyed.
  static FeltImpact* instance;

  // Scene values.
  engine::Ref<ArenaCamera> arenaCamera;
  /// Fixed steps of 0.02 s the world stands still: 3 is 60 ms.
  int hitStopSteps = 3;
  /// World units of the camera's jolt.
  float shakeStrength = 0.16f;
  /// The controller's buzz for the human's point and for the computer opponent's, strength 0..1 and
  /// length.
  float playerRumble = 1.0f;
  float opponentRumble = 0.45f;
  int rumbleMilliseconds = 110;

  int ExecutionOrder() const override;
  void Awake() override;
  /// Joins the match controller's points.
  void Start() override;
  void OnDestroy() override;
  void RemapReferences(engine::ReferenceMap& map) override;

  /// A point landed: the hit-stop and the shake (unless motion is reduced) and, when `rumble`, the
  /// controller's buzz (if vibration is on). `isPlayer` is true for the human's point.
  void Land(bool isPlayer, bool rumble);

 private:
  engine::ScopedConnection scoreConnection;
};

}  // namespace game
