#include "game/menus/ScrollSnapper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/ui/ScrollRect.h"

namespace game {

engine::ScrollRect* ScrollSnapper::FindScrollRect() {
  if (!myScrollRect) myScrollRect.Set(GetNode().GetComponent<engine::ScrollRect>());
  return myScrollRect.Get();
}

void ScrollSnapper::Start() {
  if (engine::ScrollRect* view = FindScrollRect()) {
    dragStarted = view->DragStarted().Connect([this](const engine::PointerEventData& d) { OnDrag(d); });
    dragEnded = view->DragEnded().Connect([this](const engine::PointerEventData& d) { OnEndDrag(d); });
  }
  RecomputeIncrement();
}

void ScrollSnapper::RecomputeIncrement() {
  // One page has no step to take: everything rests on page 0.
  increment = numElements > 1 ? 1.0f / static_cast<float>(numElements - 1) : 0.0f;
}

void ScrollSnapper::Activated() { RecomputeIncrement(); }

void ScrollSnapper::OnDrag(const engine::PointerEventData&) {
  isDragging = true;
  startLerping = false;
}

void ScrollSnapper::OnEndDrag(const engine::PointerEventData&) {
  isDragging = false;
  startLerping = false;
}

void ScrollSnapper::CalculateElementIndexToSnap() {
  const engine::ScrollRect* view = myScrollRect.Get();
  const float position = view ? view->GetHorizontalNormalizedPosition() : 0.0f;
  const int last = std::max(numElements - 1, 0);
  // A half rounds to the even neighbour, so 0.25 of three pages is page 0 and 0.75 page 2.
  const int nearest = static_cast<int>(std::nearbyint(position * static_cast<float>(last)));
  elementIndexToSnapTo = std::clamp(nearest, 0, last);
}

void ScrollSnapper::Update() {
  engine::ScrollRect* view = myScrollRect.Get();
  if (!view) return;
  auto aimAtNearest = [&] {
    CalculateElementIndexToSnap();
    wantedPosition = increment * static_cast<float>(elementIndexToSnapTo);
    currentPosition = view->GetHorizontalNormalizedPosition();
  };
  if (isDragging) {
    // The view follows the finger; the page in front already changes past half a page.
    aimAtNearest();
    return;
  }
  if (!startLerping && std::abs(view->GetVelocity().x) < velocityCutoff) {
    startLerping = true;
    aimAtNearest();
    // What is left of the coasting would pull against the glide for a few frames.
    view->SetVelocity({0, 0});
  }
  if (!startLerping) return;
  const float factor = std::clamp(engine::Engine::Get().GetTime().GetDeltaTime() * snapSpeed, 0.0f, 1.0f);
  currentPosition += (wantedPosition - currentPosition) * factor;
  view->SetHorizontalNormalizedPosition(currentPosition);
}

void ScrollSnapper::SnapToIndex(int index) {
  RecomputeIncrement();
  elementIndexToSnapTo = std::clamp(index, 0, std::max(numElements - 1, 0));
  wantedPosition = currentPosition = increment * static_cast<float>(elementIndexToSnapTo);
  // A screen may jump to a page in the scene's first frame, before this component has started or the
  // view has its size: then the glide holds the page until the view can show it, instead of aiming
  // from wherever the unsized view stands.
  engine::ScrollRect* view = FindScrollRect();
  if (!view) return;
  view->SetHorizontalNormalizedPosition(currentPosition);
  if (std::abs(view->GetHorizontalNormalizedPosition() - currentPosition) > 1e-4f) startLerping = true;
}

void ScrollSnapper::SetNumberOfElements(int numberOfElements, int snapTo) {
  if (engine::ScrollRect* view = myScrollRect.Get()) view->SetHorizontalNormalizedPosition(0);
  numElements = numberOfElements;
  RecomputeIncrement();
  SnapToIndex(snapTo);
}

void ScrollSnapper::RemapReferences(engine::ReferenceMap& map) {
  map(myScrollRect);
  map(scrollviewContent);
}

}  // namespace game
