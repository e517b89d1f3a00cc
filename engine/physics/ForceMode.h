#pragma once
// How AddForce and AddForceAtPosition read their vector.

namespace engine {

enum class ForceMode {
  Force,           ///< mass × length / s², applied over the next step
  Acceleration,    ///< length / s², applied over the next step whatever the mass
  Impulse,         ///< mass × length / s, applied at once
  VelocityChange,  ///< length / s, applied at once whatever the mass
};

}  // namespace engine
