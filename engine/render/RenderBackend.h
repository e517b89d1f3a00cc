#pragma once
// Where frames are drawn and shown, picked by the program: the SDL2 window with OpenGL ES 3
// (GlesBackend), or no window at all (HeadlessBackend). The renderer gathers the scene the same way
// over either; only the backend knows whether there is a screen.

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class Engine;
struct RenderFrame;

/// What the last frame cost the GPU side.
struct RenderStats {
  /// Draws issued, and the triangles they covered.
  int drawCalls = 0;
  int triangles = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  /// Feeds the platform's pending events (keys, pointer, touch, resize, pause) to `engine`. False once
  /// the player closed the window.
  virtual bool PumpEvents(Engine& engine) = 0;
  /// Pixels frames are drawn into; zero while there is nothing to draw into (headless, minimised).
  virtual glm::ivec2 GetDrawableSize() const = 0;
  /// Dots per inch of the display; 0 when unknown.
  virtual float GetDpi() const = 0;
  /// True when a player watches the frames as they come; headless and offscreen runs are not watched,
  /// so they may advance by the fixed frame time and replay exactly.
  virtual bool IsWatched() const = 0;
  /// Draws `frame` into the back buffer and adds what it cost to `stats`.
  virtual void Draw(const RenderFrame& frame, RenderStats& stats) = 0;
  /// Shows the frame drawn since the last call.
  virtual void Present() = 0;
  /// The last drawn frame as RGBA8 rows from the top, opaque; empty (0 × 0) when none was drawn.
  virtual std::vector<uint8_t> ReadPixels(int& width, int& height) = 0;
  /// Waits until everything drawn so far is finished (for timing).
  virtual void Finish() = 0;
};

}  // namespace engine
