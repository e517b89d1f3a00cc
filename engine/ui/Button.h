#pragma once
// A pressable element: it shrinks and darkens while held, looks faded when not interactable, and
// calls its callback when released over itself.

#include <functional>
#include <glm/vec4.hpp>

#include "engine/ui/PointerTarget.h"

namespace engine {

class Button : public ComponentT<Button, PointerTarget> {
 public:
  /// Called on a release inside the button that went down on it; may be empty.
  std::function<void()> onClick;
  /// Scale while held (1 is full size).
  float pressedScale = 0.92f;
  /// Colour while held.
  glm::vec4 pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
  /// Colour while not interactable.
  glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.6f};

  /// True between a press on the button and its release or the button's disabling.
  bool IsPressed() const { return pressed; }

  /// Always true: a button takes presses.
  bool TakesPress() const override { return true; }
  /// Starts the held look.
  void OnPointerDown(const PointerEventData&) override { pressed = true; }
  /// Ends the held look, inside or not.
  void OnPointerUp(const PointerEventData&, bool) override { pressed = false; }
  /// Runs `onClick`, if set.
  void OnPointerClick(const PointerEventData&) override;
  /// A disabled button is not held.
  void OnDisable() override { pressed = false; }
  /// `pressedScale` while held, else 1.
  float GetPressScale() const override { return pressed ? pressedScale : 1.0f; }
  /// `disabledTint` when not interactable, `pressedTint` while held, else white.
  glm::vec4 GetTint() const override;

 private:
  bool pressed = false;
};

}  // namespace engine
