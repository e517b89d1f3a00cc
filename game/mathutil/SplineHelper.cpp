#include "game/mathutil/SplineHelper.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>
#include <string>

#include "engine/core/Node.h"

namespace game {

namespace {

// Mirrors the outer real points through their neighbours so the curve starts and ends on them.
void SetEndPoints(std::vector<glm::vec3>& e) {
  const size_t n = e.size() - 2;
  if (n == 1) {
    e[0] = e[2] = e[1];
    return;
  }
  e[0] = 2.0f * e[1] - e[2];
  e[n + 1] = 2.0f * e[n] - e[n - 1];
}

std::vector<glm::vec3> WithEndSlots(const std::vector<glm::vec3>& real) {
  if (real.empty()) return {};
  std::vector<glm::vec3> e(real.size() + 2);
  std::copy(real.begin(), real.end(), e.begin() + 1);
  return e;
}

}  // namespace

glm::vec3 SplineHelper::Interp(const std::vector<glm::vec3>& pts, float t) {
  if (pts.size() < 4) {
    if (pts.empty()) return glm::vec3(0);
    return pts[std::min<size_t>(1, pts.size() - 1)];
  }
  t = std::clamp(t, 0.0f, 2.0f);
  const int sections = static_cast<int>(pts.size()) - 3;
  float s = t * static_cast<float>(sections);
  int a = std::min(static_cast<int>(std::floor(s)), sections - 1);
  float u = s - static_cast<float>(a);
  const glm::vec3& p0 = pts[a];
  const glm::vec3& p1 = pts[a + 1];
  const glm::vec3& p2 = pts[a + 2];
  const glm::vec3& p3 = pts[a + 3];
  return 0.5f * ((-p0 + 3.0f * p1 - 3.0f * p2 + p3) * (u * u * u) +
                 (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (u * u) + (-p0 + p2) * u + 2.0f * p1);
}

std::vector<glm::vec3> SplineHelper::GetSplinePoints(const engine::Node& parentTransform) {
  std::vector<glm::vec3> real;
  const size_t n = parentTransform.GetChildCount();
  real.reserve(n);
  for (size_t i = 1; i <= n; ++i) {
    // Appended, not "p" + to_string(i): GCC 12 at -O3 warns falsely (-Wrestrict) on a literal
    // joined to a temporary.
    std::string name = "p";
    name += std::to_string(i);
    if (const engine::Node* p = parentTransform.Find(name))
      real.push_back(p->GetPosition());
  }
  return AddSplineEndPoints(real);
}

std::vector<glm::vec3> SplineHelper::AddSplineEndPoints(const std::vector<glm::vec3>& inputVectors) {
  std::vector<glm::vec3> e = WithEndSlots(inputVectors);
  if (!e.empty()) SetEndPoints(e);
  return e;
}

std::vector<glm::vec3> SplineHelper::PathControlPointGenerator(const std::vector<glm::vec3>& path) {
  std::vector<glm::vec3> e = AddSplineEndPoints(path);
  if (e.empty()) return e;
  const size_t len = e.size();
  const glm::vec3 gap = e[1] - e[len - 2];
  if (glm::dot(gap, gap) < 1e-10f) {
    // A closed loop: the phantoms are the real neighbours across the seam, so it closes smoothly.
    e[0] = e[len - 3];
    e[len - 1] = e[2];
  }
  return e;
}

std::vector<glm::vec3> SplineHelper::ReverseSplinePoints(const std::vector<glm::vec3>& pts) {
  return std::vector<glm::vec3>(pts.rbegin(), pts.rend());
}

glm::quat SplineHelper::GetRotationAtPoint(const std::vector<glm::vec3>& pts, float t) {
  const glm::vec3 forward = Interp(pts, t + 0.001f) - Interp(pts, t - 0.001f);
  const float len = glm::length(forward);
  if (len < 1e-12f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 dir = forward / len;
  const glm::vec3 up(0, 1, 0);
  // Straight up or down the world's up gives no side direction; turn from +z the shortest way instead.
  if (glm::length(glm::cross(up, dir)) < 1e-6f) return glm::rotation(glm::vec3(0, 0, 1), dir);
  // Left-handed: the rotation takes local +z (the engine's forward) onto dir.
  return glm::quatLookAtLH(dir, up);
}

float SplineHelper::GetPathLength(const std::vector<glm::vec3>& pts) {
  float length = 0.0f;
  // The parameter is computed from k each time so that no error accumulates over 10 000 pieces.
  for (int k = 0; static_cast<float>(k) * 0.0001f < 1.0f; ++k) {
    const float t = static_cast<float>(k) * 0.0001f;
    length += glm::distance(Interp(pts, t), Interp(pts, t + 0.0001f));
  }
  return length;
}

std::vector<glm::vec3> SplineHelper::ParameterizeCPs(const std::vector<glm::vec3>& pts, int numPoints) {
  if (pts.empty()) return {};
  numPoints = std::max(numPoints, 1);
  const float target = GetPathLength(pts) / static_cast<float>(numPoints);
  const glm::vec3 first = pts[std::min<size_t>(1, pts.size() - 1)];
  std::vector<glm::vec3> out(static_cast<size_t>(numPoints) + 1, first);
  glm::vec3 prev = first;
  size_t i = 1;
  float run = 0.0f;
  // Accumulated steps drift past t = 1 a little and can complete one more piece than asked for; such
  // extra points are dropped, and the last slot is set to the last real point below anyway.
  for (float e = 0.0f; e <= 1.0f; e += 0.0001f) {
    const glm::vec3 p = Interp(pts, e);
    run += glm::distance(p, prev);
    if (run >= target) {
      if (i < out.size()) out[i] = p;
      ++i;
      run = 0.0f;
    }
    prev = p;
  }
  out[static_cast<size_t>(numPoints)] = pts[pts.size() >= 2 ? pts.size() - 2 : 0];
  return AddSplineEndPoints(out);
}

}  // namespace game
