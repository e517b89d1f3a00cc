/*
 * Checks how the camera maps points between world, screen and viewport space, and which camera the
 * engine treats as the main one. The fixture builds a camera on a scene node, and the screen size
 * set on the engine supplies the aspect ratio for the mappings. Results are compared with the
 * inverse mapping or with values worked out by hand from the view angle or the orthographic size.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/string_cast.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace {

using engine::Camera;

// The tolerance is absolute and applies to each component separately. Each message prints both
// whole vectors, so a failure on one axis still shows the other two.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol) << glm::to_string(a) << " vs " << glm::to_string(b);
  EXPECT_NEAR(a.y, b.y, tol) << glm::to_string(a) << " vs " << glm::to_string(b);
  EXPECT_NEAR(a.z, b.z, tol) << glm::to_string(a) << " vs " << glm::to_string(b);
}

class CameraTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  // The scene's node carries the camera, so the returned pointer must not be used once that node
  // is destroyed.
  Camera* MakeCamera(const std::string& name, glm::vec3 position, glm::vec3 euler = {0, 0, 0}) {
    engine::Node* n = engine.GetScene().CreateNode(name);
    n->SetLocalPosition(position);
    n->SetLocalEulerAngles(euler);
    return n->AddComponent<Camera>();
  }
};

struct Pose {
  const char* name;
  glm::vec3 position;
  glm::vec3 euler;
  bool orthographic;
  glm::ivec2 screen;
};

// Straight and turned views are paired with different screen shapes, so a mix-up of axes or of
// width and height can't cancel out.
const Pose POSES[] = {
    {"arena", {0, 6, -14}, {0, 0, 0}, false, {540, 960}},
    {"tilted", {2, 3, -10}, {10, 20, 5}, false, {720, 1008}},
    {"ortho", {0, 0, -5}, {0, 0, 0}, true, {540, 1188}},
    {"orthoTurned", {1, 2, 3}, {0, 90, 0}, true, {1080, 1920}},
};

TEST_F(CameraTest, WorldScreenAndViewportPointsRoundTrip) {
  for (const Pose& p : POSES) {
    SCOPED_TRACE(p.name);
    engine.GetScreen().Set(p.screen.x, p.screen.y, 0);
    Camera* cam = MakeCamera(p.name, p.position, p.euler);
    cam->orthographic = p.orthographic;
    const glm::vec3 worlds[] = {{0, 8, 0}, {-3, 1, 2}, {4, 11, -1}};
    for (const glm::vec3& w : worlds) {
      // The z of the result is the distance in front of the camera; without it the way back to a
      // world point would be ambiguous.
      glm::vec3 screen = cam->WorldToScreenPoint(w);
      ExpectNear(cam->ScreenToWorldPoint(screen), w);
      glm::vec3 viewport = cam->WorldToViewportPoint(w);
      ExpectNear(cam->ViewportToWorldPoint(viewport), w);
      // Pixel coordinates run to hundreds or more, so float error is larger here than in viewport
      // units and the tolerance is wider.
      EXPECT_NEAR(screen.x, viewport.x * p.screen.x, 1e-2f);
      EXPECT_NEAR(screen.y, viewport.y * p.screen.y, 1e-2f);
      // A ray through the pixel passes through the point.
      engine::Ray ray = cam->ScreenPointToRay(screen);
      // With a unit direction, this dot product is the distance along the ray to the point nearest
      // w, so the check below measures how far the ray misses w.
      float along = glm::dot(w - ray.origin, ray.direction);
      ExpectNear(ray.GetPoint(along), w, 2e-3f);
    }
    engine.GetScene().Destroy(&cam->GetNode());
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  }
}

TEST_F(CameraTest, LooksAlongPlusZWithXRightAndYUp) {
  engine.GetScreen().Set(540, 960, 0);
  Camera* cam = MakeCamera("Main Camera", {0, 0, -10});
  // The camera stands 10 units behind the origin and looks straight at it, which gives the centre
  // of the view at distance 10.
  ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10.0f});
  glm::vec3 right = cam->WorldToViewportPoint({1, 0, 0});
  glm::vec3 up = cam->WorldToViewportPoint({0, 1, 0});
  EXPECT_GT(right.x, 0.5f);
  EXPECT_NEAR(right.y, 0.5f, 1e-5f);
  EXPECT_GT(up.y, 0.5f);
  EXPECT_NEAR(up.x, 0.5f, 1e-5f);
  // Behind the camera: negative distance.
  EXPECT_LT(cam->WorldToViewportPoint({0, 0, -20}).z, 0.0f);
  // The top edge at distance d is d * tan(fov / 2) above the axis.
  float top = 10.0f * std::tan(glm::radians(30.0f));
  // With a 60 degree vertical view, top is 10 * tan(30°), about 5.77. The half width is that times
  // 540 / 960, about 3.25.
  ExpectNear(cam->ViewportToWorldPoint({0.5f, 1.0f, 10.0f}), {0, top, 0});
  float halfWidth = top * 540.0f / 960.0f;
  ExpectNear(cam->ViewportToWorldPoint({1.0f, 0.5f, 10.0f}), {halfWidth, 0, 0});
}

TEST_F(CameraTest, ProjectionFollowsTheScreenAspect) {
  Camera* cam = MakeCamera("Main Camera", {0, 0, -10});
  cam->orthographic = true;
  cam->orthographicSize = 7.25f;
  const glm::ivec2 sizes[] = {{540, 960}, {720, 1008}, {540, 1188}};
  for (glm::ivec2 s : sizes) {
    // The camera is made once, before the loop, so its projection has to follow each new size. For
    // 540 x 960 the half width is 7.25 * 0.5625, about 4.08.
    engine.GetScreen().Set(s.x, s.y, 0);
    float halfWidth = 7.25f * float(s.x) / float(s.y);
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}), {halfWidth, 7.25f, 0});
    // The bottom right corner of the view lands on y = 0, so screen y counts upwards from the
    // bottom edge.
    ExpectNear(cam->WorldToScreenPoint({halfWidth, -7.25f, 0}), {float(s.x), 0, 10});
  }
}

TEST_F(CameraTest, MainPrefersTheNamedCameraThenTheLowestDepth) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* high = MakeCamera("Overlay", {0, 0, 0});
  high->depth = 5;
  Camera* low = MakeCamera("Icons", {0, 0, 0});
  low->depth = -1;
  EXPECT_EQ(Camera::Main(), low);
  Camera* named = MakeCamera("Main Camera", {0, 0, 0});
  // This is the highest depth of the three, so the name alone must make this camera win.
  named->depth = 10;
  EXPECT_EQ(Camera::Main(), named);
  // A disabled camera and, below, one on an inactive node both drop out of the choice, even though
  // they still exist.
  named->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), low);
  low->GetNode().SetActive(false);
  EXPECT_EQ(Camera::Main(), high);
}

}  // namespace
