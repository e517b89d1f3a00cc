/*
 * Draws the canvases' lists through the renderer's 2D overlay. Install registers a callback that,
 * when the overlay runs, sorts the active canvases and hands each one's list to Paint. Paint sets
 * the clip for each command and sends text to the renderer directly and quads through PaintQuad,
 * which splits gradients into bands.
 */
#include "engine/ui/internal/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

// The overlay takes one colour per quad, so a gradient is drawn as horizontal bands; 4 pixels per
// band reads as smooth on a panel.
constexpr float GRADIENT_BAND_PIXELS = 4.0f;
// Reached at 128 pixels of height; beyond that the bands grow, to 10 pixels each on a quad 320
// high.
constexpr int MAX_GRADIENT_BANDS = 32;

// Counter-clockwise with y up: a quarter turn takes a point 10 right of the pivot to 10 above it.
glm::vec2 Turn(glm::vec2 p, const UiQuad& q) {
  if (q.rotation == 0) return p;
  const float c = std::cos(q.rotation);
  const float s = std::sin(q.rotation);
  const glm::vec2 d = p - q.pivot;
  return q.pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
}

void PaintQuad(Renderer& renderer, const UiQuad& q) {
  const float height = q.rect.GetHeight();
  int bands = 1;
  if (q.colorTop != q.colorBottom) {
    // A height of 10 gives 3 bands. The lower bound of 1 also keeps the divisions by `bands` valid
    // for a quad without height.
    bands = std::clamp(int(std::ceil(height / GRADIENT_BAND_PIXELS)), 1, MAX_GRADIENT_BANDS);
  }
  for (int i = 0; i < bands; ++i) {
    const float t0 = float(i) / float(bands);
    const float t1 = float(i + 1) / float(bands);
    // One band's bottom and the next one's top come from the same fraction, so no gap opens
    // between them.
    const float yTop = q.rect.max.y - height * t0;
    const float yBottom = q.rect.max.y - height * t1;
    const float vTop = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * t0;
    const float vBottom = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * t1;
    Quad2D out;
    out.corners[0] = Turn({q.rect.min.x, yBottom}, q);
    out.corners[1] = Turn({q.rect.max.x, yBottom}, q);
    out.corners[2] = Turn({q.rect.min.x, yTop}, q);
    out.corners[3] = Turn({q.rect.max.x, yTop}, q);
    out.uv = {q.uvMin.x, vTop, q.uvMax.x, vBottom};
    // The colour at the band's middle: with 3 bands, 1/6, 1/2 and 5/6 of the way down.
    out.color = q.colorTop + (q.colorBottom - q.colorTop) * ((t0 + t1) * 0.5f);
    out.texture = q.texture.get();
    renderer.DrawQuad2D(out);
  }
}

}  // namespace

void UiPainter::Install(Renderer& renderer) {
  // The callback keeps this bare pointer, so the renderer must be alive whenever the overlay runs.
  Renderer* target = &renderer;
  // The list is kept from frame to frame so that a steady frame allocates nothing.
  renderer.SetOverlay([target, canvases = std::vector<Canvas*>()]() mutable {
    if (!Engine::Exists()) return;
    canvases.clear();
    // In sorting order, ties in scene order: an insertion keeps the list's memory, where a stable
    // sort would take a buffer every frame.
    for (Canvas* canvas : Engine::Get().GetScene().GetComponentsOfType<Canvas>()) {
      if (!canvas->IsActiveAndEnabled()) continue;
      // The upper bound lies behind canvases of equal order, which keeps ties in the order they
      // were met.
      const auto after =
          std::upper_bound(canvases.begin(), canvases.end(), canvas->sortingOrder,
                           [](int order, const Canvas* placed) { return order < placed->sortingOrder; });
      canvases.insert(after, canvas);
    }
    for (Canvas* canvas : canvases) Paint(*target, canvas->GetDrawList());
  });
}

void UiPainter::Paint(Renderer& renderer, const UiDrawList& list) {
  bool clipped = false;
  PixelRect current;
  auto useClip = [&](const PixelRect& clip) {
    // Neighbouring commands with the same clip share one push. A changed clip replaces the old one
    // instead of nesting in it, so at most one is pushed at a time.
    if (clipped && clip.min == current.min && clip.max == current.max) return;
    if (clipped) renderer.PopClipRect2D();
    renderer.PushClipRect2D(clip.min, clip.max);
    clipped = true;
    current = clip;
  };
  for (const UiDrawCommand& command : list.GetCommands()) {
    if (const auto* quad = std::get_if<UiQuad>(&command)) {
      if (quad->clip.IsEmpty()) continue;
      useClip(quad->clip);
      PaintQuad(renderer, *quad);
    } else if (const auto* run = std::get_if<UiTextRun>(&command)) {
      // Skipped before useClip, so a run that cannot be drawn does not change the clip.
      if (run->clip.IsEmpty() || !run->font) continue;
      useClip(run->clip);
      renderer.DrawText2D(*run->font, run->text, run->origin, run->pixelSize, run->color, TextAlignment::Left,
                          TextAnchor::UpperLeft);
    }
  }
  // Balances the last push, so no clip carries over to the next list.
  if (clipped) renderer.PopClipRect2D();
}

}  // namespace engine
