// Real bodies through a real hoop model: the zones' reports reach the hoop and the table decides.

#include <gtest/gtest.h>

#include "tests/content/hoops/HoopFixture.h"

namespace hooptest {
namespace {

const glm::vec3 ABOVE_RING{0, content::HOOP_HEIGHT + 2.0f, 0};

TEST(DunkPhysics, FallingStraightThroughTheRingScoresOnce) {
  HoopWorld world;
  world.StartMatch();
  engine::Node* ball = world.Ball("Player", ABOVE_RING, 0.3f, false);
  world.Step(120);
  EXPECT_LT(ball->GetPosition().y, content::HOOP_HEIGHT - 2.0f) << "it fell through";
  EXPECT_EQ(world.match->GetPlayerScore(), 1);
  EXPECT_EQ(world.match->GetAIScore(), 0);
  EXPECT_EQ(world.hoop->playerCurrentIndex, 0);
}

TEST(DunkPhysics, OnlyTheCharactersLayerCountsAndOnlyForACharacter) {
  HoopWorld world;
  world.StartMatch();
  world.Ball("AI", ABOVE_RING, 0.3f, false, 12);
  world.Ball("Player", ABOVE_RING + glm::vec3(0, 1.5f, 0), 0.25f, false, 0);
  // On layer 8 but not part of a character (no Player on its root).
  world.Ball("Prop", ABOVE_RING + glm::vec3(0, 3.0f, 0), 0.25f, false, 8, false);
  world.Step(150);
  EXPECT_EQ(world.match->GetPlayerScore() + world.match->GetAIScore(), 0);
}

TEST(DunkPhysics, EnteringZoneThreeFromTheSideAfterZoneOneDoesNotScore) {
  HoopWorld world;
  world.StartMatch();
  engine::Node* ball = world.Ball("AI", ABOVE_RING, 0.25f, true);
  auto moveTo = [&](glm::vec3 target, int steps) {
    const glm::vec3 start = ball->GetPosition();
    for (int i = 1; i <= steps; ++i) {
      ball->SetPosition(start + (target - start) * (float(i) / float(steps)));
      world.Step();
    }
  };
  const float h = content::HOOP_HEIGHT;
  moveTo({0, h + 0.6f, 0}, 20);  // down into zone 1
  EXPECT_EQ(world.hoop->aiCurrentIndex, 1);
  moveTo({2.5f, h + 0.6f, 0}, 20);  // out sideways above the ring
  moveTo({2.5f, h - 0.7f, 0}, 20);  // down beside the hoop
  moveTo({0, h - 0.7f, 0}, 20);     // into zone 3 under the ring
  EXPECT_EQ(world.hoop->aiCurrentIndex, 0);
  moveTo({0, h - 3.0f, 0}, 20);  // and out of it
  EXPECT_EQ(world.match->GetAIScore(), 0);
}

}  // namespace
}  // namespace hooptest
