#pragma once
// A cloth's solver and the capsules it was handed, tracked step to step.

#include <cstdint>
#include <vector>

#include "engine/physics/internal/ClothSolver.h"

namespace engine {

class Cloth;

struct ClothState {
  Cloth* owner = nullptr;
  uint64_t id = 0;
  ClothSolver solver;
  std::vector<glm::vec3> pinnedLocal;  // pin positions in the node's scaled local space
  // One per entry of the cloth's capsule list, in list order; `tracked` says its pose is from a step.
  std::vector<ClothSolver::Capsule> listed;
  std::vector<bool> tracked;
  std::vector<ClothSolver::Capsule> touching;  // this step's live capsules
  bool dirty = true;
  bool capsulesDirty = true;
};

}  // namespace engine
