#pragma once
// A joint's Bullet constraint and the bodies it ties.

#include <memory>

#include "engine/physics/internal/BulletMath.h"

namespace engine {

struct BodyState;

struct JointState {
  std::unique_ptr<btTypedConstraint> constraint;
  BodyState* self = nullptr;
  BodyState* connected = nullptr;  // null: tied to the world
};

}  // namespace engine
