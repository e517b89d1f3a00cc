/*
 * Turns each ScoreAdded signal into a hit-stop, a camera shake and a rumble. Land does the work
 * and can also be called directly, with the rumble left out. The physics world, the camera and the
 * device are each optional: a missing one drops only its own effect.
 */
#include "game/match/FeltImpact.h"

#include "engine/core/Engine.h"
#include "engine/core/ReferenceMap.h"
#include "engine/device/Device.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ExecutionOrder.h"
#include "game/match/ArenaCamera.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"

namespace game {

FeltImpact* FeltImpact::instance = nullptr;

int FeltImpact::ExecutionOrder() const { return ExecutionOrders::MATCH_COMPONENTS; }

void FeltImpact::Awake() { instance = this; }

void FeltImpact::Start() {
  if (GameplayManager* match = GameplayManager::instance)
    scoreConnection = match->ScoreAdded().Connect([this](bool isPlayer) { Land(isPlayer, true); });
}

void FeltImpact::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void FeltImpact::RemapReferences(engine::ReferenceMap& map) { map(arenaCamera); }

void FeltImpact::Land(bool isPlayer, bool rumble) {
  const GameStateManager* state = GameStateManager::instance;
  auto& engine = engine::Engine::Get();
  // Without a GameStateManager both settings count as their permissive value: motion is shown and
  // the rumble plays.
  if (!state || !state->GetReduceMotion()) {
    if (auto* physics = engine.GetService<engine::PhysicsWorld>()) physics->HoldSteps(hitStopSteps);
    if (ArenaCamera* camera = arenaCamera.Get()) camera->Shake(shakeStrength);
  }
  if (rumble && (!state || state->GetVibrationsEnabled())) {
    // In a friendly match both sides are people, and both feel their points in full.
    const GameplayManager* match = GameplayManager::instance;
    // With the default strengths, an opponent's point rumbles at 0.45 in a tournament match and at
    // 1.0 in a friendly one, for 110 ms either way.
    const bool full = isPlayer || (match && match->GetFriendlyMatch());
    if (auto* device = engine.GetService<engine::Device>())
      device->Rumble(full ? playerRumble : opponentRumble, rumbleMilliseconds);
  }
}

}  // namespace game
