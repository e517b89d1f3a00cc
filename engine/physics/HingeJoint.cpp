/*
 * Turns the hinge settings into a Bullet hinge constraint, built against either a second body or
 * the world. Changed limits take effect by marking the joint dirty.
 */
#include "engine/physics/HingeJoint.h"

#include <algorithm>

#include "engine/physics/internal/JointFrame.h"
#include "engine/physics/internal/JointState.h"

namespace engine {

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
  // Sorted because Bullet reads a low limit above the high one as a free hinge: (0, -80) is stored
  // as -80 to 0.
  minAngle = std::min(minDegrees, maxDegrees);
  maxAngle = std::max(minDegrees, maxDegrees);
  MarkDirty();
}

void HingeJoint::SetUseLimits(bool value) {
  useLimits = value;
  MarkDirty();
}

std::unique_ptr<JointState> HingeJoint::Build(const JointFrame& f) const {
  // Bullet hinges turn about the frame's z axis.
  btTransform inSelf = f.FrameInSelf(btVector3(0, 1, 0), 2);
  std::unique_ptr<btHingeConstraint> c;
  if (f.connected)
    c = std::make_unique<btHingeConstraint>(*f.self, *f.connected, inSelf, f.InConnected(inSelf));
  else
    c = std::make_unique<btHingeConstraint>(*f.self, inSelf);
  // Bullet takes radians, and a hinge that never gets setLimit turns freely.
  if (useLimits) c->setLimit(btRadians(minAngle), btRadians(maxAngle));
  auto state = std::make_unique<JointState>();
  state->constraint = std::move(c);
  return state;
}

}  // namespace engine
