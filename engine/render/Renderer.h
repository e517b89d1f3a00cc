#pragma once
// The OpenGL ES 3 renderer: every enabled camera by depth draws the meshes, sprites, 3D text and
// particles of the scene, then the overlay (the UI canvas) draws in window pixels through a small
// batched 2D API, then the window's cameras draw again whatever is flagged `drawAboveOverlay`, over
// the UI. Registered as an engine service and system; built on a Window's context.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;
class Window;

/// The stylised light of the arena: one directional light, a sky/ground ambient and a rim light.
struct Lighting {
  /// The direction the light travels (towards the scene).
  glm::vec3 direction{-0.35f, -0.8f, 0.5f};
  glm::vec3 color{1.0f, 0.94f, 0.84f};
  glm::vec3 skyColor{0.42f, 0.46f, 0.62f};
  glm::vec3 groundColor{0.30f, 0.22f, 0.18f};
  glm::vec3 rimColor{0.55f, 0.7f, 1.0f};
  /// Darkness of blob shadows right under an object on the floor (0..1).
  float blobShadowStrength = 0.45f;
};

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
};

/// A quad of the 2D overlay in window pixels (bottom-left origin, y up).
struct Quad2D {
  /// Bottom-left, bottom-right, top-left, top-right.
  glm::vec2 corners[4];
  /// uv of the top-left (x, y) and the bottom-right (z, w) corners.
  glm::vec4 uv{0, 0, 1, 1};
  glm::vec4 color{1, 1, 1, 1};
  /// Null: plain colour.
  const Texture* texture = nullptr;
};

class Renderer : public EngineSystem {
 public:
  /// Compiles every shader on the window's context, registers with `engine`. `samples` is the
  /// multisampling wanted (clamped to what the GL offers; 0 = none; -1 = 4 on a GPU, none on a
  /// software rasteriser).
  Renderer(Window& window, Engine& engine, int samples = -1);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws the frame into the window's back buffer (Present shows it).
  void Render() override;

  /// Writes the last rendered frame as a PNG of the drawable size. False with a log line on failure.
  bool SaveScreenshot(const std::string& path);
  /// Reads the last rendered frame as RGBA8 rows from the top.
  std::vector<uint8_t> ReadPixels(int& width, int& height);

  const RenderStats& GetStats() const { return stats; }
  /// Waits until the GPU has finished everything drawn so far (for timing).
  void Finish();
  Lighting lighting;
  /// The shared display font of 3D text and the UI (null only if the system has no font at all).
  const std::shared_ptr<Font>& GetDefaultFont() const { return defaultFont; }
  int GetSamples() const;

  // 2D overlay: set a drawer that runs after every camera; inside it, the Draw...2D calls below
  // paint over the scene in window pixels, batched by texture and clip rectangle.
  void SetOverlay(std::function<void()> overlay);
  glm::vec2 GetOverlaySize() const;
  void DrawQuad2D(const Quad2D& quad);
  void DrawRect2D(glm::vec2 min, glm::vec2 max, const glm::vec4& color, const Texture* texture = nullptr,
                  const glm::vec4& uv = {0, 0, 1, 1});
  /// Text with its anchor point at `position`; `pixelSize` is the em height in pixels.
  void DrawText2D(Font& font, std::string_view utf8, glm::vec2 position, float pixelSize,
                  const glm::vec4& color, TextAlignment alignment = TextAlignment::Left,
                  TextAnchor anchor = TextAnchor::LowerLeft, float lineSpacing = 1.0f);
  /// Restricts later 2D drawing to a rectangle (intersected with the current one) until the pop.
  void PushClipRect2D(glm::vec2 min, glm::vec2 max);
  void PopClipRect2D();

 private:
  struct Impl;
  /// One camera's view of the renderers whose drawAboveOverlay equals `aboveOverlay`.
  void DrawCamera(Camera& camera, float aspect, bool aboveOverlay);
  std::unique_ptr<Impl> impl;
  Engine& engine;
  RenderStats stats;
  std::shared_ptr<Font> defaultFont;
};

}  // namespace engine
