#pragma once
// No window, no GL context: the renderer has nothing to draw into, so nothing is drawn. The scene and
// its render textures are the same as with a window (they stay blank), there are no platform events,
// and frames advance by the fixed frame time.

#include "engine/render/RenderBackend.h"

namespace engine {

class HeadlessBackend : public RenderBackend {
 public:
  /// Nothing pending, ever; the game runs until it stops itself.
  bool PumpEvents(Engine& engine) override;
  /// Zero: there is nothing to draw into.
  glm::ivec2 GetDrawableSize() const override;
  /// Unknown: 0.
  float GetDpi() const override;
  /// Nobody watches a headless run.
  bool IsWatched() const override;
  /// Draws nothing.
  void Draw(const RenderFrame& frame, RenderStats& stats) override;
  /// Shows nothing.
  void Present() override;
  /// Always empty.
  std::vector<uint8_t> ReadPixels(int& width, int& height) override;
  /// Returns at once.
  void Finish() override;
};

}  // namespace engine
