/*
 * Turns an element's screen rect into textured quads for the draw list, either one plain quad for
 * a textured image or nine-slice panels for a coloured one. Populate takes the laid-out rect,
 * scale, tint and clip from the element and the corner and shadow textures from the canvas. Layers
 * are added back to front: shadow, outline, then fill. The helpers hold no state, so the result
 * depends on the image's fields and the arguments.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiElement.h"

namespace engine {

namespace {

// A rect drawn from a corner texture as nine quads: the corners keep their shape at `radius` pixels,
// the edges and the middle stretch. Colours run from `top` to `bottom` across the whole rect.
void AddNineSlice(UiDrawList& list, const PixelRect& rect, float radius, const std::shared_ptr<Texture>& tex,
                  glm::vec4 top, glm::vec4 bottom, const PixelRect& clip) {
  // A radius above half the shorter side would make the slices cross. For a 100 by 20 rect with
  // radius 14 it becomes 10, so ys is 20, 10, 10, 0 and the empty middle row is skipped below.
  radius = std::clamp(radius, 0.0f, std::min(rect.GetWidth(), rect.GetHeight()) * 0.5f);
  const float xs[4] = {rect.min.x, rect.min.x + radius, rect.max.x - radius, rect.max.x};
  const float ys[4] = {rect.max.y, rect.max.y - radius, rect.min.y + radius, rect.min.y};  // top down
  // Both inner columns sit at 0.5, so middle slices stretch the texture's centre line and only the
  // corners show its curve.
  const float us[4] = {0.0f, 0.5f, 0.5f, 1.0f};
  const float height = rect.GetHeight();
  auto colourAt = [&](float y) {
    const float t = height > 0 ? (rect.max.y - y) / height : 0.0f;
    return top + (bottom - top) * t;
  };
  for (int row = 0; row < 3; ++row) {
    if (ys[row] <= ys[row + 1]) continue;
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] <= xs[col]) continue;
      UiQuad q;
      q.rect = {{xs[col], ys[row + 1]}, {xs[col + 1], ys[row]}};
      q.uvMin = {us[col], us[row]};
      q.uvMax = {us[col + 1], us[row + 1]};
      q.colorTop = colourAt(ys[row]);
      q.colorBottom = colourAt(ys[row + 1]);
      q.texture = tex;
      q.clip = clip;
      list.Add(std::move(q));
    }
  }
}

// An inset larger than half a side collapses that side instead of inverting it: 0..10 inset by 6
// gives 6..6, which AddNineSlice skips.
PixelRect Inset(const PixelRect& r, float by) {
  PixelRect out{r.min + glm::vec2(by), r.max - glm::vec2(by)};
  out.max = glm::max(out.max, out.min);
  return out;
}

}  // namespace

void Image::Populate(UiDrawList& list, const UiElement& element, Canvas& canvas) const {
  const PixelRect& rect = element.screenRect;
  if (rect.IsEmpty()) return;
  // Units to pixels along the smaller axis, so radii stay round under uneven scales.
  const float unit = std::min(std::abs(element.scale.x), std::abs(element.scale.y));
  const glm::vec4 top = color * element.tint;
  const glm::vec4 bottom = (gradient ? gradientBottom : color) * element.tint;

  // A texture takes the whole rect and returns early, so corner radius, outline and shadow have no
  // effect on it. Rotation is passed on only here.
  if (texture) {
    UiQuad q;
    q.rect = rect;
    q.colorTop = top;
    q.colorBottom = bottom;
    q.texture = texture;
    q.clip = element.clip;
    q.rotation = element.rotation;
    q.pivot = element.origin;
    list.Add(std::move(q));
    return;
  }

  const float radius = cornerRadius * unit;
  if (shadowSize > 0 && shadowColor.a > 0) {
    const float spread = shadowSize * unit;
    const glm::vec2 offset = shadowOffset * element.scale;
    PixelRect shadow{rect.min - glm::vec2(spread) + offset, rect.max + glm::vec2(spread) + offset};
    // The shadow follows the tint's alpha but not its colour, so it fades with the element without
    // being recoloured.
    const glm::vec4 shade = shadowColor * glm::vec4(1, 1, 1, element.tint.a);
    AddNineSlice(list, shadow, radius + spread, canvas.GetShadowTexture(), shade, shade, element.clip);
  }
  const std::shared_ptr<Texture>& rounded = canvas.GetRoundedTexture();
  const float outline = outlineWidth * unit;
  if (outline > 0 && outlineColor.a > 0) {
    const glm::vec4 edge = outlineColor * element.tint;
    AddNineSlice(list, rect, radius, rounded, edge, edge, element.clip);
    // The outline is a full panel with the fill laid over it, so the fill must come second.
    // Reducing the radius by the width keeps both curves concentric: radius 14 with outline 2
    // gives 12.
    AddNineSlice(list, Inset(rect, outline), std::max(0.0f, radius - outline), rounded, top, bottom,
                 element.clip);
  } else {
    AddNineSlice(list, rect, radius, rounded, top, bottom, element.clip);
  }
}

}  // namespace engine
