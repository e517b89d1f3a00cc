// The arena camera keeps the whole bounds box, and the limbs of a body held at its edge, in view at
// every supported screen shape.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/match/ArenaCamera.h"
#include "tests/content/hoops/HoopFixture.h"

namespace hooptest {
namespace {

struct Shape {
  int width;
  int height;
  float boundsWidth;
};

void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.width << "x" << s.height << ", bounds " << s.boundsWidth << " wide";
}

class CameraFraming : public ::testing::TestWithParam<Shape> {};

// The box holds only the pelvis: a body held at its edge reaches out by the camera's body margin, and
// all of that must be on screen.
TEST_P(CameraFraming, TheBoundsAndABodyAtTheirEdgeAreInView) {
  const Shape shape = GetParam();
  engine::Engine engine;
  engine.GetScreen().Set(shape.width, shape.height, 0);
  content::ArenaNodes nodes;
  engine.GetScene().Build([&] { nodes = content::BuildArena(engine.GetScene()); });
  nodes.bounds->SetLocalScale({shape.boundsWidth, 24, 0.65f});
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  auto* camera = nodes.camera->GetComponent<engine::Camera>();
  const float reach = nodes.camera->GetComponent<game::ArenaCamera>()->bodyMargin;
  ASSERT_EQ(engine::Camera::Main(), camera);
  EXPECT_GE(camera->fieldOfView, 40);
  EXPECT_LE(camera->fieldOfView, 60);
  EXPECT_LT(nodes.camera->GetPosition().z, 0);
  EXPECT_GE(reach, 0.5f);
  const float half = shape.boundsWidth * 0.5f + reach;
  for (float x : {-half, half})
    for (float y : {0.0f, 12.0f + reach})
      for (float z : {-0.325f, 0.325f}) {
        const glm::vec3 v = camera->WorldToViewportPoint({x, y, z});
        EXPECT_GE(v.x, 0) << x << "," << y << "," << z;
        EXPECT_LE(v.x, 1) << x << "," << y << "," << z;
        EXPECT_GE(v.y, 0) << x << "," << y << "," << z;
        EXPECT_LE(v.y, 1) << x << "," << y << "," << z;
        EXPECT_GT(v.z, 0);
      }
  // The top of the box shows under the match screen's top bar.
  const float underBar = 1.0f - nodes.camera->GetComponent<game::ArenaCamera>()->topInset;
  EXPECT_GE(underBar, 0.8f);
  for (float x : {-half + reach, half - reach})
    EXPECT_LE(camera->WorldToViewportPoint({x, 12.0f, -0.325f}).y, underBar + 1e-4f) << x;
  // At least 15 units of height in view at the characters' plane, with the ring on screen.
  const float bottom = camera->ViewportToWorldPoint({0.5f, 0, -nodes.camera->GetPosition().z}).y;
  const float top = camera->ViewportToWorldPoint({0.5f, 1, -nodes.camera->GetPosition().z}).y;
  EXPECT_GE(top - bottom, 15.0f - 1e-3f);
  const glm::vec3 ring = camera->WorldToViewportPoint(nodes.hoopGroup->GetPosition());
  EXPECT_GT(ring.y, 0.2f);
  EXPECT_LT(ring.y, 0.8f);
}

// The shapes with the widths the match controller gives them, and odd sizes of the same families.
INSTANTIATE_TEST_SUITE_P(Aspects, CameraFraming,
                         ::testing::Values(Shape{720, 1008, 9.8f}, Shape{604, 960, 9.8f},
                                           Shape{600, 960, 6.5f}, Shape{540, 960, 6.5f},
                                           Shape{1080, 1920, 6.5f}, Shape{540, 1080, 6.5f},
                                           Shape{500, 1100, 6.5f}, Shape{400, 880, 6.5f},
                                           Shape{540, 960, 8.0f}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  "_w" + std::to_string(int(info.param.boundsWidth * 10));
                         });

}  // namespace
}  // namespace hooptest
