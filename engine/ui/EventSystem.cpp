#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/TextInputSource.h"

namespace engine {

namespace {

bool TakesHits(const Node& node) {
  for (const Graphic* g : node.GetComponents<Graphic>()) {
    if (g->IsEnabled() && g->raycastTarget) return true;
  }
  for (const PointerTarget* t : node.GetComponents<PointerTarget>()) {
    if (t->IsEnabled()) return true;
  }
  return false;
}

// The nearest target of a kind on the node or above it, up to the canvas; `blocked` is set when the
// nearest one is not interactable (a disabled button lets the press fall through to what is below).
PointerTarget* NearestTarget(Node* node, const Node* canvas, bool press, bool& blocked) {
  for (Node* n = node; n; n = n->GetParent()) {
    for (PointerTarget* t : n->GetComponents<PointerTarget>()) {
      if (!t->IsEnabled() || (press ? !t->TakesPress() : !t->TakesDrag())) continue;
      if (!t->interactable) {
        blocked = true;
        return nullptr;
      }
      return t;
    }
    if (n == canvas) break;
  }
  return nullptr;
}

}  // namespace

void EventSystem::OnEnable() { Engine::Get().SetService<EventSystem>(this); }

void EventSystem::OnDisable() {
  EndGesture();
  if (Engine::Get().GetService<EventSystem>() == this) Engine::Get().SetService<EventSystem>(nullptr);
}

EventSystem* EventSystem::Current() {
  return Engine::Exists() ? Engine::Get().GetService<EventSystem>() : nullptr;
}

TextInputSource* EventSystem::GetTextInput() const {
  if (textInput) return textInput;
  return Engine::Get().GetService<TextInputSource>();
}

void EventSystem::SetSelected(Node* node) {
  Node* previous = selected.Get();
  if (previous == node) return;
  selected.Set(node);
  if (previous) {
    for (PointerTarget* t : previous->GetComponents<PointerTarget>()) t->OnDeselect();
  }
}

UiHit EventSystem::Raycast(glm::vec2 pixel) const {
  const std::vector<Canvas*>& canvases = Engine::Get().GetScene().GetComponentsOfType<Canvas>();
  // Laid out only when a pointer needs it: most frames have no press or release to hit-test.
  for (Canvas* canvas : canvases) {
    if (canvas->IsActiveAndEnabled()) canvas->UpdateLayout();
  }
  // Later canvases draw over earlier ones, and within a canvas later elements over earlier ones.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    if (!(*c)->IsActiveAndEnabled()) continue;
    const std::vector<UiElement>& elements = (*c)->GetElements();
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
      if (!e->Hit(pixel) || !TakesHits(*e->node)) continue;
      bool pressBlocked = false;
      bool dragBlocked = false;
      UiHit hit;
      hit.node = e->node;
      hit.press = NearestTarget(e->node, &(*c)->GetNode(), true, pressBlocked);
      hit.drag = NearestTarget(e->node, &(*c)->GetNode(), false, dragBlocked);
      if (pressBlocked && !hit.drag) continue;
      return hit;
    }
  }
  return {};
}

void EventSystem::Update() {
  const Input& input = Engine::Get().GetInput();
  const glm::vec2 pixel = input.GetPointerPosition();
  // A target that went away mid-gesture ends the gesture; a drag that lost its view still ends.
  if (pressing) {
    PointerTarget* drag = dragTarget.Get();
    if (dragging && (!drag || !drag->IsActiveAndEnabled())) EndGesture();
    PointerTarget* press = pressTarget.Get();
    if (pressing && !dragging && press && !press->IsActiveAndEnabled()) pressTarget.Set(nullptr);
  }
  if (input.GetPointerDown()) PointerDown(pixel);
  if (pressing && pixel != lastPosition) PointerMoved(pixel);
  if (input.GetPointerUp() && pressing) PointerUp(pixel);
}

void EventSystem::PointerDown(glm::vec2 pixel) {
  if (pressing) EndGesture();
  UiHit hit = Raycast(pixel);
  pressing = true;
  dragging = false;
  pressPosition = lastPosition = pixel;
  pressTarget.Set(hit.press);
  dragTarget.Set(hit.drag);
  SetSelected(hit.press ? &hit.press->GetNode() : nullptr);
  if (hit.press) hit.press->OnPointerDown({pixel, pixel, {0, 0}});
}

void EventSystem::PointerMoved(glm::vec2 pixel) {
  const PointerEventData data{pixel, pressPosition, pixel - lastPosition};
  lastPosition = pixel;
  PointerTarget* drag = dragTarget.Get();
  if (!drag) return;
  if (!dragging) {
    const Canvas* canvas = Canvas::FindFor(drag->GetNode());
    const float threshold = DRAG_THRESHOLD_UNITS * (canvas ? canvas->GetScaleFactor() : 1.0f);
    if (glm::length(pixel - pressPosition) < threshold) return;
    dragging = true;
    // The drag takes the gesture over: the button under the finger is not clicked.
    if (PointerTarget* press = pressTarget.Get()) press->OnPointerUp(data, false);
    pressTarget.Set(nullptr);
    drag->OnBeginDrag(data);
  }
  drag->OnDrag(data);
}

void EventSystem::PointerUp(glm::vec2 pixel) {
  const PointerEventData data{pixel, pressPosition, pixel - lastPosition};
  if (dragging) {
    if (PointerTarget* drag = dragTarget.Get()) drag->OnEndDrag(data);
  } else if (PointerTarget* press = pressTarget.Get()) {
    // A click needs the release over the element that was pressed, with nothing shielding it now.
    const bool inside = Raycast(pixel).press == press;
    press->OnPointerUp(data, inside);
    if (inside && press->IsInteractable()) {
      clicked.Invoke(press->GetNode());
      press->OnPointerClick(data);
    }
  }
  pressing = dragging = false;
  pressTarget.Set(nullptr);
  dragTarget.Set(nullptr);
}

void EventSystem::EndGesture() {
  const PointerEventData data{lastPosition, pressPosition, {0, 0}};
  if (dragging) {
    if (PointerTarget* drag = dragTarget.Get()) drag->OnEndDrag(data);
  } else if (PointerTarget* press = pressTarget.Get()) {
    press->OnPointerUp(data, false);
  }
  pressing = dragging = false;
  pressTarget.Set(nullptr);
  dragTarget.Set(nullptr);
}

}  // namespace engine
