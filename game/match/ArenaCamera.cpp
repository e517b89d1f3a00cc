#include "game/match/ArenaCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/render/Camera.h"

namespace game {

void ArenaCamera::Start() {
  if (auto* camera = GetComponent<engine::Camera>()) Fit(camera->GetAspect());
}

// Every frame: the window may be resized, and the match controller resizes the bounds at start.
void ArenaCamera::LateUpdate() {
  if (auto* camera = GetComponent<engine::Camera>()) Fit(camera->GetAspect());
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
