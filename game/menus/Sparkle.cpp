/*
 * Turns its node about z by frame time and sets its scale from the engine clock, so the pulse
 * keeps no state.
 */
#include "game/menus/Sparkle.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace game {

float Sparkle::PulseScale(double time, float offset) {
  // The sine's -1, 0 and 1 give 0.2, 0.6 and 1.0.
  return static_cast<float>((std::sin(4.0 * (time + offset)) + 1.0) * 0.4 + 0.2);
}

void Sparkle::Update() {
  const auto& time = engine::Engine::Get().GetTime();
  engine::Node& node = GetNode();
  const glm::quat turn = glm::angleAxis(glm::radians(TURN_SPEED * time.GetDeltaTime()), glm::vec3(0, 0, 1));
  node.SetLocalRotation(glm::normalize(turn * node.GetLocalRotation()));
  node.SetLocalScale(glm::vec3(PulseScale(time.GetTime(), timeOffset)));
}

}  // namespace game
