#pragma once
// The Bullet side of a Collider.

#include <cstdint>
#include <memory>

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ObjectTag.h"

namespace engine {

class Collider;

struct ColliderState {
  Collider* owner = nullptr;
  uint64_t id = 0;
  BodyState* attached = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // only for triggers and static colliders
  ObjectTag tag;
  btTransform childOffset = btTransform::getIdentity();     // in the body's frame, when a compound child
  btTransform lastDetectPose = btTransform::getIdentity();  // world pose at the previous step's detection
  glm::vec3 builtScale{1, 1, 1};
  float minExtent = 0;  // smallest half size: moves beyond half of it within a step are swept
  bool dirty = true;
  bool hasDetectPose = false;
  bool registered = true;  // false once unregistered; the state may outlive that until the step ends
};

}  // namespace engine
