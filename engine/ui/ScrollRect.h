#pragma once
// A horizontally scrolling view: its content node moves inside a viewport under a dragging finger,
// keeps moving after release with a velocity that decays, and stops at the content's edges.

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Node;

class ScrollRect : public ComponentT<ScrollRect, PointerTarget> {
 public:
  /// The moving node: a child of the viewport with a UiRect wider than it.
  Ref<Node> content;
  /// The visible window (null: this node). Give it a RectMask to clip the content.
  Ref<Node> viewport;
  /// Keep moving after release.
  bool inertia = true;
  /// Fraction of the velocity left after one second of coasting (0..1).
  float decelerationRate = 0.135f;

  /// Raised once when a drag gesture begins.
  Sink<const PointerEventData&> DragStarted() { return dragStarted; }
  /// Raised once when a drag gesture ends, also when the view is disabled mid-drag.
  Sink<const PointerEventData&> DragEnded() { return dragEnded; }

  /// Content velocity in units per second (along x; y is always 0 for this horizontal view).
  glm::vec2 GetVelocity() const { return velocity; }
  void SetVelocity(glm::vec2 value) { velocity = {value.x, 0}; }
  bool IsDragging() const { return dragging; }

  /// 0 with the content's left edge at the viewport's left, 1 with its right edge at the right; 0 when
  /// the content is no wider than the viewport.
  float GetHorizontalNormalizedPosition() const;
  /// Moves the content there at once (clamped to 0..1); the velocity is kept.
  void SetHorizontalNormalizedPosition(float value);

  bool TakesDrag() const override { return true; }
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void OnDisable() override;
  void LateUpdate() override;

  void RemapReferences(ReferenceMap& map) override;

 private:
  struct Extents {
    float contentMin = 0;  // content's left edge in viewport units
    float contentWidth = 0;
    float viewMin = 0;
    float viewWidth = 0;
  };
  bool GetExtents(Extents& out) const;
  Node* GetViewport() const;
  /// Moves the content so its left edge lies at `contentMin`, within the edges; true if it was cut.
  bool MoveContentTo(float contentMin);
  float PointerInViewport(glm::vec2 pixel) const;

  Event<const PointerEventData&> dragStarted;
  Event<const PointerEventData&> dragEnded;
  glm::vec2 velocity{0, 0};
  bool dragging = false;
  float dragStartPointer = 0;
  float dragStartContent = 0;
  float previousContentMin = 0;
};

}  // namespace engine
