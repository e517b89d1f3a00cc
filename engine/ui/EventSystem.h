#pragma once
// Routes the pointer to the user interface: a press goes to the topmost interactable element under it
// (topmost = drawn last), a release over the same element clicks it, a move past a few units turns the
// press into a drag of the nearest scroll view. Keeps the selected node that a press sets.

#include <glm/vec2.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class PointerTarget;
class TextInputSource;

/// What lies under a pixel.
struct UiHit {
  Node* node = nullptr;  // the topmost element that takes hits; null when nothing does
  PointerTarget* press = nullptr;
  PointerTarget* drag = nullptr;
};

class EventSystem : public ComponentT<EventSystem> {
 public:
  /// Movement in interface units after which a press becomes a drag.
  static constexpr float DRAG_THRESHOLD_UNITS = 6.0f;

  /// Routes before every other Update, so callbacks' effects are seen in the same frame.
  int ExecutionOrder() const override { return -1000; }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Raised with the node of a press target (a button, an input field) just before it is clicked, so
  /// a listener hears of the press before whatever the click sets off.
  Sink<Node&> Clicked() { return clicked; }

  /// The node a press selected last (a button, an input field), or null.
  Node* GetSelected() const { return selected.Get(); }
  /// Selects a node (null clears); the previous one hears OnDeselect.
  void SetSelected(Node* node);

  /// The topmost element under `pixel` across every active canvas as laid out now, skipping hidden and
  /// non-interactable elements; a raycast-target graphic with no target above it shields what is below.
  UiHit Raycast(glm::vec2 pixel) const;

  /// Typed text for input fields: a source set here, else the one registered with the engine.
  TextInputSource* GetTextInput() const;
  void SetTextInput(TextInputSource* source) { textInput = source; }

  /// The event system of the running engine, or null.
  static EventSystem* Current();

 private:
  void PointerDown(glm::vec2 pixel);
  void PointerMoved(glm::vec2 pixel);
  void PointerUp(glm::vec2 pixel);
  void EndGesture();

  Event<Node&> clicked;
  Ref<Node> selected;
  Ref<PointerTarget> pressTarget;
  Ref<PointerTarget> dragTarget;
  bool pressing = false;
  bool dragging = false;
  glm::vec2 pressPosition{0, 0};
  glm::vec2 lastPosition{0, 0};
  TextInputSource* textInput = nullptr;
};

}  // namespace engine
