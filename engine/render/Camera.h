#pragma once
// A camera component: projection settings, draw order and the conversions between world, viewport
// and screen points. It looks along its node's local +z with y up and x to the right.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace engine {

class RenderTexture;

class Camera : public ComponentT<Camera> {
 public:
  /// Parallel projection instead of perspective.
  bool orthographic = false;
  /// Vertical field of view in degrees (perspective only).
  float fieldOfView = 60.0f;
  /// Half the visible height in world units (orthographic only).
  float orthographicSize = 5.0f;
  /// Distances along the forward between which things are drawn.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// The colour the frame is cleared to (alpha is kept in render textures).
  glm::vec4 backgroundColor{0.1f, 0.12f, 0.2f, 1.0f};
  /// Lower depth draws first; the highest is drawn on top.
  float depth = 0.0f;
  /// Clear the colour before drawing; off for a camera drawn over another.
  bool clearColor = true;
  /// Draw into this texture instead of the window (null: the window).
  std::shared_ptr<RenderTexture> targetTexture;
  /// The node layers this camera draws, one bit per layer (bit n: layer n); every layer by default.
  uint32_t cullingMask = ~0u;
  /// Moves the whole picture by this many pixels of the target (x right, y up) without moving the
  /// camera: a jolt of the screen. Whole pixels let the renderer reuse scenery it kept; the points
  /// and rays of the conversions below ignore it.
  glm::vec2 lensShift{0, 0};

  /// True when things on `layer` (0-31) are drawn by this camera.
  bool DrawsLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

  /// World to camera: camera space in the usual GL form (looking down -z), mirrored from the node's
  /// frame so that world +x stays to the right on screen.
  glm::mat4 GetViewMatrix() const;
  /// Camera to clip space with the aspect of the target (the Screen, or the target texture).
  glm::mat4 GetProjectionMatrix() const;
  /// The same for a target of width ÷ height `aspect`.
  glm::mat4 GetProjectionMatrix(float aspect) const;
  /// Width ÷ height of what the camera draws into.
  float GetAspect() const;

  /// x, y in 0..1 from the bottom-left of the view; z = distance in front of the camera along its forward.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  /// The inverse of WorldToViewportPoint: z is the distance along the camera's forward.
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  /// x, y in pixels of the Screen (bottom-left origin); z as for viewport points.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// The inverse of WorldToScreenPoint.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  /// The ray from the camera through a pixel (z ignored); it starts on the near plane.
  Ray ScreenPointToRay(const glm::vec3& screen) const;
  /// The same through a viewport point.
  Ray ViewportPointToRay(const glm::vec3& viewport) const;

  /// The camera the game treats as the main one: the enabled camera on an active node named
  /// "Main Camera"; failing that, the enabled camera of lowest depth; null when there is none.
  static Camera* Main();

 private:
  /// The target's size in pixels (the Screen's, or the target texture's).
  glm::vec2 GetPixelSize() const;
};

}  // namespace engine
