#pragma once
// A ball joint with a swing cone and a twist range, for ragdoll shoulders, hips, spine and neck.

#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint : public ComponentT<CharacterJoint, Joint> {
 public:
  /// Second axis of the joint frame, local; swing1 turns about it, swing2 about axis × swingAxis.
  const glm::vec3& GetSwingAxis() const { return swingAxis; }
  void SetSwingAxis(const glm::vec3& value);
  /// Limits in degrees; twist turns about the main axis.
  void SetTwistLimits(float lowDegrees, float highDegrees);
  void SetSwingLimits(float swing1Degrees, float swing2Degrees);
  /// The limits in degrees, as set (the twist range sorted).
  float GetLowTwistLimit() const { return lowTwist; }
  float GetHighTwistLimit() const { return highTwist; }
  float GetSwing1Limit() const { return swing1; }
  float GetSwing2Limit() const { return swing2; }

 private:
  std::unique_ptr<JointState> Build(const JointFrame& frame) const override;

  glm::vec3 swingAxis{0, 1, 0};
  float lowTwist = -20.0f;
  float highTwist = 70.0f;
  float swing1 = 40.0f;
  float swing2 = 40.0f;
};

}  // namespace engine
