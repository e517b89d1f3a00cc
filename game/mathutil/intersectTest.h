#pragma once
// Demo of the circle–rectangle test: each frame lays a rectangle over the vehicle's box collider in the
// ground (x–z) plane and logs whether the circle node overlaps it.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
}

namespace game {

class intersectTest : public engine::ComponentT<intersectTest> {
 public:
  /// Carries the engine::BoxCollider that defines the rectangle.
  engine::Ref<engine::Node> vehicle;
  /// Its x and z position and half its x scale make the circle.
  engine::Ref<engine::Node> circle;
  /// Moved onto the box's centre each frame, without rotation.
  engine::Ref<engine::Node> rectangle;

  void Update() override;
  void RemapReferences(engine::ReferenceMap& map) override;

 private:
  glm::vec3 savedCirclePosition{0, 0, 0};
  glm::quat savedCircleRotation{1, 0, 0, 0};
};

}  // namespace game
