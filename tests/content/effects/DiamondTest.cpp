// Arena diamonds: when they come, one at a time, never in the final, where they appear, and who
// counts when they are picked up.

#include <gtest/gtest.h>

#include <vector>

#include "ArenaFxWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/match/Diamond.h"

namespace arenafx {
namespace {

using game::DiamondSpawner;
using game::SpawnBand;

// A collider on `layer` under the character root `character`, far from the arena.
engine::Collider* CharacterCollider(ArenaFxWorld& world, const char* character, int layer) {
  engine::Node* root = world.engine.GetScene().Find(character);
  engine::Node* bone = world.engine.GetScene().CreateNode("Bone", root);
  bone->SetLayer(layer);
  // Out here nothing overlaps the diamond, so a pick-up happens only when the test calls
  // OnTriggerEnter or moves the bone.
  bone->SetPosition({50, 50, 0});
  return bone->AddComponent<engine::SphereCollider>();
}

TEST(DiamondTiming, FirstFiveSecondsIntoPlayThenOnlyOneAtATime) {
  ArenaFxWorld world;
  int spawned = 0;
  // Subscribed before play starts, so a diamond spawned too early, during the intro, would be
  // counted too.
  world.life.diamondSpawner->DiamondSpawned().Subscribe([&](glm::vec3) { ++spawned; });
  // Nothing during the intro: the delay runs only while the match runs.
  world.StartPlay();
  EXPECT_EQ(world.DiamondCount(), 0u);
  // 4.9 s and then 0.2 s more straddle the first delay of 5 s, so a spawn that is early or late by
  // more than a tenth of a second fails.
  world.RunSeconds(4.9);
  EXPECT_EQ(world.DiamondCount(), 0u);
  world.RunSeconds(0.2);
  EXPECT_EQ(world.DiamondCount(), 1u);
  // Left alone it stays, and no second one comes.
  world.RunSeconds(30);
  EXPECT_EQ(world.DiamondCount(), 1u);
  // The count above shows only what lies on the field now; the event count also rules out a
  // diamond that came and was replaced.
  EXPECT_EQ(spawned, 1);
}

struct RoundCase {
  int round;
  size_t diamonds;
};

class DiamondRounds : public ::testing::TestWithParam<RoundCase> {};

TEST_P(DiamondRounds, OnlyTheQuarterAndSemiFinalHaveDiamonds) {
  ArenaFxWorld world;
  // Must come before StartPlay, because it resets the match through Init. The 20 s of play below
  // are four times the first delay, so an empty field means that no diamond is coming.
  world.GoToRound(GetParam().round);
  world.StartPlay();
  world.RunSeconds(20);
  EXPECT_EQ(world.DiamondCount(), GetParam().diamonds);
}

INSTANTIATE_TEST_SUITE_P(Rounds, DiamondRounds,
                         ::testing::Values(RoundCase{1, 1}, RoundCase{2, 1}, RoundCase{3, 0}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

// `taken` means the diamond leaves the field with a sparkle; `counts` means it is also added to
// the human's tally and reported as true by the event. A refused touch does neither and raises no
// event.
struct PickUpCase {
  const char* character;
  int layer;
  bool taken;
  bool counts;
};

class DiamondPickUp : public ::testing::TestWithParam<PickUpCase> {};

TEST_P(DiamondPickUp, OnlyTheHumansCharacterCountsAndEitherTakesIt) {
  const PickUpCase c = GetParam();
  ArenaFxWorld world;
  std::vector<bool> pickedUp;
  world.life.diamondSpawner->DiamondPickedUp().Subscribe(
      [&](bool byPlayer) { pickedUp.push_back(byPlayer); });
  world.StartPlay();
  world.RunSeconds(5.1);
  engine::Node* diamond = world.FirstDiamond();
  ASSERT_NE(diamond, nullptr);
  auto* pickUp = diamond->GetComponentInChildren<game::Diamond>();
  engine::Collider* collider = CharacterCollider(world, c.character, c.layer);

  // Called directly, so the collider's layer and the root it hangs under decide the result,
  // without the physics step having a part in it.
  pickUp->OnTriggerEnter(*collider);
  world.Run(1);
  EXPECT_EQ(world.DiamondCount(), c.taken ? 0u : 1u);
  EXPECT_EQ(world.match->GetDiamondsCollected(), c.counts ? 1 : 0);
  // The sparkle plays for either character.
  EXPECT_EQ(world.EffectCount(), c.taken ? 1u : 0u);
  if (!c.taken) {
    EXPECT_TRUE(pickedUp.empty());
    return;
  }
  EXPECT_EQ(pickedUp, std::vector<bool>{c.counts});
  // The next one comes 10 s after the pick-up, whoever took it.
  world.RunSeconds(9.9);
  // The frame run after the pick-up belongs to the 10 s as well, so the wait is still just short
  // here and just over after the next 0.2 s.
  EXPECT_EQ(world.DiamondCount(), 0u);
  world.RunSeconds(0.2);
  EXPECT_EQ(world.DiamondCount(), 1u);
}

// Layers 8 and 12 are accepted under either root. The last case puts layer 0 under the human's own
// root, which shows that the root alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Characters, DiamondPickUp,
    ::testing::Values(PickUpCase{"Player", 8, true, true}, PickUpCase{"Player", 12, true, true},
                      PickUpCase{"AI", 8, true, false}, PickUpCase{"AI", 12, true, false},
                      PickUpCase{"Player", 0, false, false}),
    [](const auto& info) {
      return info.param.character + std::string("OnLayer") + std::to_string(info.param.layer);
    });

TEST(DiamondPickUpPhysics, TwoBonesOfOneCharacterInTheSameStepCountOnce) {
  ArenaFxWorld world;
  world.StartPlay();
  world.RunSeconds(5.1);
  engine::Node* diamond = world.FirstDiamond();
  ASSERT_NE(diamond, nullptr);
  const glm::vec3 at = diamond->GetPosition();
  // Standing characters' bones are kinematic triggers; both land on the diamond in one step.
  for (int layer : {8, 12}) {
    engine::Collider* bone = CharacterCollider(world, "Player", layer);
    bone->GetNode().AddComponent<engine::Rigidbody>()->SetKinematic(true);
    bone->SetTrigger(true);
    world.Run(1);
    bone->GetNode().SetPosition(at);
  }
  world.Run(3);
  EXPECT_EQ(world.match->GetDiamondsCollected(), 1);
  EXPECT_EQ(world.DiamondCount(), 0u);
  // A pick-up after the finish still counts, and the delay no longer runs after it.
  world.match->FinishGame();
  // A direct call spawns at once without the timer, which stands still after the finish.
  world.life.diamondSpawner->SpawnDiamond();
  world.Run(1);
  engine::Collider* late = CharacterCollider(world, "Player", 8);
  world.FirstDiamond()->GetComponentInChildren<game::Diamond>()->OnTriggerEnter(*late);
  // Longer than the 10 s between diamonds, so the empty field below shows that the pick-up did not
  // start a new wait.
  world.RunSeconds(15);
  EXPECT_EQ(world.match->GetDiamondsCollected(), 2);
  EXPECT_EQ(world.DiamondCount(), 0u);
}

TEST(DiamondReset, GameplayInitClearsTheFieldAndRestartsTheFirstDelay) {
  ArenaFxWorld world;
  world.StartPlay();
  world.RunSeconds(5.1);
  ASSERT_EQ(world.DiamondCount(), 1u);
  world.match->Init();
  world.Run(1);
  EXPECT_EQ(world.DiamondCount(), 0u);
  // A frame has run since Init, yet the full first delay is still there, because time counts only
  // during play.
  EXPECT_FLOAT_EQ(world.life.diamondSpawner->currentTime, world.life.diamondSpawner->diamondSpawnTimeFirst);
}

struct BandCase {
  const char* name;
  float standY1, standY2, minY, maxY;
  std::vector<SpawnBand> bands;
};

class SpawnBands : public ::testing::TestWithParam<BandCase> {};

// The stand heights cut the range from minY to maxY into gaps above, between and below the
// characters. A gap must be larger than 3 units to be used, and then loses one unit at each end.
// The vectors are compared in order, so the sequence above, between, below is part of the
// contract.
TEST_P(SpawnBands, KeepClearOfBothCharacters) {
  const BandCase& c = GetParam();
  EXPECT_EQ(DiamondSpawner::SpawnBands(c.standY1, c.standY2, c.minY, c.maxY), c.bands);
}

// Traced for FirstHigherOnlyBetween: above, 10 - 7.5 = 2.5 is too small; between, 0 to 7.5 is
// large enough and shrinks to 1 to 6.5; below, the range starts at 1, already over the lower
// character at 0, so nothing is left.
INSTANTIATE_TEST_SUITE_P(
    Heights, SpawnBands,
    ::testing::Values(
        // Both on the floor: only above them, a unit in from each end.
        BandCase{"BothOnTheFloor", 0, 0, 1, 10, {{1, 9}}},
        // All three bands, in the order above, between, below; either character may be higher.
        BandCase{"AboveBetweenAndBelow", 4.5f, 8.5f, 0, 12, {{9.5f, 11}, {5.5f, 7.5f}, {1, 3.5f}}},
        BandCase{"FirstHigherOnlyBetween", 7.5f, 0, 1, 10, {{1, 6.5f}}},
        // Exactly 3 units is not enough.
        BandCase{"ThreeUnitsAreNotEnough", 7, 7, 1, 10, {{2, 6}}},
        // Nowhere clear: the caller draws from the whole range.
        BandCase{"NowhereClear", 5, 4, 3, 7, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiamondPlacement, SpawnsInsideTheBandAndAcrossTheWidth) {
  ArenaFxWorld world;
  std::vector<glm::vec3> positions;
  DiamondSpawner& spawner = *world.life.diamondSpawner;
  spawner.DiamondSpawned().Subscribe([&](glm::vec3 p) { positions.push_back(p); });
  const float standY = world.match->GetPlayerPosition().y;
  ASSERT_FLOAT_EQ(world.match->GetAIPosition().y, standY);
  // Direct calls are not held to one diamond at a time, so 200 positions can be gathered from the
  // event without running a frame.
  for (int i = 0; i < 200; ++i) spawner.SpawnDiamond();
  ASSERT_EQ(positions.size(), 200u);
  float minX = 1e9f, maxX = -1e9f;
  for (const glm::vec3& p : positions) {
    // Both characters stand at the same height, which leaves no band between them; the heights
    // expected are those of the band above, one unit in from each end.
    EXPECT_GE(p.y, standY + 1);
    EXPECT_LE(p.y, spawner.spawnMaxY - 1);
    EXPECT_LE(std::abs(p.x), spawner.maxX);
    EXPECT_EQ(p.z, 0);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  // Guards against positions bunched near the middle. If x is drawn evenly, each outer strip is a
  // tenth of the width, and 200 draws would all miss it with a chance of 0.9^200, less than one in
  // a billion.
  EXPECT_LT(minX, -0.8f * spawner.maxX);
  EXPECT_GT(maxX, 0.8f * spawner.maxX);
}

struct WidthCase {
  int width, height;
  float maxX;
};

class DiamondWidth : public ::testing::TestWithParam<WidthCase> {};

// The reach changes in steps, not in proportion to the screen. Width / height of 0.71 gives 4.3,
// the three shapes from 0.67 down to 0.53 share 3.2, and 0.48 gives 2.6.
TEST_P(DiamondWidth, FollowsTheScreenShape) {
  const WidthCase c = GetParam();
  ArenaFxWorld world({.width = c.width, .height = c.height});
  EXPECT_FLOAT_EQ(world.life.diamondSpawner->maxX, c.maxX);
}

INSTANTIATE_TEST_SUITE_P(Aspects, DiamondWidth,
                         ::testing::Values(WidthCase{500, 700, 4.3f}, WidthCase{600, 900, 3.2f},
                                           WidthCase{540, 960, 3.2f}, WidthCase{500, 950, 3.2f},
                                           WidthCase{500, 1050, 2.6f}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(DiamondGrowIn, PopsUpElasticallyToItsFullSizeWhileItsGlowsPulse) {
  ArenaFxWorld world;
  world.life.diamondSpawner->SpawnDiamond();
  engine::Node* diamond = world.FirstDiamond();
  ASSERT_NE(diamond, nullptr);
  // Taken from the template, because the new diamond is still growing and its own scale is not yet
  // the final one.
  const float full = world.life.diamondSpawner->diamondTemplate->GetLocalScale().x;
  float largest = 0;
  for (int i = 0; i < 70; ++i) {
    world.Run(1);
    largest = std::max(largest, diamond->GetLocalScale().x);
  }
  // The largest scale seen on the way must pass the full size by over 5 percent, which a plain
  // ease-in would not do; after 70 frames it must have settled on the full size.
  EXPECT_GT(largest, full * 1.05f);
  EXPECT_FLOAT_EQ(diamond->GetLocalScale().x, full);
  const float shine1 = diamond->Find("Shine1")->GetLocalScale().x;
  const float shine2 = diamond->Find("Shine2")->GetLocalScale().x;
  EXPECT_GE(shine1, 0);
  EXPECT_LE(shine1, 1);
  // Different scales at the same moment show that the two glows do not pulse in step.
  EXPECT_NE(shine1, shine2);
}

}  // namespace
}  // namespace arenafx
