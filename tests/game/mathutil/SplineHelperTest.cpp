/*
 * Checks the spline functions on short point lists whose results can be worked out by hand, then
 * on a scene node whose named children are the points. A prepared list carries one extra point at
 * each end, so the path itself runs from index 1 to the second last index. AddSplineEndPoints
 * builds such lists, and most of the other functions are then tried on them. Computed positions
 * are compared with a tolerance, while points that should come through unchanged are compared
 * exactly.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/mathutil/SplineDrawer.h"
#include "game/mathutil/SplineHelper.h"

namespace game {
namespace {

using Points = std::vector<glm::vec3>;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The size check leaves this helper before the loop can index past a shorter list, but the calling
// test still goes on.
void ExpectPoints(const Points& actual, const Points& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(actual[i], expected[i]);
  }
}

// A bent path of three real points with its end points.
const Points BENT = SplineHelper::AddSplineEndPoints({{0, 0, 0}, {4, 2, 0}, {8, 0, 1}});

TEST(SplineHelper, InterpHitsTheRealEndsAndExtrapolatesPastOne) {
  ExpectNear(SplineHelper::Interp(BENT, 0), {0, 0, 0});
  // Three real points make two sections, so 0.5 falls exactly on the joint between them, the
  // middle point.
  ExpectNear(SplineHelper::Interp(BENT, 0.5f), {4, 2, 0});
  ExpectNear(SplineHelper::Interp(BENT, 1), {8, 0, 1});
  ExpectNear(SplineHelper::Interp(BENT, -3), {0, 0, 0});

  const Points straight = SplineHelper::AddSplineEndPoints({{0, 0, 0}, {1, 0, 0}});
  // The prepared list is x = -1, 0, 1, 2, evenly spaced, so x equals the parameter and 1.5 lies
  // halfway to the added end point.
  ExpectNear(SplineHelper::Interp(straight, 1.5f), {1.5f, 0, 0});
  // Clamped at 2, not 1.
  ExpectNear(SplineHelper::Interp(straight, 2), {2, 0, 0});
  ExpectNear(SplineHelper::Interp(straight, 9), {2, 0, 0});
}

TEST(SplineHelper, ShortArraysGiveAFixedPointInsteadOfReadingPastTheEnd) {
  EXPECT_EQ(SplineHelper::Interp({}, 0.5f), glm::vec3(0));
  EXPECT_EQ(SplineHelper::Interp({{1, 2, 3}}, 0.5f), glm::vec3(1, 2, 3));
  // With fewer than four points there is no full section to evaluate, and a list of three yields
  // its middle point whatever the parameter.
  EXPECT_EQ(SplineHelper::Interp({{0, 0, 0}, {5, 5, 5}, {9, 9, 9}}, 0.5f), glm::vec3(5));
  ExpectPoints(SplineHelper::AddSplineEndPoints({{1, 2, 3}}), {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
  EXPECT_TRUE(SplineHelper::AddSplineEndPoints({}).empty());
  EXPECT_TRUE(SplineHelper::ParameterizeCPs({}, 4).empty());
}

TEST(SplineHelper, EndPointsMirrorAndClosedPathsWrap) {
  // Each added point mirrors the neighbour through the end: 2 * 0 - 1 = -1 in front and 2 * 1 - 0
  // = 2 behind.
  ExpectPoints(SplineHelper::AddSplineEndPoints({{0, 0, 0}, {1, 0, 0}}),
               {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}});

  const glm::vec3 A(0, 0, 0), B(1, 0, 0), C(1, 0, 1), D(0, 0, 1);
  // A closed path borrows its neighbours from the other side of the loop: D, the last point before
  // the repeated A, goes in front and B goes behind.
  ExpectPoints(SplineHelper::PathControlPointGenerator({A, B, C, D, A}), {D, A, B, C, D, A, B});
  // Open paths keep the mirrored phantoms.
  ExpectPoints(SplineHelper::PathControlPointGenerator({A, B, C}),
               SplineHelper::AddSplineEndPoints({A, B, C}));
  // Nearly closed is closed (squared gap below 1e-10).
  const Points nearly = SplineHelper::PathControlPointGenerator({A, B, C, D, A + glm::vec3(1e-6f, 0, 0)});
  // The gap of 1e-6 squares to 1e-12. Taken as open, the path would start with the mirrored (-1,
  // 0, 0) instead of D.
  ExpectNear(nearly.front(), D);
}

TEST(SplineHelper, ReverseSplinePoints) {
  EXPECT_TRUE(SplineHelper::ReverseSplinePoints({}).empty());
  ExpectPoints(SplineHelper::ReverseSplinePoints({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}),
               {{3, 0, 0}, {2, 0, 0}, {1, 0, 0}});
}

TEST(SplineHelper, PathLengthOfAStraightPath) {
  const Points straight = SplineHelper::AddSplineEndPoints({{0, 0, 0}, {10, 0, 0}});
  EXPECT_NEAR(SplineHelper::GetPathLength(straight), 10.0f, 1e-3f);
  const Points threeAlong = SplineHelper::AddSplineEndPoints({{0, 0, 0}, {0, 3, 0}, {0, 6, 0}});
  EXPECT_NEAR(SplineHelper::GetPathLength(threeAlong), 6.0f, 1e-3f);
}

TEST(SplineHelper, ParameterizeCPsSpacesPointsEvenlyAndEndsOnTheLastRealPoint) {
  for (int numPoints : {1, 2, 5, 16}) {
    SCOPED_TRACE(numPoints);
    const Points out = SplineHelper::ParameterizeCPs(BENT, numPoints);
    // Five pieces need six points on the path, and the two added ends make eight, hence the + 3.
    ASSERT_EQ(out.size(), static_cast<size_t>(numPoints) + 3);
    EXPECT_EQ(out[1], BENT[1]);
    EXPECT_EQ(out[out.size() - 2], BENT[BENT.size() - 2]);
  }
  const Points straight = SplineHelper::AddSplineEndPoints({{0, 0, 0}, {10, 0, 0}});
  const Points even = SplineHelper::ParameterizeCPs(straight, 5);
  for (int i = 0; i <= 5; ++i) ExpectNear(even[i + 1], {2.0f * i, 0, 0}, 0.01f);
  // Zero pieces gives the same size as one: two path points and two ends.
  EXPECT_EQ(SplineHelper::ParameterizeCPs(straight, 0).size(), 4u);
}

TEST(SplineHelper, RotationLooksAlongThePath) {
  const Points alongX = SplineHelper::AddSplineEndPoints({{0, 0, 0}, {10, 0, 0}});
  ExpectNear(SplineHelper::GetRotationAtPoint(alongX, 0.5f) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(SplineHelper::GetRotationAtPoint(alongX, 0.5f) * glm::vec3(0, 1, 0), {0, 1, 0});
  const Points upwards = SplineHelper::AddSplineEndPoints({{0, 0, 0}, {0, 10, 0}});
  // A vertical path is the awkward case for a look rotation, because its direction is parallel to
  // the usual up vector.
  ExpectNear(SplineHelper::GetRotationAtPoint(upwards, 0.5f) * glm::vec3(0, 0, 1), {0, 1, 0});
}

// The parent is raised by 1, so reading local instead of world positions would show up as y = 0.
class SplineNodeTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::Node* path = nullptr;
  void SetUp() override {
    path = engine.GetScene().CreateNode("Path");
    path->SetLocalPosition({0, 1, 0});
    // Created out of order: the names, not the child order, give the order of the points.
    path->CreateChild("p2")->SetLocalPosition({5, 0, 0});
    path->CreateChild("p1")->SetLocalPosition({0, 0, 0});
    path->CreateChild("p3")->SetLocalPosition({5, 0, 5});
  }
};

TEST_F(SplineNodeTest, GetSplinePointsReadsChildrenByNameInWorldSpace) {
  // The outer two are mirrored from the world points: 2 * (0, 1, 0) - (5, 1, 0) in front and 2 *
  // (5, 1, 5) - (5, 1, 0) behind.
  ExpectPoints(SplineHelper::GetSplinePoints(*path),
               {{-5, 1, 0}, {0, 1, 0}, {5, 1, 0}, {5, 1, 5}, {5, 1, 10}});
}

TEST_F(SplineNodeTest, DrawerRecordsResolutionBluePiecesAlongThePath) {
  auto* drawer = path->AddComponent<SplineDrawer>();
  EXPECT_EQ(drawer->resolution, 100);
  drawer->resolution = 8;
  drawer->OnDrawGizmos();
  const auto& lines = drawer->GetLines();
  ASSERT_EQ(lines.size(), 8u);
  ExpectNear(lines.front().from, {0, 1, 0});
  ExpectNear(lines.back().to, {5, 1, 5});
  // The pieces must join without gaps, which the checks of the two outer ends alone would not
  // show.
  for (size_t i = 1; i < lines.size(); ++i) ExpectNear(lines[i].from, lines[i - 1].to);
  EXPECT_EQ(lines[3].color, glm::vec4(0, 0, 1, 1));

  // Redrawing replaces the pieces; no resolution, or no "p1", draws nothing.
  drawer->OnDrawGizmos();
  EXPECT_EQ(drawer->GetLines().size(), 8u);
  drawer->resolution = 0;
  drawer->OnDrawGizmos();
  EXPECT_TRUE(drawer->GetLines().empty());
  // The resolution is restored first, so that the missing name is the only reason left for drawing
  // nothing.
  drawer->resolution = 8;
  path->Find("p1")->SetName("start");
  drawer->OnDrawGizmos();
  EXPECT_TRUE(drawer->GetLines().empty());
}

}  // namespace
}  // namespace game
