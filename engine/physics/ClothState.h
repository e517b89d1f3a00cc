#pragma once
// Private to engine/physics: a cloth's soft body and the capsule stand-ins it collides with.

#include <BulletSoftBody/btSoftBody.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ObjectTag.h"

namespace engine {

class Cloth;
class CapsuleCollider;

struct ClothProxy {
  Ref<CapsuleCollider> capsule;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
  glm::vec3 builtScale{1, 1, 1};
};

struct ClothState {
  Cloth* owner = nullptr;
  uint64_t id = 0;
  std::unique_ptr<btSoftBody> softBody;
  std::vector<std::unique_ptr<ClothProxy>> proxies;
  std::vector<int> pinnedNodes;
  std::vector<btVector3> pinnedLocal;  // pin positions in the node's scaled local space
  int meshLinkCount = 0;               // links after these are tethers
  ObjectTag tag;
  ObjectTag proxyTag;
  bool dirty = true;
  bool proxiesDirty = true;
};

}  // namespace engine
