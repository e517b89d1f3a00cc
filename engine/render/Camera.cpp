#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

// The node frame has +z forward; GL camera space has -z forward. Flipping z maps one onto the other
// while keeping +x right and +y up, which is what the game's arena numbers assume.
const glm::mat4 FLIP_Z = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));

}  // namespace

glm::mat4 Camera::GetViewMatrix() const {
  const Node& n = GetNode();
  // Scale is left out: a camera's frame is rigid, or distances along forward would change meaning.
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), n.GetPosition()) * glm::mat4_cast(n.GetRotation());
  return FLIP_Z * glm::inverse(pose);
}

glm::vec2 Camera::GetPixelSize() const {
  if (targetTexture) return {targetTexture->GetWidth(), targetTexture->GetHeight()};
  const Screen& s = Engine::Get().GetScreen();
  return {s.GetWidth(), s.GetHeight()};
}

float Camera::GetAspect() const {
  glm::vec2 size = GetPixelSize();
  return size.y > 0 ? size.x / size.y : 1.0f;
}

glm::mat4 Camera::GetProjectionMatrix() const { return GetProjectionMatrix(GetAspect()); }

glm::mat4 Camera::GetProjectionMatrix(float aspect) const {
  if (orthographic) {
    float h = orthographicSize;
    float w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 view = GetViewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = GetProjectionMatrix() * view;
  // A point exactly in the camera's plane has no projection; keep the numbers finite.
  float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  float halfHeight =
      orthographic ? orthographicSize : viewport.z * std::tan(glm::radians(fieldOfView) * 0.5f);
  float halfWidth = halfHeight * GetAspect();
  glm::vec3 local((viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight,
                  viewport.z);
  const Node& n = GetNode();
  return n.GetPosition() + n.GetRotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 v = WorldToViewportPoint(world);
  glm::vec2 size = GetPixelSize();
  return {v.x * size.x, v.y * size.y, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  glm::vec2 size = GetPixelSize();
  return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
  glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  glm::vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
  glm::vec2 size = GetPixelSize();
  return ViewportPointToRay({screen.x / size.x, screen.y / size.y, 0.0f});
}

Camera* Camera::Main() {
  if (!Engine::Exists()) return nullptr;
  Camera* lowest = nullptr;
  float lowestDepth = std::numeric_limits<float>::infinity();
  for (Camera* cam : Engine::Get().GetScene().GetComponentsOfType<Camera>()) {
    if (!cam->IsActiveAndEnabled()) continue;
    if (cam->GetNode().GetName() == "Main Camera") return cam;
    if (cam->depth < lowestDepth) {
      lowestDepth = cam->depth;
      lowest = cam;
    }
  }
  return lowest;
}

}  // namespace engine
