#pragma once
// Replays the canvases' draw lists through the renderer's 2D overlay, over the arena.

namespace engine {

class Renderer;
class UiDrawList;

class UiPainter {
 public:
  /// Makes the renderer draw every active canvas of the running engine after its cameras, by sorting
  /// order, then in the order the canvases were created. Safe to call again; canvases made later are
  /// drawn too.
  static void Install(Renderer& renderer);
  /// Draws one list; only valid inside the renderer's overlay.
  static void Paint(Renderer& renderer, const UiDrawList& list);
};

}  // namespace engine
