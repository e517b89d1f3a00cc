#pragma once
// An offscreen window (a real GL context without a display) with the renderer on an engine, and a
// sampler of the frames it draws. Screenshot tests check what matters in the pixels, not exact ones,
// and save each picture in the build tree for a look by eye.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlesBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {
class Engine;
}

namespace engine::test {

/// One frame read back. Points count from the bottom-left corner, as screen points do.
struct Pixels {
  int width = 0;
  int height = 0;
  /// RGBA8, rows from the top.
  std::vector<uint8_t> rgba;

  /// Colour in 0..1; a point off the frame reads the nearest edge pixel.
  glm::vec4 At(int x, int yFromBottom) const;
  glm::vec4 At(glm::vec2 point) const { return At(static_cast<int>(point.x), static_cast<int>(point.y)); }
  /// Mean colour of the square `radius` pixels around a point, so one highlight does not decide.
  glm::vec4 MeanAround(glm::vec2 point, int radius) const;
  /// Pixels on a grid of `step` whose colour `accept` takes.
  int CountSampled(glm::ivec2 step, const std::function<bool(const glm::vec4&)>& accept) const;
};

class OffscreenRender {
 public:
  /// Opens a `width` × `height` window and starts the renderer on `engine`, which stops being
  /// headless. On failure nothing is open and GetError() says why.
  OffscreenRender(Engine& engine, int width, int height);
  OffscreenRender(const OffscreenRender&) = delete;
  OffscreenRender& operator=(const OffscreenRender&) = delete;

  bool IsReady() const { return renderer != nullptr; }
  const std::string& GetError() const { return error; }
  Window& GetWindow() { return *window; }
  Renderer& GetRenderer() { return *renderer; }

  /// Feeds the window's pending events to the engine (the test engine does this before each frame).
  void PumpEvents();
  /// The last frame drawn.
  Pixels Read();
  /// Writes the last frame to ScreenshotPath(name); true when written.
  bool SaveScreenshot(const std::string& name);
  /// `<name>.png` in the build tree's screenshot folder, which is made on first use.
  static std::filesystem::path ScreenshotPath(const std::string& name);

 private:
  Engine& engine;
  std::unique_ptr<Window> window;
  std::unique_ptr<GlesBackend> backend;  // on the window's context
  std::unique_ptr<Renderer> renderer;    // after the backend: goes first
  std::string error;
};

}  // namespace engine::test
