#pragma once
// The pointing hand of the customization tutorial: it takes its place beside the main menu's
// customization button the first time it shows, then swings to the left of it and back.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class MainMenu;

class HandAnimator : public engine::ComponentT<HandAnimator> {
 public:
  /// Swing: (sin(SWING_RATE t) + 1) × SWING_UNITS to the left of the rest position.
  static constexpr float SWING_RATE = 7.0f;
  static constexpr float SWING_UNITS = -20.0f;

  // Scene values.
  engine::Ref<MainMenu> mainMenu;

  /// Moves to the customization button's world position + (-1, 0, 0) and rests there.
  void Start() override;
  void Update() override;
  void RemapReferences(engine::ReferenceMap& map) override;

  glm::vec3 GetStartPosition() const { return startPosition; }

 private:
  glm::vec3 startPosition{0, 0, 0};
};

}  // namespace game
