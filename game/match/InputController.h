#pragma once
// Turns taps on the two halves of the screen, and the keys A / D / arrows, into the human's jumps. In
// a friendly match for two the screen, the keys and the controllers are shared out between the
// players.

#include <glm/vec2.hpp>
#include <optional>

#include "engine/core/Component.h"

namespace engine {
class Input;
}

namespace game {

class InputController : public engine::ComponentT<InputController> {
 public:
  /// The jumps of one frame of a friendly match, each nothing or true for a jump to the right.
  struct Jumps {
    std::optional<bool> first;
    std::optional<bool> second;
    bool operator==(const Jumps&) const = default;
  };

  int ExecutionOrder() const override;
  /// At most one jump request per player and frame, only while the match runs and is not paused.
  void Update() override;

  /// The jumps of a frame of a friendly match on a screen of `size` pixels. The first player has the
  /// bottom half, A / D and the first controller; the second the top half (the middle row included),
  /// the arrow keys and the second controller.
  static Jumps TwoPlayerJumps(const engine::Input& input, glm::vec2 size);
};

}  // namespace game
