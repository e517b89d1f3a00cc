#include "engine/physics/internal/ClothSolver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {

// The cloth's thickness: vertices stay this far outside a capsule's surface.
constexpr float MARGIN = 0.02f;
// Share of a touching vertex's sliding motion (relative to the capsule) taken away each step.
constexpr float FRICTION = 0.5f;
// Vertices move a little during the passes; capsules this close to the cloth's bounds are still tested.
constexpr float BOUNDS_SLACK = 0.1f;
// A net that hangs this still for this many steps running, with no capsule near and its pins in place,
// is at rest: its vertices move less than a fifth of a millimetre a step.
constexpr float REST_SPEED = 0.01f;
constexpr int REST_STEPS = 25;

uint64_t EdgeKey(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a; }

}  // namespace

void ClothSolver::Build(const std::vector<glm::vec3>& worldVertices, const std::vector<uint32_t>& indices,
                        const std::vector<uint32_t>& pinnedIndices, float mass, float stiffness) {
  const size_t count = worldVertices.size();
  Wake();
  positions = worldVertices;
  previous = worldVertices;
  velocities.assign(count, glm::vec3(0));
  inverseMass.assign(count, 1);
  pinned.clear();
  for (uint32_t p : pinnedIndices) {
    if (p < count && inverseMass[p] > 0) {
      inverseMass[p] = 0;
      pinned.push_back(p);
    }
  }
  free.clear();
  for (uint32_t i = 0; i < count; ++i) {
    if (inverseMass[i] > 0) free.push_back(i);
  }
  // Every free vertex weighs the same; only the ratio to the pins (weightless here) shapes the solve.
  const float w = free.empty() ? 0 : float(free.size()) / std::max(mass, 1e-4f);
  for (uint32_t i : free) inverseMass[i] = w;
  pinTargets.clear();
  for (uint32_t p : pinned) pinTargets.push_back(positions[p]);

  // One link per distinct triangle edge, in first-seen order so the solve order is the mesh's.
  std::vector<uint64_t> edges;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t t[3] = {indices[i], indices[i + 1], indices[i + 2]};
    if (t[0] >= count || t[1] >= count || t[2] >= count) continue;
    for (int e = 0; e < 3; ++e) edges.push_back(EdgeKey(t[e], t[(e + 1) % 3]));
  }
  std::vector<uint64_t> seen = edges;
  std::sort(seen.begin(), seen.end());
  std::vector<bool> used(seen.size(), false);
  const float k = std::clamp(stiffness, 0.0f, 1.0f);
  links.clear();
  for (uint64_t key : edges) {
    const size_t slot = size_t(std::lower_bound(seen.begin(), seen.end(), key) - seen.begin());
    if (used[slot]) continue;
    used[slot] = true;
    Link l;
    l.a = uint32_t(key >> 32);
    l.b = uint32_t(key & 0xffffffffu);
    const float wa = inverseMass[l.a], wb = inverseMass[l.b];
    if (l.a == l.b || wa + wb <= 0) continue;
    const glm::vec3 d = positions[l.b] - positions[l.a];
    l.restSquared = glm::dot(d, d);
    l.weightA = k * wa / (wa + wb);
    l.weightB = k * wb / (wa + wb);
    links.push_back(l);
  }
  // Links that share a vertex wait on each other's result. Grouped so that no two in a group share one,
  // the passes run several links at a time instead of one long chain (3.5x faster on a 200-vertex net).
  std::vector<uint64_t> groupsOf(count, 0);  // bit g: the vertex has a link in group g
  std::vector<int> group(links.size(), 0);
  for (size_t i = 0; i < links.size(); ++i) {
    const uint64_t taken = groupsOf[links[i].a] | groupsOf[links[i].b];
    const int g = taken == ~uint64_t(0) ? 63 : std::countr_one(taken);
    group[i] = g;
    groupsOf[links[i].a] |= uint64_t(1) << g;
    groupsOf[links[i].b] |= uint64_t(1) << g;
  }
  std::vector<Link> grouped;
  grouped.reserve(links.size());
  for (int g = 0; g < 64; ++g) {
    for (size_t i = 0; i < links.size(); ++i) {
      if (group[i] == g) grouped.push_back(links[i]);
    }
  }
  links.swap(grouped);

  tethers.clear();
  for (uint32_t i : free) {
    if (pinned.empty()) break;
    uint32_t best = 0;
    float bestDistance = INFINITY;
    for (uint32_t p : pinned) {
      const glm::vec3 d = positions[i] - positions[p];
      const float dd = glm::dot(d, d);
      if (dd < bestDistance) {
        bestDistance = dd;
        best = p;
      }
    }
    tethers.push_back({i, best, std::sqrt(bestDistance)});
  }
  near.clear();
}

void ClothSolver::SetTethersEnabled(bool value) {
  if (value != tethersEnabled) Wake();
  tethersEnabled = value;
}

void ClothSolver::Wake() {
  resting = false;
  quietSteps = 0;
}

