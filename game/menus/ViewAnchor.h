#pragma once
// Holds a 3D element of a screen at a fixed place of the camera's view: a point of the viewport at a
// distance in front of the camera, turned like the camera. On views narrower than the reference it
// shrinks with the view's width, so a layout made for one screen shape keeps its share of the width
// on every other.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ViewAnchor : public engine::ComponentT<ViewAnchor> {
 public:
  /// The node carrying the camera whose view this follows.
  engine::Ref<engine::Node> camera;
  /// x, y from 0 to 1 from the view's bottom-left.
  glm::vec2 viewport{0.5f, 0.5f};
  /// World units in front of the camera, along its forward.
  float distance = 8.0f;
  /// View width at `distance` for which the node has its own scale; 0 keeps the scale always.
  float referenceWidth = 0.0f;

  /// After the camera has fitted itself to the screen.
  int ExecutionOrder() const override;
  /// Placed at once, so a node shown mid-frame is never drawn where it was built.
  void OnEnable() override { Place(); }
  void Start() override { Place(); }
  void LateUpdate() override { Place(); }
  void RemapReferences(engine::ReferenceMap& map) override;

  /// Moves the node to its place in the view now.
  void Place();

 private:
  glm::vec3 ownScale{1, 1, 1};
  bool scaleRecorded = false;
};

}  // namespace game
