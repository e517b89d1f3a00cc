#pragma once
// Turns a horizontal scroll view of equally wide pages into a paged list: the player drags freely;
// once the drag has ended and the view's own coasting is slower than `velocityCutoff`, the view
// glides to the nearest page and is held there until the next drag.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
class ScrollRect;
struct PointerEventData;
}  // namespace engine

namespace game {

class ScrollSnapper : public engine::ComponentT<ScrollSnapper> {
 public:
  // Scene values.
  /// The scrolled view; its normalised position runs from 0 (first page) to 1 (last page). Found on
  /// this node when not set.
  engine::Ref<engine::ScrollRect> myScrollRect;
  /// The view's content (not read: the view moves it).
  engine::Ref<engine::Node> scrollviewContent;
  /// Rate of the glide, per second.
  float snapSpeed = 30;
  /// Speed of the view, in interface units per second, below which the glide starts.
  float velocityCutoff = 30;
  /// Number of pages; at least 2 make a paged list (with fewer there is only page 0).
  int numElements = 5;

  /// Jumps to a page at once (clamped to the pages there are).
  void SnapToIndex(int index);
  /// The page in front, 0-based.
  int GetScrollIndex() const { return elementIndexToSnapTo; }
  /// Sets the page in front without moving the view.
  void SetScrollIndex(int index) { elementIndexToSnapTo = index; }
  /// The view goes to its start, the page count changes, then it jumps to `snapTo`.
  void SetNumberOfElements(int numberOfElements, int snapTo);
  /// Recomputes the page step.
  void Activated();
  /// The view's drag notifications.
  void OnDrag(const engine::PointerEventData& data);
  void OnEndDrag(const engine::PointerEventData& data);

  bool IsDragging() const { return isDragging; }
  bool IsLerping() const { return startLerping; }
  float GetIncrement() const { return increment; }

  /// Listens to the view's drags and computes the page step.
  void Start() override;
  void Update() override;
  void RemapReferences(engine::ReferenceMap& map) override;

 private:
  /// The scroll view: the one set in the scene, else the one on this node.
  engine::ScrollRect* FindScrollRect();
  void CalculateElementIndexToSnap();
  void RecomputeIncrement();

  bool isDragging = false;
  bool startLerping = false;
  float wantedPosition = 1;
  float currentPosition = 1;
  float increment = 0.25f;
  int elementIndexToSnapTo = 0;
  engine::ScopedConnection dragStarted;
  engine::ScopedConnection dragEnded;
};

}  // namespace game
