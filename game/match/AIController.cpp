#include "game/match/AIController.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "game/ExecutionOrder.h"
#include "game/match/GameplayManager.h"

namespace game {

namespace {

// Seconds until the next decision: after a jump or above the hoop, and just below the hoop.
constexpr float SHORT_DELAY_MIN = 0.2f;
constexpr float SHORT_DELAY_MAX = 0.35f;
constexpr float NEAR_HOOP_DELAY_MIN = 0.3f;
constexpr float NEAR_HOOP_DELAY_MAX = 0.4f;
constexpr float FIRST_DELAY = 0.5f;
// Heights under the hoop: the band where it waits to drift up, and the line below which it mirrors.
constexpr float WAIT_BAND = 2.5f;
constexpr float LOW_LINE = 1.5f;
// The arena's x range that maps onto 0..1 for the side chance.
constexpr float ARENA_HALF_WIDTH = 4.0f;

}  // namespace

int AIController::ExecutionOrder() const { return ExecutionOrders::MATCH_COMPONENTS; }

void AIController::Start() {
  Init(0);
  if (GameplayManager* match = GameplayManager::instance)
    initConnection = match->GameplayInit().Connect([this](int value) { Init(value); });
}

void AIController::Init(int) {
  forceDelay = FIRST_DELAY;
  if (GameplayManager::instance) hoopPositionY = GameplayManager::instance->GetFinalHoopPositionY();
}

AIController::Decision AIController::Decide(glm::vec2 root, float hoopY, float difficulty, bool stuck) {
  const float x = root.x;
  const float y = root.y;
  if (x > -MIDDLE_BAND && x < MIDDLE_BAND && !stuck) {
    // In the middle and high enough: let the fall or the rise carry it through the ring.
    if (y > hoopY) return {false, 0, SHORT_DELAY_MIN, SHORT_DELAY_MAX};
    if (y > hoopY - WAIT_BAND) return {false, 0, NEAR_HOOP_DELAY_MIN, NEAR_HOOP_DELAY_MAX};
  }
  const float t = std::clamp((x + ARENA_HALF_WIDTH) / (2 * ARENA_HALF_WIDTH), 0.0f, 1.0f);
  float leftChance = (1 - difficulty) + (2 * difficulty - 1) * t;
  // Low down the sides swap: jumping away from the middle first gains height off the wall.
  if (y < hoopY - LOW_LINE) leftChance = difficulty + (1 - 2 * difficulty) * t;
  return {true, leftChance, SHORT_DELAY_MIN, SHORT_DELAY_MAX};
}

void AIController::UpdateStuck(const glm::vec3& root) {
  stuck = false;
  const double now = engine::Engine::Get().GetTime().GetTime();
  const glm::vec3 moved = root - lastAIFbxRootPosition;
  if (glm::dot(moved, moved) >= STUCK_DISTANCE_SQ) {
    lastAIFbxRootPosition = root;
    lastPositionTime = now;
  } else if (now - lastPositionTime > STUCK_SECONDS) {
    stuck = true;
  }
}

void AIController::Update() {
  GameplayManager* match = GameplayManager::instance;
  // The pause flag is not consulted: the opponent plays on while the quit popup is open. In a
  // friendly match a second person plays this character.
  if (!match || !match->GetGameplayStarted() || match->GetGameFinished() || passiveAI ||
      match->GetFriendlyMatch())
    return;
  const glm::vec3 root = match->GetAIFbxRootPosition();
  UpdateStuck(root);
  auto& engine = engine::Engine::Get();
  forceDelay -= engine.GetTime().GetDeltaTime();
  if (forceDelay >= 0) return;
  const Decision decision = Decide({root.x, root.y}, hoopPositionY, difficulty, stuck);
  auto& random = engine.GetRandom();
  if (decision.jump) {
    const bool jumpLeft = random.Value() < decision.leftChance;
    match->ApplyForceOnAI(!jumpLeft);
    stuck = false;
  }
  forceDelay = random.Range(decision.minDelay, decision.maxDelay);
}

}  // namespace game
