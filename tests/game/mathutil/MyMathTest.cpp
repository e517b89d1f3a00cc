/*
 * Holds MyMath's easing, angle, index, spring, geometry, rounding and screen helpers to worked
 * values, with many table rows set right on a boundary. The spring tests share one model: time is
 * cut into whole milliseconds and each step closes strength × 0.001 of the gap, so n steps give
 * the factor 1 − (1 − strength × 0.001)^n. The DPI and camera helpers are tested through a fixture
 * that owns an engine, because they depend on its screen and cameras. Table loops trace their row,
 * so a failure names its input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "game/mathutil/MyMath.h"

namespace game {
namespace {

TEST(MyMathEasing, EaseOutElasticFollowsItsSampleTable) {
  struct Sample {
    float t, value;
  };
  const Sample samples[] = {{0.0f, -0.00198f}, {0.05f, 0.568f},  {0.1f, 0.785f},    {0.2f, 1.000f},
                            {0.32f, 1.0696f},  {0.5f, 1.0091f},  {0.645f, 0.9811f}, {0.8f, 0.9955f},
                            {0.9f, 1.0019f},   {1.0f, 0.99995f}, {1.2f, 1.0015f}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.t);
    EXPECT_NEAR(MyMath::EaseOutElastic(s.t), s.value, 6e-4f);
  }
  // The curve misses both ends slightly, about −0.002 at 0 and 0.99995 at 1. A caller that needs
  // the exact end value has to set it itself.
  EXPECT_NE(MyMath::EaseOutElastic(0.0f), 0.0f);
  EXPECT_NE(MyMath::EaseOutElastic(1.0f), 1.0f);
}

TEST(MyMathEasing, EaseOutElasticPeaksNearAThirdAndReturnsUAtItsFixedPoints) {
  float peakT = 0, peak = -1;
  for (int i = 0; i <= 1000; ++i) {
    float t = i / 1000.0f;
    // The strict comparison keeps the first time at which the highest value occurs.
    if (float v = MyMath::EaseOutElastic(t); v > peak) peak = v, peakT = t;
  }
  EXPECT_NEAR(peak, 1.0696f, 2e-4f);
  EXPECT_NEAR(peakT, 0.32f, 0.01f);
  // u = 0 and u = 1 are returned as is instead of divided by zero or wobbled.
  EXPECT_EQ(MyMath::EaseOutElastic(-0.036f * 1.036f), 0.0f);
}

TEST(MyMathEasing, EaseInQuadSquaresNegativeTimesToo) {
  EXPECT_FLOAT_EQ(MyMath::EaseInQuad(-0.5f), 0.25f);
  EXPECT_FLOAT_EQ(MyMath::EaseInQuad(0.3f), 0.09f);
}

TEST(MyMathAngles, NormalizeWrapAndRotateTowardsTable) {
  struct Case {
    float in, normalized, wrapped;
  };
  // NormalizedAngle shifts by one turn at most, so 725 gives 365, and −180 is moved up to 180.
  // WrapAngle takes off as many turns as needed, so 725 gives 5, and it leaves both −180 and 180
  // as they are.
  const Case cases[] = {{-180, 180, -180}, {180, 180, 180},          {540, 180, 180}, {-540, -180, -180},
                        {190, -170, -170}, {-190, 170, 170},         {0, 0, 0},       {725, 365, 5},
                        {-725, -365, -5},  {179.5f, 179.5f, 179.5f}, {360, 0, 0},     {-360, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_FLOAT_EQ(MyMath::NormalizedAngle(c.in), c.normalized);
    EXPECT_FLOAT_EQ(MyMath::WrapAngle(c.in), c.wrapped);
  }

  struct Turn {
    float from, to, max, result;
  };
  // The turn takes the shorter way and does not wrap its result: 178 to −178 is 4 degrees upward,
  // within the limit of 5, and ends at 182. An exact half turn keeps the sign of the target, and
  // 720 to 0 is no turn at all, so 720 stays.
  const Turn turns[] = {{170, -170, 5, 175}, {178, -178, 5, 182}, {-170, 170, 5, -175},
                        {10, 12, 5, 12},     {10, 30, 5, 15},     {0, 0, 5, 0},
                        {0, 180, 5, 5},      {0, -180, 5, -5},    {720, 0, 5, 720}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(testing::Message() << t.from << " -> " << t.to);
    EXPECT_FLOAT_EQ(MyMath::RotateTowards(t.from, t.to, t.max), t.result);
  }
}

TEST(MyMathAngles, AngleBtwVectorsUses57Point3AndLogsTheFirstVector) {
  engine::LogCapture log;
  float a = MyMath::AngleBtwVectors({1, 0, 7}, {0, 1, 0});
  // With 57.3 degrees to the radian, a right angle comes out as about 90.007, so callers must not
  // compare with exactly 90.
  EXPECT_FLOAT_EQ(a, std::atan2(1.0f, 0.0f) * 57.3f);
  EXPECT_NE(a, 90.0f);
  EXPECT_TRUE(log.Contains("1,7 : 0"));

  // Not wrapped: from just below −180 round to just above 180 is almost a full turn.
  float full = MyMath::AngleBtwVectors({-1, -0.001f, 0}, {-1, 0.001f, 0});
  EXPECT_GT(full, 355.0f);
}

TEST(MyMathIndices, RepeatIndexTable) {
  struct Case {
    int val, max, result;
  };
  // The result lies in 0..max − 1 even for negative values, where C++'s own remainder would be
  // negative: −9 with 4 gives 3, not −1. A max of zero or less gives 0 instead of a division by
  // zero. The last row is the smallest int, written as a difference because 2147483648 does not
  // fit an int.
  const Case cases[] = {{-1, 4, 3},
                        {9, 4, 1},
                        {5, 0, 0},
                        {5, -3, 0},
                        {0, 4, 0},
                        {4, 4, 0},
                        {-4, 4, 0},
                        {-9, 4, 3},
                        {3, 1, 0},
                        {2000000000, 7, 2000000000 % 7},
                        {-2147483647 - 1, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.val << " % " << c.max);
    EXPECT_EQ(MyMath::RepeatIndex(c.val, c.max), c.result);
  }
}

TEST(MyMathAngles, WrapAngleOfFarAndNonFiniteAngles) {
  // Far angles come back at once, in range, as whole turns would bring them.
  struct Far {
    float in, wrapped;
  };
  // Taking off 360 in a loop would never end here: floats near 1e10 lie 1024 apart, so the
  // subtraction changes nothing. By remainder, 1e10 is 280 past a whole number of turns, which
  // wraps to −80.
  const Far far[] = {{1e10f, -80},    {-1e10f, 80},      {3.0e38f, 152},
                     {36000180, 180}, {-36000180, -180}, {1e7f + 10, -70}};
  for (const Far& f : far) {
    SCOPED_TRACE(f.in);
    const float w = MyMath::WrapAngle(f.in);
    EXPECT_GE(w, -180.0f);
    EXPECT_LE(w, 180.0f);
    EXPECT_NEAR(w, f.wrapped, 1e-3f);
  }
  // A whole negative turn must give plain 0, not negative zero, which an ordinary comparison would
  // not notice.
  EXPECT_EQ(std::signbit(MyMath::WrapAngle(-360)), false);
  for (const float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(std::isnan(MyMath::WrapAngle(bad)));
    EXPECT_TRUE(std::isnan(MyMath::RotateTowards(0, bad, 5)));
  }
  // The target wraps to −80, so the shorter way is downward.
  EXPECT_FLOAT_EQ(MyMath::RotateTowards(0, 1e10f, 5), -5);
}

TEST(MyMathSprings, StepsRoundToTheNearestMillisecondJustUnderAHalfIsNone) {
  // This is 0.49999997 ms. Adding a half and cutting off the fraction would give 1 in float
  // arithmetic, and so a step that must not happen.
  EXPECT_EQ(MyMath::SpringLerp(100.0f, 0.00049999997f), 0.0f);
  EXPECT_EQ(MyMath::SpringLerp(1.0f, 2.0f, 100.0f, 0.00049999997f), 1.0f);
  glm::vec3 velocity(1, 0, 0);
  // With no step there is no movement, and the velocity passed by reference keeps its value.
  EXPECT_EQ(MyMath::SpringDampen(velocity, 100.0f, 0.00049999997f), glm::vec3(0));
  EXPECT_EQ(velocity, glm::vec3(1, 0, 0));
  EXPECT_FLOAT_EQ(MyMath::SpringLerp(100.0f, 0.00150000007f), 1.0f - 0.9f * 0.9f);
  // No time to step through: not a number, negative.
  EXPECT_EQ(MyMath::SpringLerp(100.0f, std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(MyMath::SpringLerp(100.0f, -1.0f), 0.0f);
}

TEST(MyMathSprings, SpringLerpStepsWholeMillisecondsRoundingHalvesToEven) {
  // 0.0004 s is under half a millisecond; 0.0005 rounds to the even 0; 0.0015 to 2.
  EXPECT_EQ(MyMath::SpringLerp(10.0f, 0.0004f), 0.0f);
  EXPECT_EQ(MyMath::SpringLerp(10.0f, 0.0005f), 0.0f);
  EXPECT_FLOAT_EQ(MyMath::SpringLerp(100.0f, 0.001f), 0.1f);
  // 1.5 ms rounds to 2 steps, each closing 0.1 of the gap, so 1 − 0.9 × 0.9 = 0.19. The 2.5 ms
  // below also rounds to 2, the even neighbour, and gives the same factor.
  EXPECT_FLOAT_EQ(MyMath::SpringLerp(100.0f, 0.0015f), 1.0f - 0.9f * 0.9f);
  EXPECT_FLOAT_EQ(MyMath::SpringLerp(100.0f, 0.0025f), 1.0f - 0.9f * 0.9f);
  // Anything above a second acts as exactly one.
  EXPECT_FLOAT_EQ(MyMath::SpringLerp(3.0f, 5.0f), MyMath::SpringLerp(3.0f, 1.0f));
  // A factor above 1 per step is clamped: the spring lands on its target and stays.
  EXPECT_FLOAT_EQ(MyMath::SpringLerp(5000.0f, 0.01f), 1.0f);

  EXPECT_EQ(MyMath::SpringLerp(2.0f, 8.0f, 10.0f, 0.0004f), 2.0f);
  EXPECT_FLOAT_EQ(MyMath::SpringLerp(2.0f, 12.0f, 100.0f, 0.002f), 2.0f + 10.0f * (1.0f - 0.81f));
}

TEST(MyMathSprings, VectorAndQuaternionFormsUseTheFactor) {
  // 50 steps of 0.02 each: 1 − 0.98^50, about 0.636.
  const float f = MyMath::SpringLerp(20.0f, 0.05f);
  const glm::vec3 v = MyMath::SpringLerp(glm::vec3(0, 2, 4), glm::vec3(10, 2, -4), 20.0f, 0.05f);
  EXPECT_NEAR(v.x, 10 * f, 1e-5f);
  EXPECT_FLOAT_EQ(v.y, 2);
  EXPECT_NEAR(v.z, 4 - 8 * f, 1e-5f);
  const glm::vec2 w = MyMath::SpringLerp(glm::vec2(1, 1), glm::vec2(3, -1), 20.0f, 0.05f);
  EXPECT_NEAR(w.x, 1 + 2 * f, 1e-5f);

  const glm::quat from(1, 0, 0, 0);
  const glm::quat to = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const glm::quat q = MyMath::SpringLerp(from, to, 20.0f, 0.05f);
  // The turn has to cover the factor's share of the angle, about 57.2 of 90 degrees. Blending the
  // components and normalizing would give about 57.9.
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 90.0f * f, 1e-3f);
}

TEST(MyMathSprings, SpringDampenWritesBackTheDampedVelocity) {
  glm::vec3 velocity(10, 0, -5);
  const glm::vec3 moved = MyMath::SpringDampen(velocity, 100.0f, 0.01f);
  // Ten steps that each keep 0.9 of the velocity leave about 0.349 of it, so 10 becomes about
  // 3.49.
  const float total = std::pow(0.9f, 10.0f);
  EXPECT_NEAR(velocity.x, 10 * total, 1e-4f);
  EXPECT_NEAR(velocity.z, -5 * total, 1e-4f);
  // The distance is the integral of 0.9^s over the ten steps, (total − 1) / ln 0.9, about 6.18,
  // times 0.06: a velocity of 10 moves about 3.71.
  EXPECT_NEAR(moved.x, 10 * (total - 1) / std::log(0.9f) * 0.06f, 1e-4f);

  glm::vec2 flat(4, 2);
  const glm::vec2 flatMoved = MyMath::SpringDampen(flat, 100.0f, 0.01f);
  EXPECT_NEAR(flat.x, 4 * total, 1e-4f);
  EXPECT_NEAR(flatMoved.y, 2 * (total - 1) / std::log(0.9f) * 0.06f, 1e-4f);

  // No damping: the velocity is kept and the distance is its plain sum over the steps, not 0 / 0.
  glm::vec3 free(1, 0, 0);
  const glm::vec3 freeMoved = MyMath::SpringDampen(free, 0.0f, 0.5f);
  EXPECT_EQ(free, glm::vec3(1, 0, 0));
  // 0.5 s is 500 steps at full velocity, so the distance is 30. The general formula would divide
  // by ln 1, which is 0.
  EXPECT_FLOAT_EQ(freeMoved.x, 500 * 0.06f);
}

TEST(MyMathGeometry, DistanceToRectangle) {
  // Corners go round the outline in order, since neighbouring entries form the edges.
  const std::array<glm::vec2, 4> square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
  struct Case {
    glm::vec2 at;
    float distance;
  };
  // Inside or on an edge the distance is 0. Beyond a side it is measured straight to the edge, and
  // beyond a corner to that corner: (13, 14) is 3 and 4 away from (10, 10), which makes 5.
  const Case cases[] = {{{5, 5}, 0},  {{0.5f, 9.5f}, 0}, {{15, 5}, 5}, {{-3, -4}, 5},
                        {{5, 12}, 2}, {{13, 14}, 5},     {{10, 5}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    EXPECT_FLOAT_EQ(MyMath::DistanceToRectangle(square, c.at), c.distance);
  }
  // A rotated quadrilateral: the diamond around the origin.
  const std::array<glm::vec2, 4> diamond{{{0, -2}, {2, 0}, {0, 2}, {-2, 0}}};
  EXPECT_EQ(MyMath::DistanceToRectangle(diamond, {0.9f, 0.9f}), 0.0f);
  // The nearest edge lies on x + y = 2, so the distance is (2 + 2 − 2) / √2 = √2.
  EXPECT_NEAR(MyMath::DistanceToRectangle(diamond, {2, 2}), std::sqrt(2.0f), 1e-5f);
  // Every corner the same point: each edge is a point, and the distance is to it.
  const std::array<glm::vec2, 4> dot{{{1, 1}, {1, 1}, {1, 1}, {1, 1}}};
  EXPECT_FLOAT_EQ(MyMath::DistanceToRectangle(dot, {4, 5}), 5.0f);
}

TEST(MyMathGeometry, CircleRectangleIntersectTestIsStrict) {
  const Rect rect{0, 0, 4, 2};
  struct Case {
    glm::vec2 centre;
    float radius;
    bool hit;
  };
  // Touching is not a hit. The nearest point to (−3, 6) is the corner (0, 2), exactly 5 away, so
  // radius 5 misses and 5.01 hits.
  const Case cases[] = {{{2, 1}, 0.1f, true},   {{5, 1}, 1.0f, false},  {{5, 1}, 1.01f, true},
                        {{2, -1}, 1.0f, false}, {{-3, 6}, 5.0f, false}, {{-3, 6}, 5.01f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y << " r " << c.radius);
    EXPECT_EQ(MyMath::CircleRectangleIntersectTest(rect, c.centre, c.radius), c.hit);
  }
}

TEST(MyMathGeometry, IsInsideCylinder) {
  const glm::vec3 a(0, 0, 0), b(0, 10, 0);
  struct Case {
    glm::vec3 at;
    float result;
  };
  // Inside, the result is the squared distance from the axis; outside it is −1. Length and radius
  // are passed squared too: 100 for the axis of 10 and 4 for a radius of 2. Both end caps and the
  // rim count as inside, so (0, 3, 2) gives 4, while 2.1 from the axis gives 4.41 and is out.
  const Case cases[] = {{{0, 5, 0}, 0},      {{0, 0, 0}, 0},      {{0, 10, 0}, 0},    {{1, 5, 0}, 1},
                        {{0, -0.1f, 0}, -1}, {{0, 10.1f, 0}, -1}, {{2.1f, 5, 0}, -1}, {{0, 3, 2}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << "," << c.at.z);
    EXPECT_NEAR(MyMath::IsInsideCylinder(a, b, 100.0f, 4.0f, c.at), c.result, 1e-5f);
  }
}

TEST(MyMathRounding, RoundHalvesToEven) {
  struct Case {
    float in, out;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The values just under a half
  // are the exception to plain rounding: they go out to 1 and −1.
  const Case cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2},        {-0.5f, 0},        {-1.5f, -2},
                        {-2.5f, -2}, {3.5f, 4}, {0.4f, 0},        {0.6f, 1},         {-0.6f, -1},
                        {-2.4f, -2}, {7, 7},    {0.49999997f, 1}, {-0.49999997f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(MyMath::Round({c.in, 0, 0}).x, c.out);
    EXPECT_EQ(MyMath::Round({0, 0, c.in}).z, c.out);
  }
}

class MyMathScreenTest : public ::testing::Test {
 protected:
  engine::Engine engine;
};

// The height is scaled by 96 / dpi, with a dpi of 0 treated as 96, then rounded, and an odd result
// is raised by one. For example, 33 at 320 dpi is 9.9, so 10; 30 is 9, raised to 10; −3 at 96 dpi
// is raised to −2.
TEST_F(MyMathScreenTest, AdjustByDpiRoundsToEvenThenUpToEven) {
  struct Case {
    float dpi, height;
    int result;
  };
  // 0.49999997 is just under a half: plain rounding gives 0 (the special rounding of Round would give 1).
  const Case cases[] = {
      {320, 33, 10},  {320, 30, 10},        {96, 3, 4},           {96, 4, 4},           {0, 7, 8},
      {0, 2.5f, 2},   {96, -3, -2},         {192, 5, 2},          {192, 7, 4},          {480, 10, 2},
      {160, 100, 60}, {96, 0.49999997f, 0}, {96, 1.49999988f, 2}, {96, -0.49999997f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.height);
    engine.GetScreen().Set(540, 960, c.dpi);
    EXPECT_EQ(MyMath::AdjustByDPI(c.height), c.result);
  }
}

TEST_F(MyMathScreenTest, CameraFormsProjectThroughTheCameras) {
  engine.GetScreen().Set(540, 960, 0);
  engine::Node* camNode = engine.GetScene().CreateNode("Main Camera");
  camNode->SetLocalPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<engine::Camera>();

  // A quad facing the camera that covers the screen's centre.
  const std::array<glm::vec3, 4> quad{{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}};
  EXPECT_EQ(MyMath::DistanceToRectangle(quad, {270, 480}, *cam), 0.0f);
  const glm::vec3 corner = cam->WorldToScreenPoint({1, 1, 0});
  // The distance is in screen pixels, not world units: the point lies 30 pixels to the right of
  // the projected corner.
  EXPECT_NEAR(MyMath::DistanceToRectangle(quad, {corner.x + 30, corner.y}, *cam), 30.0f, 1e-2f);

  // An orthographic UI camera elsewhere: the point lands where the UI camera shows the same viewport spot.
  engine::Node* uiNode = engine.GetScene().CreateNode("UI Camera");
  uiNode->SetLocalPosition({100, 0, -10});
  auto* ui = uiNode->AddComponent<engine::Camera>();
  ui->orthographic = true;
  const glm::vec3 world(0.5f, 2, 3);
  const glm::vec3 onUi = MyMath::WorldToLocalPoint(world, *cam, *ui, nullptr);
  // The two cameras stand in different places, so the points are compared as viewport positions;
  // depth is left out.
  const glm::vec3 a = cam->WorldToViewportPoint(world), b = ui->WorldToViewportPoint(onUi);
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);

  engine::Node* panel = engine.GetScene().CreateNode("Panel");
  panel->SetLocalPosition({100, 5, 0});
  engine::Node* element = panel->CreateChild("Element");
  const glm::vec3 local = MyMath::WorldToLocalPoint(world, *cam, *ui, element);
  // The result is relative to the element's parent, so the panel's (100, 5) is taken off the UI
  // world point.
  EXPECT_NEAR(local.x, onUi.x - 100, 1e-3f);
  EXPECT_NEAR(local.y, onUi.y - 5, 1e-3f);
  // A root has no parent to be relative to: the world point.
  const glm::vec3 rooted = MyMath::WorldToLocalPoint(world, *cam, *ui, panel);
  EXPECT_NEAR(rooted.x, onUi.x, 1e-4f);
}

}  // namespace
}  // namespace game
