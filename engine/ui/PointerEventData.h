#pragma once
// What a pointer event tells its target, in screen pixels (bottom-left origin, y up).

#include <glm/vec2.hpp>

namespace engine {

struct PointerEventData {
  glm::vec2 position{0, 0};
  /// Where the pointer went down for this gesture.
  glm::vec2 pressPosition{0, 0};
  /// Movement since the previous event of the gesture.
  glm::vec2 delta{0, 0};
};

}  // namespace engine
