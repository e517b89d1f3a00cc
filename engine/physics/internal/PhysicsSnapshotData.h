#pragma once
// What a PhysicsSnapshot holds: the parts by their registration ids, with everything Bullet and our
// step carry from one step to the next.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/internal/ClothSolver.h"
#include "engine/physics/internal/PhysicsSimulation.h"

namespace engine {

class Node;

struct SnapshotBody {
  uint64_t id = 0;
  bool kinematic = false;
  btTransform transform = btTransform::getIdentity();
  btTransform interpolationTransform = btTransform::getIdentity();
  btTransform motionTransform = btTransform::getIdentity();
  btVector3 linearVelocity{0, 0, 0};
  btVector3 angularVelocity{0, 0, 0};
  btVector3 interpolationLinearVelocity{0, 0, 0};
  btVector3 interpolationAngularVelocity{0, 0, 0};
  btVector3 totalForce{0, 0, 0};
  btVector3 totalTorque{0, 0, 0};
  int activationState = 0;
  float deactivationTime = 0;
  // The compound as it was built: which solid colliders, where, around which centre of mass.
  glm::vec3 centerOfMass{0, 0, 0};
  std::vector<uint64_t> solids;
  std::vector<btTransform> childOffsets;
  glm::vec3 writtenPosition{0, 0, 0};
  glm::quat writtenRotation{1, 0, 0, 0};
};

struct PhysicsSnapshotData {
  struct NodePose {
    Ref<Node> node;
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1, 1, 1};
  };
  struct SnapshotCollider {
    uint64_t id = 0;
    bool trigger = false;
    btTransform lastDetectPose = btTransform::getIdentity();
    bool hasDetectPose = false;
  };
  struct SnapshotCloth {
    uint64_t id = 0;
    ClothSolver solver;
    std::vector<glm::vec3> pinnedLocal;
    std::vector<ClothSolver::Capsule> listed;
    std::vector<bool> tracked;
    std::vector<glm::vec3> vertices;
    bool dirty = false;
    bool capsulesDirty = false;
  };

  uint64_t stepCount = 0;
  /// Every node a part sits on and every ancestor of one, parents before children.
  std::vector<NodePose> nodes;
  std::vector<SnapshotBody> bodies;
  std::vector<SnapshotCollider> colliders;
  std::vector<SnapshotCloth> cloths;
  std::vector<PhysicsSimulation::ActivePair> activeTriggers;
  std::vector<PhysicsSimulation::PairKey> activeContacts;
};

}  // namespace engine
