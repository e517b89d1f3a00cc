#include "game/match/ArenaCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/render/Camera.h"

namespace game {

void ArenaCamera::Start() {
  if (auto* camera = GetComponent<engine::Camera>()) Fit(camera->GetAspect());
}

// Every frame: the window may be resized, and the match controller resizes the bounds at start.
void ArenaCamera::LateUpdate() {
  auto* camera = GetComponent<engine::Camera>();
  if (!camera) return;
  Fit(camera->GetAspect());
  if (focusWeight > 0) {
    // The point's plane at the close-up's distance, the point at its height on the screen.
    const glm::vec3 fitted = GetNode().GetPosition();
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float depth = (focusPoint.z - fitted.z) * (1.0f - closeUp);
    const glm::vec3 close{focusPoint.x, focusPoint.y - (focusHeight - 0.5f) * 2.0f * depth * tanHalf,
                          focusPoint.z - depth};
    GetNode().SetPosition(fitted + (close - fitted) * focusWeight);
  }
  camera->lensShift = {0, 0};
  if (shakeStrength > 0) {
    // Moving the camera by the offset would move the court's plane on screen by this much, the other
    // way.
    const float distance = std::max(std::abs(GetNode().GetPosition().z), 0.01f);
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float pixelsPerUnit =
        float(engine::Engine::Get().GetScreen().GetHeight()) / (2.0f * distance * tanHalf);
    camera->lensShift = glm::round(-glm::vec2(GetShakeOffset()) * pixelsPerUnit);
    shakeAge += engine::Engine::Get().GetTime().GetDeltaTime();
    if (shakeAge >= shakeSeconds) shakeStrength = 0;
  }
}

void ArenaCamera::SetFocus(const glm::vec3& point, float weight) {
  focusPoint = point;
  focusWeight = std::clamp(weight, 0.0f, 1.0f);
}

void ArenaCamera::Shake(float strength) {
  strength = std::min(strength, MAX_SHAKE);
  if (strength <= 0 || GetShakeOffsetScale() * shakeStrength > strength) return;
  shakeStrength = strength;
  shakeAge = 0;
}

float ArenaCamera::GetShakeOffsetScale() const {
  if (shakeSeconds <= 0 || shakeAge >= shakeSeconds) return 0;
  const float left = 1.0f - shakeAge / shakeSeconds;
  return left * left;
}

glm::vec3 ArenaCamera::GetShakeOffset() const {
  // Two sines out of step, not random numbers: the match's random draws stay the match's.
  const float a = shakeStrength * GetShakeOffsetScale();
  const float t = shakeAge * glm::two_pi<float>();
  const glm::vec3 offset{a * std::sin(t * 23.0f), a * std::sin(t * 31.0f + 1.3f), 0};
  // The two together reach further than either: the cap is on the distance.
  const float length = glm::length(offset);
  return length > a ? offset * (a / length) : offset;
}

void ArenaCamera::RemapReferences(engine::ReferenceMap& map) { map(bounds); }

void ArenaCamera::Fit(float aspect) {
  auto* camera = GetComponent<engine::Camera>();
  if (!camera || aspect <= 0) return;
  const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  // The camera looks along +z from -z; the distance at which the plane z = 0 shows viewHeight.
  float distance = viewHeight * 0.5f / tanHalf;
  if (engine::Node* box = bounds.Get()) {
    const glm::vec3 centre = box->GetPosition();
    const glm::vec3 half = glm::abs(box->GetLossyScale()) * 0.5f;
    const float usable = 1.0f - margin;
    // The box's near face is the one that projects largest; fit its corners.
    const float nearZ = centre.z - half.z;
    const float halfWidth = std::max(std::abs(centre.x - half.x), std::abs(centre.x + half.x)) + bodyMargin;
    const float bottom = std::max(boundsBottom, centre.y - half.y);
    const float top = std::min(boundsTop, centre.y + half.y);
    const float halfHeight = std::max(std::abs(top + bodyMargin - centerY), std::abs(centerY - bottom));
    const float forWidth = halfWidth / (tanHalf * aspect * usable) - nearZ;
    const float forHeight = halfHeight / (tanHalf * usable) - nearZ;
    // The top bar covers the upper topInset of the screen: the box's top must show under it.
    const float forTopBar = (top - centerY) / (tanHalf * (1.0f - 2.0f * topInset)) - nearZ;
    distance = std::max({distance, forWidth, forHeight, forTopBar});
  }
  GetNode().SetPosition({0, centerY, -distance});
  GetNode().SetRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace game
