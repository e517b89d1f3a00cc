#include "game/match/SetEnvironment.h"

#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "game/ExecutionOrder.h"
#include "game/match/GameplayManager.h"

namespace game {

namespace {

constexpr float WIDE_ASPECT = 1.5f;
constexpr float TALL_ASPECT = 2.0f;
// The layout's step for each shape: wide screens spread out, tall ones pull in.
constexpr float WIDE_STEP = 1;
constexpr float TALL_STEP = -0.75f;
constexpr float BOARD_SHIFT = -0.4f;
constexpr float PLATE_SHIFT = 1.5f;
constexpr glm::vec3 WIDE_FLAGS_SCALE{1.2f, 1, 1};

void Place(const engine::Ref<engine::Node>& node, const glm::vec3& position) {
  if (engine::Node* n = node.Get()) n->SetLocalPosition(position);
}

}  // namespace

// After the match controller, which computes the aspect ratio in its start-up.
int SetEnvironment::ExecutionOrder() const { return ExecutionOrders::MATCH_COMPONENTS; }

void SetEnvironment::Start() {
  Layout(GameplayManager::aspectRatio);
  if (GameplayManager* match = GameplayManager::instance)
    fitConnection = match->ArenaFitted().Connect([this](float aspect) { Layout(aspect); });
}

void SetEnvironment::RemapReferences(engine::ReferenceMap& map) {
  map(flags);
  map(leftBoardGroup);
  map(rightBoardGroup);
  map(playerScoreTransform);
  map(aiScoreTransform);
}

void SetEnvironment::Layout(float aspectRatio) {
  const bool wide = aspectRatio < WIDE_ASPECT;
  const float a = wide ? WIDE_STEP : (aspectRatio > TALL_ASPECT ? TALL_STEP : 0.0f);
  if (flags) {
    if (!flagsScaleRecorded) {
      flagsScale = flags->GetLocalScale();
      flagsScaleRecorded = true;
    }
    flags->SetLocalScale(wide ? WIDE_FLAGS_SCALE : flagsScale);
  }
  // Both boards take the same offset.
  Place(leftBoardGroup, {BOARD_SHIFT * a, 0, 0});
  Place(rightBoardGroup, {BOARD_SHIFT * a, 0, 0});
  Place(playerScoreTransform, {-PLATE_SHIFT * a, 0, 0});
  Place(aiScoreTransform, {PLATE_SHIFT * a, 0, 0});
}

}  // namespace game
