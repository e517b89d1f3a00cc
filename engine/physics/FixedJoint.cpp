/*
 * Builds a Bullet fixed constraint whose second frame is derived from the first, which keeps the
 * pose the bodies have at that moment.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/internal/JointFrame.h"
#include "engine/physics/internal/JointState.h"

namespace engine {

std::unique_ptr<JointState> FixedJoint::Build(const JointFrame& f) const {
  btTransform inSelf = f.FrameInSelf(btVector3(0, 1, 0), 0);
  // btFixedConstraint needs two bodies, so Bullet's shared static body stands in for the world.
  btRigidBody& other = f.connected ? *f.connected : btTypedConstraint::getFixedBody();
  auto state = std::make_unique<JointState>();
  state->constraint = std::make_unique<btFixedConstraint>(*f.self, other, inSelf, f.InConnected(inSelf));
  return state;
}

}  // namespace engine
