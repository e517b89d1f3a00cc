#pragma once
// The layout of a user-interface element within its parent's rect: anchors, pivot and size. The node's
// local position is the offset of the pivot from the anchor point, its local scale grows the element
// (and its children) about the pivot.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

/// A rect in an element's own units: the pivot is at the origin.
struct LocalRect {
  glm::vec2 min{0, 0};
  glm::vec2 max{0, 0};
  glm::vec2 GetSize() const { return max - min; }
};

class UiRect : public ComponentT<UiRect> {
 public:
  /// Fractions (0..1) of the parent's rect. Equal min and max pin the element to one point; different
  /// ones stretch it with the parent.
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  /// Fraction of the element's own size where its origin lies (0.5, 0.5: the centre).
  glm::vec2 pivot{0.5f, 0.5f};
  /// Size in interface units, added to the stretch of the anchors.
  glm::vec2 sizeDelta{100.0f, 100.0f};

  /// Pinned to one point of the parent (x, y in 0..1) with a fixed size; the pivot follows the anchor,
  /// so (0.5, 0) makes a bar standing on the bottom edge.
  void SetAnchoredBox(glm::vec2 anchor, glm::vec2 size);
  /// Fills the parent, inset by `inset` units on every side.
  void SetStretch(float inset = 0.0f);

  /// Where the pivot lies in the parent's units (`parent` rect, pivot origin) given the node's offset.
  glm::vec2 GetPivotPosition(const LocalRect& parent, glm::vec2 offset) const;
  /// The element's own rect (pivot at the origin) within a parent of that rect.
  LocalRect GetRect(const LocalRect& parent) const;

  /// The layout of a node with no UiRect: it fills its parent and moves by its local position.
  static const UiRect& Default();
};

}  // namespace engine
