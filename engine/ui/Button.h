#pragma once
// A pressable element: it shrinks and darkens while held, looks faded when not interactable, and
// calls its callback when released over itself.

#include <functional>
#include <glm/vec4.hpp>

#include "engine/ui/PointerTarget.h"

namespace engine {

class Button : public ComponentT<Button, PointerTarget> {
 public:
  /// Called on a release inside the button that went down on it.
  std::function<void()> onClick;
  /// Scale and colour while held.
  float pressedScale = 0.92f;
  glm::vec4 pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
  /// Colour while not interactable.
  glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.6f};

  bool IsPressed() const { return pressed; }

  bool TakesPress() const override { return true; }
  void OnPointerDown(const PointerEventData&) override { pressed = true; }
  void OnPointerUp(const PointerEventData&, bool) override { pressed = false; }
  void OnPointerClick(const PointerEventData&) override;
  void OnDisable() override { pressed = false; }
  float GetPressScale() const override { return pressed ? pressedScale : 1.0f; }
  glm::vec4 GetTint() const override;

 private:
  bool pressed = false;
};

}  // namespace engine
