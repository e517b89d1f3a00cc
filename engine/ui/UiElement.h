#pragma once
// Where one element of a canvas lies on screen this frame.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/PixelRect.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Node;

struct UiElement {
  Node* node = nullptr;
  /// Pixel position of the pivot.
  glm::vec2 origin{0, 0};
  /// Pixels per unit of the element's own space (canvas scale times every local scale above).
  glm::vec2 scale{1, 1};
  /// The element's rect in its own units (pivot at the origin).
  LocalRect rect;
  PixelRect screenRect;
  /// The visible part of the screen for this element: the screen, cut by every mask above it.
  PixelRect clip;
  /// Multiplied into the colours of its graphics (a pressed or disabled button darkens its children).
  glm::vec4 tint{1, 1, 1, 1};
  /// The node's own turn about z in radians, counter-clockwise: its textured images turn about the
  /// pivot; its children are laid out and drawn unturned.
  float rotation = 0;

  glm::vec2 ToScreen(glm::vec2 local) const { return origin + scale * local; }
  /// The inverse of ToScreen; a zero scale maps everything to the pivot.
  glm::vec2 ToLocal(glm::vec2 pixel) const {
    return {scale.x != 0 ? (pixel.x - origin.x) / scale.x : 0.0f,
            scale.y != 0 ? (pixel.y - origin.y) / scale.y : 0.0f};
  }
  /// Inside the element and inside its clip.
  bool Hit(glm::vec2 pixel) const { return screenRect.Contains(pixel) && clip.Contains(pixel); }
};

}  // namespace engine
