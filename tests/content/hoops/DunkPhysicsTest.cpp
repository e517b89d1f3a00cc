// Real bodies through a real hoop model: the zones' reports reach the hoop and the table decides.
// Real ragdolls dropped through and beside the ring, and scripted passes of a pelvis-sized ball.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

// ---- Ragdolls dropped from rest ------------------------------------------------------------------------

// Standing, the middle of the body is this far above the feet (the pelvis is at CHARACTER_PELVIS_HEIGHT).
constexpr float BODY_MIDDLE_HEIGHT = 1.45f;
// Seconds a dropped body is given to fall through, or past, the ring and settle.
constexpr int DROP_FRAMES = 240;

struct Drop {
  int tilt;
  /// True: the middle of the body is over the ring's centre; false: the pelvis is.
  bool middle;
};

std::vector<Drop> Tilts() {
  std::vector<Drop> drops;
  for (int tilt = 0; tilt < 360; tilt += 15) drops.push_back({tilt, false});
  for (int tilt = 0; tilt < 360; tilt += 15) drops.push_back({tilt, true});
  return drops;
}

void PrintTo(const Drop& d, std::ostream* os) { *os << d.tilt << (d.middle ? " deg, body" : " deg, pelvis"); }

class DropThroughTheRing : public ::testing::TestWithParam<Drop> {};

