#pragma once
// An axis-aligned rectangle in screen pixels (bottom-left origin, y up).

#include <algorithm>
#include <glm/vec2.hpp>

namespace engine {

struct PixelRect {
  glm::vec2 min{0, 0};
  glm::vec2 max{0, 0};

  float GetWidth() const { return max.x - min.x; }
  float GetHeight() const { return max.y - min.y; }
  glm::vec2 GetCenter() const { return (min + max) * 0.5f; }
  bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
  /// Edges count as inside on the low side only, so neighbours never share a pixel.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  PixelRect Intersect(const PixelRect& o) const {
    PixelRect r{glm::max(min, o.min), glm::min(max, o.max)};
    r.max = glm::max(r.max, r.min);
    return r;
  }
  /// The rect spanned by two corners in any order (a negative scale flips them).
  static PixelRect FromCorners(glm::vec2 a, glm::vec2 b) { return {glm::min(a, b), glm::max(a, b)}; }
};

}  // namespace engine
