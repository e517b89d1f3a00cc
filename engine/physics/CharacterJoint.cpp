#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include "engine/physics/internal/JointFrame.h"
#include "engine/physics/internal/JointState.h"

namespace engine {

namespace {
// Bullet's cone solver turns unstable on a cone narrower than about a degree.
constexpr float MIN_SPAN_DEGREES = 1.0f;
}  // namespace

void CharacterJoint::SetSwingAxis(const glm::vec3& value) {
  swingAxis = value;
  MarkDirty();
}

void CharacterJoint::SetTwistLimits(float lowDegrees, float highDegrees) {
  lowTwist = std::min(lowDegrees, highDegrees);
  highTwist = std::max(lowDegrees, highDegrees);
  MarkDirty();
}

void CharacterJoint::SetSwingLimits(float swing1Degrees, float swing2Degrees) {
  swing1 = swing1Degrees;
  swing2 = swing2Degrees;
  MarkDirty();
}

std::unique_ptr<JointState> CharacterJoint::Build(const JointFrame& f) const {
  // Bullet's twist range is symmetric: turn the connected frame to the middle of [low, high] so that
  // a symmetric span covers exactly that range.
  btTransform inSelf = f.FrameInSelf(ToBt(swingAxis), 0);
  btTransform inOther = f.InConnected(inSelf);
  const float middle = btRadians((lowTwist + highTwist) * 0.5f);
  btTransform twisted = inOther * btTransform(btQuaternion(btVector3(1, 0, 0), middle));
  auto state = std::make_unique<JointState>();
  std::unique_ptr<btConeTwistConstraint> c;
  if (f.connected)
    c = std::make_unique<btConeTwistConstraint>(*f.self, *f.connected, inSelf, twisted);
  else
    c = std::make_unique<btConeTwistConstraint>(*f.self, inSelf);
  const float span1 = btRadians(std::max(swing1, MIN_SPAN_DEGREES));
  const float span2 = btRadians(std::max(swing2, MIN_SPAN_DEGREES));
  const float twist = btRadians(std::max((highTwist - lowTwist) * 0.5f, MIN_SPAN_DEGREES));
  // Bullet's swing span 1 turns about the frame's z, span 2 about y.
  c->setLimit(span2, span1, twist);
  state->constraint = std::move(c);
  return state;
}

}  // namespace engine
