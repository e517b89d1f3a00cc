/*
 * Scrolls a content node along x by rewriting its local position, from a drag, a normalized
 * position or leftover velocity. These paths measure with GetExtents and move through
 * MoveContentTo, which clamps to the edges. Drag callbacks place the content directly, while
 * LateUpdate measures its speed during the drag and coasts with it afterwards. Without a canvas,
 * content or computed layout, the view does nothing.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/ReferenceMap.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Below this speed (units per second) coasting stops instead of creeping on for seconds.
constexpr float STOP_SPEED = 1.0f;
// How fast the measured drag velocity follows the finger (per second); smooths uneven frames.
constexpr float VELOCITY_FOLLOW_RATE = 10.0f;

}  // namespace

Node* ScrollRect::GetViewport() const {
  Node* v = viewport.Get();
  return v ? v : &GetNode();
}

bool ScrollRect::GetExtents(Extents& out) const {
  Node* contentNode = content.Get();
  const Canvas* canvas = Canvas::FindFor(GetNode());
  if (!contentNode || !canvas) return false;
  std::optional<UiElement> view = canvas->ComputeElement(*GetViewport());
  std::optional<UiElement> moving = canvas->ComputeElement(*contentNode);
  if (!view || !moving || view->scale.x == 0) return false;
  // Everything in the viewport's own units, so speeds do not depend on the screen's size.
  const float perUnit = std::abs(view->scale.x);
  out.viewMin = view->rect.min.x;
  out.viewWidth = view->rect.GetSize().x;
  // Screen distance is turned into viewport units. With the view at -150 units and pixel 100,
  // content at pixel 60 and scale 2, the result is -150 - 40 / 2 = -170.
  out.contentMin = view->rect.min.x + (moving->screenRect.min.x - view->screenRect.min.x) / perUnit;
  out.contentWidth = moving->screenRect.GetWidth() / perUnit;
  return true;
}

bool ScrollRect::MoveContentTo(float contentMin) {
  Extents e;
  if (!GetExtents(e)) return false;
  // A view at -150, 300 wide, with content 400 wide allows -250 to -150. Content narrower than the
  // view makes both limits equal and stays at the left edge.
  const float lowest = e.viewMin - std::max(0.0f, e.contentWidth - e.viewWidth);
  const float highest = e.viewMin;
  const float target = std::clamp(contentMin, lowest, highest);
  Node* contentNode = content.Get();
  const Canvas* canvas = Canvas::FindFor(GetNode());
  // GetExtents has already succeeded, so the canvas and this element are known to exist.
  std::optional<UiElement> view = canvas->ComputeElement(*GetViewport());
  const Node* parent = contentNode->GetParent();
  std::optional<UiElement> above = parent ? canvas->ComputeElement(*parent) : std::nullopt;
  if (above && above->scale.x != 0) {
    // Viewport units to pixels to the content's parent units, which its local position is in.
    const float pixels = (target - e.contentMin) * std::abs(view->scale.x);
    glm::vec3 p = contentNode->GetLocalPosition();
    p.x += pixels / above->scale.x;
    contentNode->SetLocalPosition(p);
  }
  return target != contentMin;
}

float ScrollRect::PointerInViewport(glm::vec2 pixel) const {
  const Canvas* canvas = Canvas::FindFor(GetNode());
  return canvas ? canvas->ScreenToElementPoint(*GetViewport(), pixel).x : pixel.x;
}

float ScrollRect::GetHorizontalNormalizedPosition() const {
  Extents e;
  if (!GetExtents(e) || e.contentWidth <= e.viewWidth) return 0.0f;
  return std::clamp((e.viewMin - e.contentMin) / (e.contentWidth - e.viewWidth), 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  Extents e;
  // NaN would pass through the clamp and end up in the node's position, hence the finite check.
  if (!GetExtents(e) || e.contentWidth <= e.viewWidth || !std::isfinite(value)) return;
  value = std::clamp(value, 0.0f, 1.0f);
  MoveContentTo(e.viewMin - value * (e.contentWidth - e.viewWidth));
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  Extents e;
  // Without a measurable layout the drag never starts, and the later drag and end calls are
  // ignored, so DragEnded is not raised without DragStarted.
  if (!GetExtents(e)) return;
  dragging = true;
  // Measured from the press, not the current position, so the first OnDrag also covers the
  // distance moved before the drag was recognised.
  dragStartPointer = PointerInViewport(data.pressPosition);
  dragStartContent = e.contentMin;
  previousContentMin = e.contentMin;
  dragStarted.Invoke(data);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!dragging) return;
  // Computed from the drag's start rather than summed from deltas, so a finger that overshoots an
  // edge must come back before the content moves again.
  MoveContentTo(dragStartContent + PointerInViewport(data.position) - dragStartPointer);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
  if (!dragging) return;
  // Cleared before the event, so a listener that disables the view does not trigger a second end.
  dragging = false;
  dragEnded.Invoke(data);
}

void ScrollRect::OnDisable() {
  // A view hidden mid-drag still tells its listeners the drag is over.
  if (dragging) OnEndDrag({});
  velocity = {0, 0};
}

void ScrollRect::LateUpdate() {
  const float dt = Engine::Get().GetTime().GetUnscaledDeltaTime();
  Extents e;
  if (dt <= 0 || !GetExtents(e)) return;
  if (dragging) {
    const float measured = (e.contentMin - previousContentMin) / dt;
    // Closes part of the gap each frame: at dt 0.02 the share is 0.2, so from 0 a measured 500
    // gives 100. The cap at 1 prevents overshoot on long frames.
    velocity.x += (measured - velocity.x) * std::min(1.0f, dt * VELOCITY_FOLLOW_RATE);
    previousContentMin = e.contentMin;
    return;
  }
  if (!inertia) {
    velocity = {0, 0};
    return;
  }
  // Raising the rate to dt makes the decay independent of frame rate: two half-second steps leave
  // the same fraction as one full second.
  velocity.x *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
  if (std::abs(velocity.x) < STOP_SPEED) velocity.x = 0;
  // A clamped move means an edge was reached, so coasting ends there.
  if (velocity.x != 0 && MoveContentTo(e.contentMin + velocity.x * dt)) velocity.x = 0;
}

void ScrollRect::RemapReferences(ReferenceMap& map) {
  map(content);
  map(viewport);
}

}  // namespace engine
