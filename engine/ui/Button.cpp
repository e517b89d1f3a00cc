#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
  // Copy: the callback may replace itself (a screen rewiring its buttons).
  if (std::function<void()> callback = onClick) callback();
}

glm::vec4 Button::GetTint() const {
  if (!interactable) return disabledTint;
  return pressed ? pressedTint : glm::vec4(1, 1, 1, 1);
}

}  // namespace engine
