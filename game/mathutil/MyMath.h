#pragma once
// Easing curves for the screens' animations and a small geometry toolkit: angles, index wrapping,
// frame-rate-independent springs, distances, DPI scaling, rounding and two containment tests.
// Angles are in degrees.

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/mathutil/Rect.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace game {

class MyMath {
 public:
  MyMath() = delete;

  /// An elastic overshoot that settles near 1; it passes through neither (0, 0) nor (1, 1).
  static float EaseOutElastic(float t);
  /// t squared.
  static float EaseInQuad(float t);

  /// True when the circle overlaps the rectangle; only touching it is not enough.
  static bool CircleRectangleIntersectTest(const Rect& rect, const glm::vec2& circleCenter,
                                           float circleRadius);

  /// The angle from the first vector's xy direction to the second's, unwrapped (−360..360). Logs a
  /// debug line.
  static float AngleBtwVectors(const glm::vec3& FirstVector, const glm::vec3& SecondVector);
  /// One step towards (−180, 180]: 540 gives 180.
  static float NormalizedAngle(float inputAngle);
  /// Into [−180, 180]; both ends stay as they are. Takes the same short time for any angle; an
  /// infinite angle or NaN gives NaN.
  static float WrapAngle(float angle);
  /// `from` moved the short way towards `to` by at most `maxAngle`; the result is not wrapped. NaN when
  /// either angle is not finite.
  static float RotateTowards(float from, float to, float maxAngle);

  /// `val` wrapped into [0, max); 0 when max < 1.
  static int RepeatIndex(int val, int max);

  /// Damps `velocity` (written back) as 1 ms steps of factor 1 − strength / 1000 would over
  /// `deltaTime` (at most 1 s); returns the distance moved meanwhile, scaled by 0.06.
  /// `strength` is meant to lie in [0, 1000).
  static glm::vec3 SpringDampen(glm::vec3& velocity, float strength, float deltaTime);
  static glm::vec2 SpringDampen(glm::vec2& velocity, float strength, float deltaTime);
  /// The fraction of the way a spring of `strength` covers in `deltaTime` (at most 1 s), stepped in
  /// whole milliseconds; 0 below half a millisecond.
  static float SpringLerp(float strength, float deltaTime);
  static float SpringLerp(float from, float to, float strength, float deltaTime);
  static glm::vec2 SpringLerp(const glm::vec2& from, const glm::vec2& to, float strength, float deltaTime);
  static glm::vec3 SpringLerp(const glm::vec3& from, const glm::vec3& to, float strength, float deltaTime);
  /// Spherical interpolation by the spring's fraction.
  static glm::quat SpringLerp(const glm::quat& from, const glm::quat& to, float strength, float deltaTime);

  /// 0 inside the quadrilateral (corners in order), else the distance to its nearest edge.
  static float DistanceToRectangle(const std::array<glm::vec2, 4>& screenPoints, const glm::vec2& mousePos);
  /// The same for world corners seen by `cam`, measured in screen pixels.
  static float DistanceToRectangle(const std::array<glm::vec3, 4>& worldPoints, const glm::vec2& mousePos,
                                   const engine::Camera& cam);

  /// `height` in pixels of a 96 dpi screen, scaled to this screen's density and rounded up to even.
  static int AdjustByDPI(float height);

  /// Where a point seen by `worldCam` lies for `uiCam`: a world point, or a local point of
  /// `relativeTo`'s parent when it has one.
  static glm::vec3 WorldToLocalPoint(const glm::vec3& worldPos, const engine::Camera& worldCam,
                                     const engine::Camera& uiCam, const engine::Node* relativeTo);

  /// Each component to the nearest integer, exact halves to the even neighbour.
  static glm::vec3 Round(const glm::vec3& v);

  /// The squared distance from the axis pt1–pt2 of `testpt`, or −1 when it lies outside the cylinder.
  /// `lengthsq` and `radius_sq` are the squared axis length and radius.
  static float IsInsideCylinder(const glm::vec3& pt1, const glm::vec3& pt2, float lengthsq, float radius_sq,
                                const glm::vec3& testpt);

 private:
  static float DistancePointToLineSegment(const glm::vec2& point, const glm::vec2& a, const glm::vec2& b);
};

}  // namespace game
