#pragma once
// OpenGL ES 3 drawing on a Window's context: lit meshes and batched quads per camera, then the 2D
// overlay, then what is flagged drawAboveOverlay; drawn multisampled into its own frame buffer and
// resolved into the window. The window gives the events, the size and the swap.

#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

class Window;

class GlesBackend : public RenderBackend {
 public:
  /// Compiles every shader on the window's context, which must be current and outlive the backend.
  /// `samples` is the multisampling wanted (clamped to what the GL offers; 0 = none; -1 = 4 on a GPU,
  /// none on a software rasteriser).
  explicit GlesBackend(Window& window, int samples = -1);
  /// Deletes the GL objects; meshes and textures that outlive it drop their GL copies quietly.
  ~GlesBackend() override;
  GlesBackend(const GlesBackend&) = delete;
  GlesBackend& operator=(const GlesBackend&) = delete;

  /// The window's events; see Window::PumpEvents.
  bool PumpEvents(Engine& engine) override;
  /// The window's GL surface (0 × 0 while minimised).
  glm::ivec2 GetDrawableSize() const override;
  float GetDpi() const override;
  /// Watched unless SDL renders offscreen.
  bool IsWatched() const override;
  /// Render-texture cameras first, then the window's by depth, the overlay, and the flagged effects.
  void Draw(const RenderFrame& frame, RenderStats& stats) override;
  /// Swaps the window's buffers.
  void Present() override;
  /// Reads the resolved frame, whatever the swap did to the window's buffers.
  std::vector<uint8_t> ReadPixels(int& width, int& height) override;
  void Finish() override;

  /// The multisampling in use.
  int GetSamples() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace engine
