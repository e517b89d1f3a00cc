// Offscreen renders of the demo scene at several portrait sizes: what matters is on screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>

#include "examples/demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"

namespace {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rows;
  /// Colour at a pixel given bottom-left based, as screen points are.
  glm::vec3 At(int x, int yFromBottom) const {
    int y = height - 1 - yFromBottom;
    const uint8_t* p = &rows[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
};

class DemoRender {
 public:
  DemoRender(int w, int h) {
    engine::WindowSettings settings;
    settings.width = w;
    settings.height = h;
    settings.vsync = false;
    std::string error;
    window = engine::Window::Create(settings, error);
    if (!window) {
      this->error = error;
      return;
    }
    engine.SetHeadless(false);
    renderer = std::make_unique<engine::Renderer>(*window, engine);
    engine.GetScene().Build([&] { examples::BuildDemoScene(engine.GetScene()); });
    for (int i = 0; i < 20; ++i) {
      window->PumpEvents(engine);
      engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    }
    frame.rows = renderer->ReadPixels(frame.width, frame.height);
  }
  glm::vec3 ScreenOf(const char* node) {
    return engine::Camera::Main()->WorldToScreenPoint(engine.GetScene().Find(node)->GetPosition());
  }

  engine::Engine engine;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  Frame frame;
  std::string error;
};

struct Size {
  int width;
  int height;
};

class ScreenshotTest : public ::testing::TestWithParam<Size> {};

TEST_P(ScreenshotTest, DemoSceneShowsWhatItPlaces) {
  Size size = GetParam();
  DemoRender demo(size.width, size.height);
  ASSERT_TRUE(demo.window) << demo.error;
  ASSERT_EQ(demo.frame.width, size.width);
  ASSERT_EQ(demo.frame.height, size.height);
  EXPECT_EQ(demo.engine.GetScreen().GetWidth(), size.width);

  // Not blank: many different colours across the frame.
  int distinct = 0;
  glm::vec3 first = demo.frame.At(0, 0);
  for (int y = 0; y < size.height; y += 17)
    for (int x = 0; x < size.width; x += 13)
      if (glm::length(demo.frame.At(x, y) - first) > 0.1f) ++distinct;
  EXPECT_GT(distinct, 100);

  // The red sprite is red where the camera projects it.
  glm::vec3 sprite = demo.ScreenOf(examples::DEMO_RED_SPRITE);
  glm::vec3 red = demo.frame.At(int(sprite.x), int(sprite.y));
  EXPECT_GT(red.r, 0.9f);
  EXPECT_LT(red.g, 0.1f);
  EXPECT_LT(red.b, 0.1f);

  // The see-through quad (blue, alpha 0.5) over white blends to a light blue.
  glm::vec3 glass = demo.ScreenOf(examples::DEMO_GLASS);
  glm::vec3 blend = demo.frame.At(int(glass.x), int(glass.y));
  EXPECT_NEAR(blend.r, 0.5f, 0.15f);
  EXPECT_GT(blend.b, 0.85f);
  EXPECT_LT(blend.r, blend.b - 0.2f);

  // The label leaves glyph pixels (its orange) inside its rectangle on screen, and nothing of that
  // colour just outside it.
  engine::TextMesh* label =
      demo.engine.GetScene().Find(examples::DEMO_LABEL)->GetComponent<engine::TextMesh>();
  glm::vec2 extent = demo.renderer->GetDefaultFont()->Measure(label->text, label->GetEmSize());
  glm::vec3 centre = demo.ScreenOf(examples::DEMO_LABEL);
  auto* cam = engine::Camera::Main();
  glm::vec3 labelPos = demo.engine.GetScene().Find(examples::DEMO_LABEL)->GetPosition();
  glm::vec3 corner = cam->WorldToScreenPoint(labelPos + glm::vec3(extent.x * 0.5f, extent.y * 0.5f, 0));
  int halfW = int(corner.x - centre.x), halfH = int(corner.y - centre.y);
  ASSERT_GT(halfW, 20);
  auto isOrange = [](glm::vec3 c) { return c.r > 0.6f && c.g > 0.25f && c.g < 0.75f && c.b < 0.3f; };
  int inside = 0;
  for (int y = int(centre.y) - halfH; y <= int(centre.y) + halfH; ++y)
    for (int x = int(centre.x) - halfW; x <= int(centre.x) + halfW; ++x)
      if (isOrange(demo.frame.At(x, y))) ++inside;
  EXPECT_GT(inside, halfW * halfH / 4);
  int above = 0;
  for (int x = int(centre.x) - halfW; x <= int(centre.x) + halfW; ++x)
    if (isOrange(demo.frame.At(x, int(centre.y) + halfH + 6))) ++above;
  EXPECT_EQ(above, 0);

  // Draw calls stay within the frame budget, and the screenshot lands on disk.
  EXPECT_GT(demo.renderer->GetStats().drawCalls, 10);
  EXPECT_LT(demo.renderer->GetStats().drawCalls, 150);
  std::string path = (std::filesystem::temp_directory_path() /
                      ("rr_demo_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png"))
                         .string();
  EXPECT_TRUE(demo.renderer->SaveScreenshot(path));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

INSTANTIATE_TEST_SUITE_P(PortraitSizes, ScreenshotTest,
                         ::testing::Values(Size{540, 960}, Size{720, 1008}, Size{540, 1188}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
