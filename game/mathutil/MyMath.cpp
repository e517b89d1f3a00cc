#include "game/mathutil/MyMath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace game {

namespace {

// The UI was laid out in pixels of a 96 dpi desktop; phones that cannot tell report 0 and are
// assumed to be at the usual phone density instead.
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
constexpr float UNKNOWN_DPI = 160.0f;
#else
constexpr float UNKNOWN_DPI = 96.0f;
#endif

// Deliberately 57.3, not 180 / pi: the tuned angles were measured with it.
constexpr float DEGREES_PER_RADIAN = 57.3f;

float Lerp01(float a, float b, float f) { return a + (b - a) * std::clamp(f, 0.0f, 1.0f); }

// Round's own rule: exact halves to the even neighbour, other values through a single-precision
// addition of one half (so 0.49999997 becomes 1, as the rule says).
float RoundHalfToEven(float x) {
  float integer = std::trunc(x);
  float fraction = x - integer;
  if (fraction == 0.5f || fraction == -0.5f) {
    if (std::fmod(integer, 2.0f) == 0.0f) return integer;
    return integer + (x > 0.0f ? 1.0f : -1.0f);
  }
  return x >= 0.0f ? std::floor(x + 0.5f) : std::ceil(x - 0.5f);
}

// The springs are emulated in whole milliseconds so that their result does not depend on the frame rate.
// Plain rounding to the nearest (halves to even): just under half a millisecond is no step at all.
int MillisecondSteps(float deltaTime) {
  float dt = std::min(deltaTime, 1.0f);
  if (!(dt > 0.0f)) return 0;  // no time, negative time, or not a number
  return static_cast<int>(std::nearbyint(dt * 1000.0f));
}

}  // namespace

float MyMath::EaseOutElastic(float t) {
  // The offset and stretch shift the curve so that it rises at once and settles right after t = 1.
  float u = t / 1.036f + 0.036f;
  if (u == 0.0f || u == 1.0f) return u;
  return 1.0f + ((u - 1.0f) * (0.04f * std::sin(10.0f * (u - 1.8f)))) / u;
}

float MyMath::EaseInQuad(float t) { return t * t; }

bool MyMath::CircleRectangleIntersectTest(const Rect& rect, const glm::vec2& circleCenter,
                                          float circleRadius) {
  float nx = std::max(rect.x, std::min(circleCenter.x, rect.x + rect.width));
  float ny = std::max(rect.y, std::min(circleCenter.y, rect.y + rect.height));
  float dx = circleCenter.x - nx;
  float dy = circleCenter.y - ny;
  return dx * dx + dy * dy < circleRadius * circleRadius;
}

float MyMath::AngleBtwVectors(const glm::vec3& FirstVector, const glm::vec3& SecondVector) {
  float a1 = std::atan2(FirstVector.y, FirstVector.x) * DEGREES_PER_RADIAN;
  float a2 = std::atan2(SecondVector.y, SecondVector.x) * DEGREES_PER_RADIAN;
  engine::Log::Debug("{},{} : {}", FirstVector.x, FirstVector.z, a1);
  return a2 - a1;
}

float MyMath::NormalizedAngle(float inputAngle) {
  if (inputAngle > 180.0f) return inputAngle - 360.0f;
  if (inputAngle <= -180.0f) return inputAngle + 360.0f;
  return inputAngle;
}

