#include "game/match/HoopController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "game/ExecutionOrder.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchReplay.h"

namespace game {

namespace {

// Moves `value` toward 0 by the fraction `fraction` of itself, all the way once the fraction reaches 1.
float DecayTowardZero(float value, float fraction) { return value - value * std::min(fraction, 1.0f); }

}  // namespace

int HoopController::ExecutionOrder() const { return ExecutionOrders::MATCH_COMPONENTS; }

void HoopController::Start() {
  // The match controller is created before the match parts, so it is there to subscribe to.
  if (GameplayManager* match = GameplayManager::instance)
    initConnection = match->GameplayInit().Connect([this](int value) { Init(value); });
}

void HoopController::RemapReferences(engine::ReferenceMap& map) { map(visualGroup); }

void HoopController::Init(int) {
  playerCurrentIndex = 0;
  aiCurrentIndex = 0;
}

bool HoopController::MatchRuns() const {
  // During the countdown and after the finish the states are frozen, but for the replay of the match.
  if (MatchReplay::IsDriving()) return true;
  const GameplayManager* match = GameplayManager::instance;
  return match && match->GetGameplayStarted() && !match->GetGameFinished();
}

void HoopController::OnCharacterEntered(int index, bool isPlayer) {
  if (!MatchRuns()) return;
  int& state = StateOf(isPlayer);
  // Rows: the state; columns: the zone entered (1, 2, 3). A pass must go 1, 2, 3 in that order;
  // rising back from 3 into 2 undoes only the last step, skipping zone 2 or climbing into 1 starts over.
  static constexpr int NEXT[4][3] = {
      {1, 0, 0},
      {1, 2, 0},
      {1, 2, 3},
      {0, 2, 3},
  };
  if (index < 1 || index > 3 || state < 0 || state > 3) return;
  state = NEXT[state][index - 1];
}

void HoopController::OnCharacterStay(int, bool) {}

void HoopController::OnCharacterExit(int index, bool isPlayer) {
  if (!MatchRuns() || index != 3) return;
  int& state = StateOf(isPlayer);
  if (state != 3) return;
  // Reset before reporting: the character's other colliders must not score the same pass again,
  // even if the report ends the match and something reacts to it at once.
  state = 0;
  if (MatchReplay::IsDriving())
    MatchReplay::instance->PassCompleted(isPlayer);
  else if (GameplayManager* match = GameplayManager::instance)
    match->Scored(isPlayer);
}

void HoopController::PlayerCollided() {
  if (currentShakeFrequency >= 1) return;  // a strong shake is still running
  shakeSinValue = SHAKE_START_PHASE;
  currentShakeAmplitude = shakeAmplitude;
  currentShakeFrequency = shakeFrequency;
}

void HoopController::Update() {
  if (!MatchReplay::IsDriving()) Shake(engine::Engine::Get().GetTime().GetDeltaTime());
}

void HoopController::Shake(float dt) {
  const float y = std::sin(shakeSinValue) * currentShakeAmplitude;
  shakeSinValue += dt * currentShakeFrequency;
  currentShakeFrequency = DecayTowardZero(currentShakeFrequency, dt * 5);
  currentShakeAmplitude = DecayTowardZero(currentShakeAmplitude, dt * 5);
  if (engine::Node* group = visualGroup.Get()) {
    glm::vec3 p = group->GetLocalPosition();
    group->SetLocalPosition({p.x, y, p.z});
  }
}

}  // namespace game
