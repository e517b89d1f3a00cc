#pragma once
// The Bullet side of a Rigidbody.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ObjectTag.h"

namespace engine {

class Rigidbody;

struct BodyState {
  Rigidbody* owner = nullptr;
  uint64_t id = 0;  // registration order: every ordering in the step uses it, never an address
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderState*> solids;  // compound child i is solids[i]
  ObjectTag tag;
  glm::vec3 centerOfMass{0, 0, 0};  // in the node's rotated frame, world units
  glm::vec3 writtenPosition{0, 0, 0};
  glm::quat writtenRotation{1, 0, 0, 0};
  btVector3 stepVelocity{0, 0, 0};  // velocity the contacts of this step met
  btVector3 stepAngularVelocity{0, 0, 0};
  int depth = 0;
  bool shapeDirty = true;
  bool inWorld = false;
};

}  // namespace engine
