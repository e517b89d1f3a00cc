#pragma once
// Holds two bodies in their relative pose at connection.

#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public ComponentT<FixedJoint, Joint> {
 private:
  std::unique_ptr<JointState> Build(const JointFrame& frame) const override;
};

}  // namespace engine