// However it is turned, a body that falls down through the opening meets 1, 2, 3 and scores once.
TEST_P(DropThroughTheRing, ScoresOnce) {
  const Drop drop = GetParam();
  HoopWorld world;
  world.AddCatalog();
  world.StartMatch();
  const float pivotHeight = drop.middle ? BODY_MIDDLE_HEIGHT : content::CHARACTER_PELVIS_HEIGHT;
  game::Player* player =
      world.LimpCharacter({0, content::HOOP_HEIGHT + 3.0f, 0}, float(drop.tilt), pivotHeight);
  world.Step(DROP_FRAMES);
  EXPECT_LT(player->GetFbxRoot()->GetPosition().y, content::HOOP_HEIGHT - 2.0f) << "it fell through";
  EXPECT_EQ(world.match->GetPlayerScore(), 1);
  EXPECT_EQ(world.hoop->playerCurrentIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryFifteenDegrees, DropThroughTheRing, ::testing::ValuesIn(Tilts()),
                         [](const auto& info) {
                           const std::string tilt = std::to_string(info.param.tilt);
                           return "Tilt" + std::string(3 - tilt.size(), '0') + tilt +
                                  (info.param.middle ? "_BodyOverTheRing" : "_PelvisOverTheRing");
                         });

struct Beside {
  const char* name;
  float x;
  int tilt;
};

const Beside BESIDE[] = {{"LeftUpright", -2.6f, 0}, {"LeftLying", -2.6f, 90},  {"LeftHeadDown", -2.6f, 180},
                         {"RightUpright", 2.6f, 0}, {"RightLying", 2.6f, 270}, {"RightHeadDown", 2.6f, 180},
                         {"BesideTheRim", 2.0f, 0}};

void PrintTo(const Beside& b, std::ostream* os) { *os << b.name; }

class DropBesideTheRing : public ::testing::TestWithParam<Beside> {};

TEST_P(DropBesideTheRing, ScoresNothing) {
  const Beside drop = GetParam();
  HoopWorld world;
  world.AddCatalog();
  world.StartMatch();
  game::Player* player = world.LimpCharacter({drop.x, content::HOOP_HEIGHT + 3.0f, 0}, float(drop.tilt),
                                             content::CHARACTER_PELVIS_HEIGHT);
  world.Step(DROP_FRAMES);
  EXPECT_LT(player->GetFbxRoot()->GetPosition().y, content::HOOP_HEIGHT - 2.0f) << "it fell";
  EXPECT_EQ(world.match->GetPlayerScore(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, DropBesideTheRing, ::testing::ValuesIn(BESIDE),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Scripted passes ------------------------------------------------------------------------------------

// A ball the size of the pelvis's collider, moved along waypoints relative to the ring's centre.
constexpr float PELVIS_SIZE_BALL = 0.2f;
// Units per frame: slow enough that every zone sees the ball in passing.
constexpr float PATH_STEP = 0.05f;
constexpr float BESIDE_X = content::RING_RADIUS + 0.8f;
constexpr float ON_THE_RIM = content::RING_TUBE + PELVIS_SIZE_BALL + 0.01f;

struct Pass {
  const char* name;
  std::vector<glm::vec2> path;
  /// Frames to hold still at the second waypoint.
  int hold;
  int points;
  /// Units per frame.
  float speed = PATH_STEP;
};

const Pass PASSES[] = {
    {"StraightDownThrough", {{0, 2}, {0, -2.5f}}, 0, 1},
    {"DownBesideTheRing", {{BESIDE_X, 2}, {BESIDE_X, -2.5f}}, 0, 0},
    {"UpThroughAndAwayBesideIt", {{0, -2.5f}, {0, 2}, {3, 2}, {3, -2.5f}}, 0, 0},
    {"UpThroughAndBackDownThrough", {{0, -2.5f}, {0, 1}, {0, -2.5f}}, 0, 1},
    {"JustClearsTheRingAndDropsBack", {{0, -2.5f}, {0, 0.3f}, {0, -2.5f}}, 0, 1},
    {"UpIntoTheRingAndBackOut", {{0, -2.5f}, {0, -0.1f}, {0, -2.5f}}, 0, 0},
    // Fast enough to reach the ring's zone and the one above it in a single physics step.
    {"FastUpIntoTheRingAndBackOut", {{0, -2.5f}, {0, -0.1f}, {0, -2.5f}}, 0, 0, 0.2f},
    {"DownIntoTheRingThenBackUpAndAway", {{0, 2}, {0, -0.3f}, {0, 2}, {3, 2}, {3, -2.5f}}, 0, 0},
    {"ThroughThenBackUpFromUnderTheNet", {{0, 2}, {0, -0.9f}, {0, -0.2f}, {0, -2.5f}}, 0, 1},
    {"RestsOnTheRimThenRollsOffOutside",
     {{content::RING_RADIUS, 2}, {content::RING_RADIUS, ON_THE_RIM}, {BESIDE_X, 0.3f}, {BESIDE_X, -2.5f}},
     180,
     0},
    {"RestsOnTheRimThenRollsIn",
     {{content::RING_RADIUS, 2}, {content::RING_RADIUS, ON_THE_RIM}, {0, 0.3f}, {0, -2.5f}},
     180,
     1},
};

void PrintTo(const Pass& p, std::ostream* os) { *os << p.name; }

class ScriptedPass : public ::testing::TestWithParam<Pass> {};

TEST_P(ScriptedPass, ScoresWhatWentDownThroughTheOpening) {
  const Pass pass = GetParam();
  HoopWorld world;
  world.StartMatch();
  const glm::vec3 ring{0, content::HOOP_HEIGHT, 0};
  engine::Node* ball = world.Ball("Player", ring + glm::vec3(pass.path.front(), 0), PELVIS_SIZE_BALL, true);
  world.Step();
  for (size_t i = 1; i < pass.path.size(); ++i) {
    const glm::vec3 from = ring + glm::vec3(pass.path[i - 1], 0);
    const glm::vec3 to = ring + glm::vec3(pass.path[i], 0);
    const int steps = std::max(1, int(glm::distance(from, to) / pass.speed));
    for (int k = 1; k <= steps; ++k) {
      ball->SetPosition(from + (to - from) * (float(k) / float(steps)));
      world.Step();
    }
    if (i == 1) world.Step(pass.hold);
  }
  world.Step(10);
  EXPECT_EQ(world.match->GetPlayerScore(), pass.points);
  EXPECT_EQ(world.match->GetAIScore(), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, ScriptedPass, ::testing::ValuesIn(PASSES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hooptest
