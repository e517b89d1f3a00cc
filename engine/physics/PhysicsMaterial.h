#pragma once
// Surface response of a collider.

namespace engine {

struct PhysicsMaterial {
  float friction = 0.6f;    ///< Coulomb friction coefficient, 0 = ice
  float bounciness = 0.0f;  ///< restitution, 0 = no bounce, 1 = elastic
};

}  // namespace engine