float MyMath::WrapAngle(float angle) {
  // An infinite angle points nowhere.
  if (!std::isfinite(angle)) return std::numeric_limits<float>::quiet_NaN();
  // The remainder is exact, so this is what subtracting or adding whole turns gives, in one step for
  // any angle: above 180 into (-180, 180], below -180 into [-180, 180).
  if (angle > 180.0f) {
    const float r = std::fmod(angle, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
  }
  if (angle < -180.0f) {
    const float r = std::fmod(angle, 360.0f);
    return r < -180.0f ? r + 360.0f : r + 0.0f;  // + 0 turns a remainder of -0 into 0
  }
  return angle;
}

float MyMath::RotateTowards(float from, float to, float maxAngle) {
  float d = WrapAngle(to - from);
  if (std::abs(d) > maxAngle) d = (d >= 0.0f ? 1.0f : -1.0f) * maxAngle;
  return from + d;
}

int MyMath::RepeatIndex(int val, int max) {
  if (max < 1) return 0;
  // The same result as adding or subtracting max until in range, without looping on far values.
  int r = val % max;
  return r < 0 ? r + max : r;
}

glm::vec3 MyMath::SpringDampen(glm::vec3& velocity, float strength, float deltaTime) {
  float k = 1.0f - strength * 0.001f;
  int n = MillisecondSteps(deltaTime);
  float total = std::pow(k, static_cast<float>(n));
  float logK = std::log(k);
  // With no damping (k = 1) the closed form is 0 / 0; its limit is the plain step count.
  float scale = logK == 0.0f ? static_cast<float>(n) : (total - 1.0f) / logK;
  glm::vec3 moved = velocity * scale;
  velocity *= total;
  return moved * 0.06f;
}

glm::vec2 MyMath::SpringDampen(glm::vec2& velocity, float strength, float deltaTime) {
  glm::vec3 v(velocity, 0.0f);
  glm::vec3 moved = SpringDampen(v, strength, deltaTime);
  velocity = glm::vec2(v);
  return glm::vec2(moved);
}

float MyMath::SpringLerp(float strength, float deltaTime) {
  int n = MillisecondSteps(deltaTime);
  if (n < 1) return 0.0f;
  float c = 0.0f;
  for (int i = 0; i < n; ++i) c = Lerp01(c, 1.0f, strength * 0.001f);
  return c;
}

float MyMath::SpringLerp(float from, float to, float strength, float deltaTime) {
  int n = MillisecondSteps(deltaTime);
  if (n < 1) return from;
  for (int i = 0; i < n; ++i) from = Lerp01(from, to, strength * 0.001f);
  return from;
}

glm::vec2 MyMath::SpringLerp(const glm::vec2& from, const glm::vec2& to, float strength, float deltaTime) {
  float f = std::clamp(SpringLerp(strength, deltaTime), 0.0f, 1.0f);
  return from + (to - from) * f;
}

glm::vec3 MyMath::SpringLerp(const glm::vec3& from, const glm::vec3& to, float strength, float deltaTime) {
  float f = std::clamp(SpringLerp(strength, deltaTime), 0.0f, 1.0f);
  return from + (to - from) * f;
}

glm::quat MyMath::SpringLerp(const glm::quat& from, const glm::quat& to, float strength, float deltaTime) {
  float f = std::clamp(SpringLerp(strength, deltaTime), 0.0f, 1.0f);
  return glm::slerp(from, to, f);
}

float MyMath::DistancePointToLineSegment(const glm::vec2& point, const glm::vec2& a, const glm::vec2& b) {
  glm::vec2 ab = b - a;
  float l = glm::dot(ab, ab);
  if (l == 0.0f) return glm::length(point - a);
  float t = glm::dot(point - a, ab) / l;
  if (t < 0.0f) return glm::length(point - a);
  if (t > 1.0f) return glm::length(point - b);
  return glm::length(point - (a + t * ab));
}

float MyMath::DistanceToRectangle(const std::array<glm::vec2, 4>& screenPoints, const glm::vec2& mousePos) {
  // Even-odd crossings of a ray towards +x decide inside; any convex or concave quadrilateral works.
  bool inside = false;
  for (size_t i = 0, j = 3; i < 4; j = i++) {
    const glm::vec2& p0 = screenPoints[i];
    const glm::vec2& p1 = screenPoints[j];
    if ((p0.y > mousePos.y) != (p1.y > mousePos.y) &&
        mousePos.x < p0.x + (mousePos.y - p0.y) * (p1.x - p0.x) / (p1.y - p0.y)) {
      inside = !inside;
    }
  }
  if (inside) return 0.0f;
  float best = -1.0f;
  for (size_t i = 0; i < 4; ++i) {
    float d = DistancePointToLineSegment(mousePos, screenPoints[i], screenPoints[(i + 1) % 4]);
    if (best < 0.0f || d < best) best = d;
  }
  return best;
}

float MyMath::DistanceToRectangle(const std::array<glm::vec3, 4>& worldPoints, const glm::vec2& mousePos,
                                  const engine::Camera& cam) {
  std::array<glm::vec2, 4> screen;
  for (size_t i = 0; i < 4; ++i) screen[i] = glm::vec2(cam.WorldToScreenPoint(worldPoints[i]));
  return DistanceToRectangle(screen, mousePos);
}

int MyMath::AdjustByDPI(float height) {
  float dpi = engine::Engine::Get().GetScreen().GetDpi();
  if (dpi == 0.0f) dpi = UNKNOWN_DPI;
  int r = static_cast<int>(std::nearbyint((96.0f / dpi) * height));
  // Even sizes keep centred UI on whole pixels.
  if (r % 2 != 0) r += 1;
  return r;
}

glm::vec3 MyMath::WorldToLocalPoint(const glm::vec3& worldPos, const engine::Camera& worldCam,
                                    const engine::Camera& uiCam, const engine::Node* relativeTo) {
  glm::vec3 onUi = uiCam.ViewportToWorldPoint(worldCam.WorldToViewportPoint(worldPos));
  if (relativeTo && relativeTo->GetParent()) return relativeTo->GetParent()->InverseTransformPoint(onUi);
  return onUi;
}

glm::vec3 MyMath::Round(const glm::vec3& v) {
  return {RoundHalfToEven(v.x), RoundHalfToEven(v.y), RoundHalfToEven(v.z)};
}

float MyMath::IsInsideCylinder(const glm::vec3& pt1, const glm::vec3& pt2, float lengthsq, float radius_sq,
                               const glm::vec3& testpt) {
  glm::vec3 d = pt2 - pt1;
  glm::vec3 p = testpt - pt1;
  float dot = glm::dot(d, p);
  if (dot < 0.0f || dot > lengthsq) return -1.0f;
  float dsq = glm::dot(p, p) - dot * dot / lengthsq;
  return dsq > radius_sq ? -1.0f : dsq;
}

}  // namespace game
