#pragma once
// The render system, the same with or without a window: each frame it gathers the scene's cameras,
// meshes, sprites, 3D text, particles and light, runs the 2D overlay drawer (the UI canvas, in window
// pixels), and hands the lot to its backend. Registered as an engine service and system.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

namespace engine {

struct RenderFrame;

/// A quad of the 2D overlay in window pixels (bottom-left origin, y up).
struct Quad2D {
  /// Bottom-left, bottom-right, top-left, top-right.
  glm::vec2 corners[4];
  /// uv of the top-left (x, y) and the bottom-right (z, w) corners.
  glm::vec4 uv{0, 0, 1, 1};
  /// Multiplied into the texture.
  glm::vec4 color{1, 1, 1, 1};
  /// Null: plain colour.
  const Texture* texture = nullptr;
};

class Renderer : public EngineSystem {
 public:
  /// Draws through `backend`, which must outlive the renderer; registers with `engine` and brings its
  /// Screen to the backend's size when it has one.
  Renderer(RenderBackend& backend, Engine& engine);
  /// Leaves the engine's systems and services.
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Gathers and draws the frame; nothing while the backend has nothing to draw into.
  void Render() override;

  /// Writes the last drawn frame as a PNG. False with a log line when there is none or on failure.
  bool SaveScreenshot(const std::string& path);
  /// The last drawn frame as RGBA8 rows from the top; empty (0 × 0) when none was drawn.
  std::vector<uint8_t> ReadPixels(int& width, int& height);
  /// What the last frame cost.
  const RenderStats& GetStats() const { return stats; }
  /// Waits until the backend has finished everything drawn so far (for timing).
  void Finish();
  /// The shared display font of 3D text and the UI, found on first use (null only if the system has no
  /// font at all).
  const std::shared_ptr<Font>& GetDefaultFont();

  /// Sets the drawer that runs every frame after the scene is gathered; inside it, the Draw...2D
  /// calls below paint over the scene in window pixels, batched by texture and clip rectangle.
  void SetOverlay(std::function<void()> overlay);
  /// The overlay's size in pixels: the last frame's drawable size.
  glm::vec2 GetOverlaySize() const;
  /// One quad; outside the overlay drawer it is ignored with a warning.
  void DrawQuad2D(const Quad2D& quad);
  /// An axis-aligned rectangle, optionally textured.
  void DrawRect2D(glm::vec2 min, glm::vec2 max, const glm::vec4& color, const Texture* texture = nullptr,
                  const glm::vec4& uv = {0, 0, 1, 1});
  /// Text with its anchor point at `position`; `pixelSize` is the em height in pixels.
  void DrawText2D(Font& font, std::string_view utf8, glm::vec2 position, float pixelSize,
                  const glm::vec4& color, TextAlignment alignment = TextAlignment::Left,
                  TextAnchor anchor = TextAnchor::LowerLeft, float lineSpacing = 1.0f);
  /// Restricts later 2D drawing to a rectangle (intersected with the current one) until the pop.
  void PushClipRect2D(glm::vec2 min, glm::vec2 max);
  /// Back to the rectangle before the last push.
  void PopClipRect2D();

 private:
  void Gather();
  void RunOverlay();

  RenderBackend& backend;
  Engine& engine;
  RenderStats stats;
  std::shared_ptr<Font> defaultFont;
  bool fontSearched = false;
  std::shared_ptr<Texture> white;
  std::shared_ptr<Texture> dot;
  std::shared_ptr<Texture> blob;
  std::unique_ptr<RenderFrame> frame;
  std::function<void()> overlay;
  bool inOverlay = false;
  std::vector<glm::ivec4> clipStack;
  std::vector<PlacedGlyph> glyphs;
};

}  // namespace engine
