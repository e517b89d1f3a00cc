#pragma once
// A small position-based cloth in world space. Edges keep their length,
// tethers keep free vertices within reach of a pin, and capsules push vertices out analytically.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class ClothSolver {
 public:
  /// A capsule as a world-space segment with a radius, and where that segment was one step ago.
  struct Capsule {
    glm::vec3 a{0};
    glm::vec3 b{0};
    glm::vec3 previousA{0};
    glm::vec3 previousB{0};
    float radius = 0;
  };

  /// Starts over from world-space vertices and triangles; `pinned` vertices only move with SetPins.
  void Build(const std::vector<glm::vec3>& worldVertices, const std::vector<uint32_t>& indices,
             const std::vector<uint32_t>& pinned, float mass, float stiffness);
  bool IsEmpty() const { return positions.empty(); }
  /// Links from each free vertex to its nearest pin that stop it from going further than it started.
  void SetTethersEnabled(bool value);
  bool GetTethersEnabled() const { return tethersEnabled; }
  /// The pinned vertices, in Build order.
  const std::vector<uint32_t>& GetPinned() const { return pinned; }
  /// Where the pins are at the end of the coming step, in Build order.
  std::vector<glm::vec3>& PinTargets() { return pinTargets; }

  /// One step: gravity, then `iterations` passes over edges, tethers and capsules. A cloth at rest
  /// (hanging still for a while, nothing near, its pins where they were) is left as it is until a
  /// capsule comes near, a pin moves or the tethers change; false when the step moved nothing.
  bool Step(float dt, const glm::vec3& gravity, float damping, int iterations,
            const std::vector<Capsule>& capsules);
  bool IsResting() const { return resting; }

  const std::vector<glm::vec3>& GetPositions() const { return positions; }

 private:
  struct Link {
    uint32_t a = 0;
    uint32_t b = 0;
    float restSquared = 0;
    float weightA = 0;  // share of the correction vertex a takes, stiffness included
    float weightB = 0;
  };
  struct Tether {
    uint32_t vertex = 0;
    uint32_t pin = 0;
    float length = 0;
  };

  void SolveLinks();
  void SolveTethers();
  void SolveCapsules(bool friction);
  void SelectNearCapsules(const std::vector<Capsule>& capsules);
  void Wake();

  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> previous;  // positions at the start of the step
  std::vector<glm::vec3> velocities;
  std::vector<float> inverseMass;  // 0 for pins
  std::vector<uint32_t> free;      // vertices that are not pinned
  std::vector<uint32_t> pinned;
  std::vector<glm::vec3> pinTargets;
  std::vector<Link> links;
  std::vector<Tether> tethers;
  std::vector<const Capsule*> near;  // this step's capsules whose bounds reach the cloth
  bool tethersEnabled = true;
  bool resting = false;
  int quietSteps = 0;  // steps running that left the cloth still with nothing near
};

}  // namespace engine
