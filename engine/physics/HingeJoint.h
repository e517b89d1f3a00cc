#pragma once
// A hinge about the joint axis with an optional angle range, for knees and elbows.

#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint : public ComponentT<HingeJoint, Joint> {
 public:
  /// Angle range in degrees about the axis, measured from the pose at connection.
  void SetLimits(float minDegrees, float maxDegrees);
  /// Off: the hinge turns freely.
  void SetUseLimits(bool value);
  bool GetUseLimits() const { return useLimits; }
  /// The range in degrees, lower end first.
  float GetMinLimit() const { return minAngle; }
  float GetMaxLimit() const { return maxAngle; }

 private:
  std::unique_ptr<JointState> Build(const JointFrame& frame) const override;

  float minAngle = -80.0f;
  float maxAngle = 0.0f;
  bool useLimits = true;
};

}  // namespace engine
