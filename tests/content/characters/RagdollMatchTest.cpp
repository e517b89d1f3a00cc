// Scene test: a whole match of the real main scene, the human's side tapped like a player, the
// opponent playing itself. Both skeletons must hold together and stay inside the arena throughout.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Node.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

using testing::HeadlessGame;

// Standing, the crown of the head is about this far above the pelvis; while the joints hold no bone's
// origin gets that far from it.
constexpr float BODY_LENGTH = 2.0f;
// A joint may give a little under a hard landing or when caught on the rim, never visibly.
constexpr float MAX_JOINT_GAP = 0.35f;

struct Spread {
  /// Largest distance between a bone's origin and where its parent bone holds it.
  float jointGap = 0;
  /// Largest distance of any bone from the pelvis.
  float boneSeparation = 0;
  float lowestBone = 100;
  glm::vec3 pelvisMin{100};
  glm::vec3 pelvisMax{-100};
};

std::string PathUnder(const engine::Node& node, const engine::Node* skin) {
  std::string path = node.GetName();
  for (const engine::Node* n = node.GetParent(); n && n != skin; n = n->GetParent())
    path = n->GetName() + "/" + path;
  return path;
}

void Measure(const Player& p, const engine::Node& model, Spread& s) {
  const engine::Node* skin = p.GetPlayerSkinTransform();
  const engine::Node* pelvis = p.GetFbxRoot();
  for (const engine::Joint* j : pelvis->GetComponentsInChildren<engine::Joint>()) {
    const engine::Node& bone = j->GetNode();
    const glm::vec3 rest = model.Find(PathUnder(bone, skin))->GetLocalPosition();
    s.jointGap =
        std::max(s.jointGap, glm::length(bone.GetPosition() - bone.GetParent()->TransformPoint(rest)));
  }
  for (const engine::Rigidbody* b : pelvis->GetComponentsInChildren<engine::Rigidbody>()) {
    s.boneSeparation = std::max(s.boneSeparation, glm::length(b->GetPosition() - pelvis->GetPosition()));
    s.lowestBone = std::min(s.lowestBone, b->GetPosition().y);
  }
  s.pelvisMin = glm::min(s.pelvisMin, pelvis->GetPosition());
  s.pelvisMax = glm::max(s.pelvisMax, pelvis->GetPosition());
}

TEST(RagdollMatch, SkeletonsHoldTogetherAndStayInTheArenaThroughAWholeTappedMatch) {
  HeadlessGame game;
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  GameplayManager& match = *GameplayManager::instance;
  Player& human = *game.GetScene().Find("Player")->GetComponent<Player>();
  Player& ai = *game.GetScene().Find("AI")->GetComponent<Player>();
  const engine::Node& humanModel =
      *GameData::instance->GetCharacter(GameStateManager::instance->GetCurrentPlayerSkin());
  const engine::Node& aiModel = *GameData::instance->GetCharacter(match.GetCurrentAISkinIndex());
  const float ringY = match.GetFinalHoopPositionY();

  Spread spread;
  // A player's rhythm: a tap every 0.3 s toward the ring, none while above it.
  constexpr int TAP_EVERY = 18;
  const int frames = static_cast<int>(60 / HeadlessGame::FRAME_TIME);
  int frame = 0;
  for (; frame < frames && !match.GetGameFinished(); ++frame) {
    const glm::vec3 root = human.GetFbxRoot()->GetPosition();
    if (frame % TAP_EVERY == 0 && root.y < ringY) {
      if (root.x < 0)
        game.TapRight();
      else
        game.TapLeft();
    }
    game.RunFrames(1);
    Measure(human, humanModel, spread);
    Measure(ai, aiModel, spread);
  }
  EXPECT_GT(frame, 300) << "at least five seconds of play, a match won by three dunks included";
  EXPECT_TRUE(human.GetFirstTimeForceApplied() && ai.GetFirstTimeForceApplied()) << "both were ragdolls";

  EXPECT_LT(spread.jointGap, MAX_JOINT_GAP);
  EXPECT_LT(spread.boneSeparation, BODY_LENGTH);
  EXPECT_GT(spread.lowestBone, -0.15f) << "a hard landing may dent the floor, never pass it";
  const glm::vec3 minBounds = human.GetMinBounds();
  const glm::vec3 maxBounds = human.GetMaxBounds();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GE(spread.pelvisMin[axis], minBounds[axis] - 1e-3f) << "axis " << axis;
    EXPECT_LE(spread.pelvisMax[axis], maxBounds[axis] + 1e-3f) << "axis " << axis;
  }
}

}  // namespace
}  // namespace game
