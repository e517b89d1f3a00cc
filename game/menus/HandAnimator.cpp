/*
 * Puts the node beside the main menu's button once, then slides it along x on a sine wave.
 */
#include "game/menus/HandAnimator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "game/menus/MainMenu.h"

namespace game {

void HandAnimator::Start() {
  if (const MainMenu* menu = mainMenu.Get())
    GetNode().SetPosition(menu->GetCustomizationButtonPosition() + glm::vec3(-1, 0, 0));
  // Read back as a local position, because Update adds its offset in the parent's space.
  startPosition = GetNode().GetLocalPosition();
}

void HandAnimator::Update() {
  const double t = engine::Engine::Get().GetTime().GetTime();
  // The sum runs from 0 to 2, so the offset runs from 0 to -40.
  const float swing = static_cast<float>((std::sin(SWING_RATE * t) + 1.0) * SWING_UNITS);
  GetNode().SetLocalPosition(startPosition + glm::vec3(swing, 0, 0));
}

void HandAnimator::RemapReferences(engine::ReferenceMap& map) { map(mainMenu); }

}  // namespace game
