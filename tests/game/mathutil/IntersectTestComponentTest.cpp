/*
 * Runs the intersectTest component one frame at a time on a vehicle with a box collider, a
 * rectangle and a circle parented to that rectangle. The component lays the rectangle on the box's
 * centre, then logs the flat rectangle and whether the circle overlaps it. The tests read that
 * answer from the captured log, as the component returns nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "game/mathutil/intersectTest.h"

namespace game {
namespace {

class IntersectDemoTest : public ::testing::Test {
 protected:
  // Declared first, since the node members below are created in its scene.
  engine::Engine engine;
  engine::Node* vehicle = engine.GetScene().CreateNode("Vehicle");
  engine::Node* rectangle = engine.GetScene().CreateNode("Rectangle");
  engine::Node* circle = rectangle->CreateChild("Circle");
  intersectTest* demo = nullptr;

  void SetUp() override {
    vehicle->SetLocalPosition({10, 0, 20});
    auto* box = vehicle->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 1, 2});
    box->SetSize({4, 2, 6});
    circle->SetLocalScale({2, 2, 2});
    demo = engine.GetScene().CreateNode("Demo")->AddComponent<intersectTest>();
    demo->vehicle = vehicle;
    demo->circle = circle;
    demo->rectangle = rectangle;
  }
};

TEST_F(IntersectDemoTest, LaysTheRectangleOnTheBoxAndLogsTheTestWithoutMovingTheCircle) {
  circle->SetPosition({13, 0, 22});  // 1 beyond the box's +x side (x 8..12), radius 1: only touching.
  engine::LogCapture log;
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_EQ(rectangle->GetPosition(), glm::vec3(10, 1, 22));
  // The logged y is world z: the box's centre is at z 20 + 2 = 22, and half its depth of 6 below
  // that is 19.
  EXPECT_TRUE(log.Contains("(x:8.00, y:19.00, width:4.00, height:6.00)"));
  EXPECT_TRUE(log.Contains("false"));
  // The circle is the rectangle's child, so moving the rectangle would carry it along; its world
  // position and its parent must both come out unchanged.
  EXPECT_EQ(circle->GetPosition(), glm::vec3(13, 0, 22));
  EXPECT_EQ(circle->GetParent(), rectangle);

  circle->SetPosition({12.5f, 0, 22});
  // Drops the first frame's lines, so the match below comes from the second frame. The gap is now
  // 0.5, less than the radius of 1.
  log.Clear();
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_TRUE(log.Contains("true"));
}

TEST_F(IntersectDemoTest, SkipsAFrameWhoseNodesAreMissing) {
  demo->vehicle = nullptr;
  engine::LogCapture log;
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_FALSE(log.Contains("width:"));
}

}  // namespace
}  // namespace game
