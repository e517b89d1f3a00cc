// The arena camera keeps the whole bounds box in view at every supported screen shape.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/content/hoops/HoopFixture.h"

namespace hooptest {
namespace {

struct Shape {
  int width;
  int height;
  float boundsWidth;
  /// True when that is the width the match controller picks for this shape.
  bool controllers;
};

class CameraFraming : public ::testing::TestWithParam<Shape> {};

TEST_P(CameraFraming, BoundsCornersProjectInsideTheView) {
  const Shape shape = GetParam();
  engine::Engine engine;
  engine.GetScreen().Set(shape.width, shape.height, 0);
  content::ArenaNodes nodes;
  engine.GetScene().Build([&] { nodes = content::BuildArena(engine.GetScene()); });
  nodes.bounds->SetLocalScale({shape.boundsWidth, 24, 0.65f});
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  auto* camera = nodes.camera->GetComponent<engine::Camera>();
  ASSERT_EQ(engine::Camera::Main(), camera);
  EXPECT_GE(camera->fieldOfView, 40);
  EXPECT_LE(camera->fieldOfView, 60);
  EXPECT_LT(nodes.camera->GetPosition().z, 0);
  const float half = shape.boundsWidth * 0.5f;
  for (float x : {-half, half})
    for (float y : {0.0f, 12.0f})
      for (float z : {-0.325f, 0.325f}) {
        const glm::vec3 v = camera->WorldToViewportPoint({x, y, z});
        EXPECT_GE(v.x, 0) << x << "," << y << "," << z;
        EXPECT_LE(v.x, 1) << x << "," << y << "," << z;
        EXPECT_GE(v.y, 0) << x << "," << y << "," << z;
        EXPECT_LE(v.y, 1) << x << "," << y << "," << z;
        EXPECT_GT(v.z, 0);
      }
  // About 14.5 units of height in view at the characters' plane with the controller's bounds (more when
  // a wider box must fit), centred above the bounds' middle.
  const float bottom = camera->ViewportToWorldPoint({0.5f, 0, -nodes.camera->GetPosition().z}).y;
  const float top = camera->ViewportToWorldPoint({0.5f, 1, -nodes.camera->GetPosition().z}).y;
  EXPECT_GE(top - bottom, 14.0f);
  if (shape.controllers) {
    EXPECT_LE(top - bottom, 15.5f);
  }
  EXPECT_GT((top + bottom) * 0.5f, 6.0f);
  // The ring is in the upper half.
  EXPECT_GT(camera->WorldToViewportPoint(nodes.hoopGroup->GetPosition()).y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Aspects, CameraFraming,
                         ::testing::Values(Shape{720, 1008, 9.8f, true}, Shape{720, 1008, 8.0f, false},
                                           Shape{540, 960, 8.0f, true}, Shape{540, 1188, 6.5f, true},
                                           Shape{540, 1188, 8.0f, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  "_w" + std::to_string(int(info.param.boundsWidth * 10));
                         });

}  // namespace
}  // namespace hooptest