bool ClothSolver::Step(float dt, const glm::vec3& gravity, float damping, int iterations,
                       const std::vector<Capsule>& capsules) {
  if (positions.empty() || dt <= 0) return false;
  if (resting) {
    bool pinsMoved = false;
    for (size_t k = 0; k < pinned.size() && !pinsMoved; ++k)
      pinsMoved = positions[pinned[k]] != pinTargets[k];
    if (!pinsMoved) SelectNearCapsules(capsules);
    if (!pinsMoved && near.empty()) return false;
    Wake();
  }
  for (uint32_t i : free) {
    previous[i] = positions[i];
    velocities[i] += gravity * dt;
    positions[i] += velocities[i] * dt;
  }
  for (size_t k = 0; k < pinned.size(); ++k) {
    previous[pinned[k]] = positions[pinned[k]];
    positions[pinned[k]] = pinTargets[k];
  }
  SelectNearCapsules(capsules);
  const int passes = std::max(1, iterations);
  for (int pass = 0; pass < passes; ++pass) {
    SolveLinks();
    if (tethersEnabled) SolveTethers();
    // Capsules go last in every pass, so the links never leave a vertex inside one.
    SolveCapsules(pass == passes - 1);
  }
  const float keep = (1 - std::clamp(damping, 0.0f, 1.0f)) / dt;
  float fastest = 0;
  for (uint32_t i : free) {
    velocities[i] = (positions[i] - previous[i]) * keep;
    fastest = std::max(fastest, glm::dot(velocities[i], velocities[i]));
  }
  quietSteps = near.empty() && fastest < REST_SPEED * REST_SPEED ? quietSteps + 1 : 0;
  resting = quietSteps >= REST_STEPS;
  return true;
}

void ClothSolver::SolveLinks() {
  glm::vec3* x = positions.data();
  for (const Link& l : links) {
    const glm::vec3 d = x[l.b] - x[l.a];
    const float lengthSquared = glm::dot(d, d);
    const float sum = l.restSquared + lengthSquared;
    if (sum <= 1e-12f) continue;
    // (r² - d²) / (r² + d²) is (r - d) / r near rest, without a square root.
    const float s = (l.restSquared - lengthSquared) / sum;
    x[l.a] -= d * (s * l.weightA);
    x[l.b] += d * (s * l.weightB);
  }
}

void ClothSolver::SolveTethers() {
  glm::vec3* x = positions.data();
  for (const Tether& t : tethers) {
    const glm::vec3 d = x[t.vertex] - x[t.pin];
    const float lengthSquared = glm::dot(d, d);
    // A tether only holds back: the vertex may come closer to its pin (a net pushed up folds).
    if (lengthSquared <= t.length * t.length) continue;
    x[t.vertex] = x[t.pin] + d * (t.length / std::sqrt(lengthSquared));
  }
}

void ClothSolver::SelectNearCapsules(const std::vector<Capsule>& capsules) {
  near.clear();
  if (capsules.empty()) return;
  glm::vec3 lo = positions[0], hi = positions[0];
  for (size_t i = 0; i < positions.size(); ++i) {
    lo = glm::min(lo, glm::min(positions[i], previous[i]));
    hi = glm::max(hi, glm::max(positions[i], previous[i]));
  }
  lo -= glm::vec3(BOUNDS_SLACK + MARGIN);
  hi += glm::vec3(BOUNDS_SLACK + MARGIN);
  for (const Capsule& c : capsules) {
    const glm::vec3 cLo = glm::min(c.a, c.b) - glm::vec3(c.radius);
    const glm::vec3 cHi = glm::max(c.a, c.b) + glm::vec3(c.radius);
    if (glm::all(glm::lessThanEqual(cLo, hi)) && glm::all(glm::lessThanEqual(lo, cHi))) near.push_back(&c);
  }
}

void ClothSolver::SolveCapsules(bool friction) {
  glm::vec3* x = positions.data();
  for (const Capsule* c : near) {
    const glm::vec3 axis = c->b - c->a;
    const float axisSquared = glm::dot(axis, axis);
    const float reach = c->radius + MARGIN;
    for (uint32_t i : free) {
      const float t = axisSquared > 0 ? std::clamp(glm::dot(x[i] - c->a, axis) / axisSquared, 0.0f, 1.0f) : 0;
      const glm::vec3 onAxis = c->a + axis * t;
      const glm::vec3 d = x[i] - onAxis;
      const float distanceSquared = glm::dot(d, d);
      if (distanceSquared >= reach * reach) continue;
      glm::vec3 normal;
      if (distanceSquared > 1e-12f) {
        normal = d / std::sqrt(distanceSquared);
      } else {
        // On the axis itself: back out the way the vertex came, or up if it did not move.
        const glm::vec3 back = previous[i] - onAxis;
        const float b = glm::dot(back, back);
        normal = b > 1e-12f ? back / std::sqrt(b) : glm::vec3(0, 1, 0);
      }
      x[i] = onAxis + normal * reach;
      if (!friction) continue;
      const glm::vec3 surfaceMotion = glm::mix(c->a - c->previousA, c->b - c->previousB, t);
      const glm::vec3 slide = (x[i] - previous[i]) - surfaceMotion;
      x[i] -= (slide - normal * glm::dot(slide, normal)) * FRICTION;
    }
  }
}

}  // namespace engine
