#pragma once
// The base of the elements that take pointer input from the EventSystem: buttons and input fields
// take presses, scroll views take drags.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerTarget : public Component {
 public:
  /// Off: the element ignores the pointer, presses pass to what lies beneath, and it looks disabled.
  bool interactable = true;

  /// Interactable, enabled and on an active node.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

  /// True for targets of presses and clicks (the EventSystem selects them on press).
  virtual bool TakesPress() const { return false; }
  /// True for targets of drags.
  virtual bool TakesDrag() const { return false; }

  virtual void OnPointerDown(const PointerEventData&) {}
  /// The pointer went up, or the press was taken over by a drag (`inside` false then).
  virtual void OnPointerUp(const PointerEventData&, bool /*inside*/) {}
  /// Released over the same target it went down on.
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  /// The EventSystem's selection moved away from this node.
  virtual void OnDeselect() {}

  /// Visual scale about the pivot (a pressed button shrinks a little); layout and hits follow it.
  virtual float GetPressScale() const { return 1.0f; }
  /// Colour multiplied into the element's graphics and those of its children.
  virtual glm::vec4 GetTint() const { return {1, 1, 1, 1}; }
};

}  // namespace engine
