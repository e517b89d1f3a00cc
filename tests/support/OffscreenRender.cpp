/*
 * Opens a GL window with a renderer on an existing engine and reads the drawn frames back as
 * pixels. If the window cannot be opened, `renderer` stays null; reading then gives an empty frame
 * and saving gives false. Pixels stores rows from the top but takes points from the bottom; At
 * makes the turn, and the other samplers go through it.
 */
#include "tests/support/OffscreenRender.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"

namespace engine::test {

glm::vec4 Pixels::At(int x, int yFromBottom) const {
  // An empty frame reads as transparent black. Without this the clamps below would have an upper
  // bound of -1, which std::clamp does not allow.
  if (width <= 0 || height <= 0) return glm::vec4(0);
  const int column = std::clamp(x, 0, width - 1);
  // With a height of 960, y = 0 is row 959, the last one stored, and y = 959 is row 0.
  const int row = std::clamp(height - 1 - yFromBottom, 0, height - 1);
  const uint8_t* p = &rgba[(size_t(row) * size_t(width) + size_t(column)) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// A radius of 2 averages 5 × 5 = 25 samples. Near a border the edge pixels count more than once,
// so the divisor stays right.
glm::vec4 Pixels::MeanAround(glm::vec2 point, int radius) const {
  const int cx = static_cast<int>(point.x), cy = static_cast<int>(point.y);
  glm::vec4 sum(0);
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) sum += At(cx + dx, cy + dy);
  const float side = float(2 * radius + 1);
  return sum / (side * side);
}

int Pixels::CountSampled(glm::ivec2 step, const std::function<bool(const glm::vec4&)>& accept) const {
  int count = 0;
  // A step below one is raised to one, or the loop would never end.
  for (int y = 0; y < height; y += std::max(1, step.y))
    for (int x = 0; x < width; x += std::max(1, step.x)) count += accept(At(x, y)) ? 1 : 0;
  return count;
}

OffscreenRender::OffscreenRender(Engine& e, int width, int height) : engine(e) {
  // A real GL context but never a display, unless the developer asked for another driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.vsync = false;
  window = Window::Create(settings, error);
  // Leaves the engine headless when there is no window, with the reason in `error`.
  if (!window) return;
  engine.SetHeadless(false);
  backend = std::make_unique<GlesBackend>(*window);
  renderer = std::make_unique<Renderer>(*backend, engine);
}

void OffscreenRender::PumpEvents() {
  if (window) window->PumpEvents(engine);
}

Pixels OffscreenRender::Read() {
  Pixels frame;
  if (renderer) frame.rgba = renderer->ReadPixels(frame.width, frame.height);
  return frame;
}

bool OffscreenRender::SaveScreenshot(const std::string& name) {
  return renderer && renderer->SaveScreenshot(ScreenshotPath(name).string());
}

std::filesystem::path OffscreenRender::ScreenshotPath(const std::string& name) {
  const std::filesystem::path folder = RR_TEST_SCREENSHOT_DIR;
  std::error_code ignored;
  // The error code keeps a failure from throwing; it shows later, when the picture cannot be
  // written.
  std::filesystem::create_directories(folder, ignored);
  return folder / (name + ".png");
}

}  // namespace engine::test
