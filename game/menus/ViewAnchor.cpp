/*
 * Place puts the node at its viewport point, turns it like the camera and shrinks it on narrow
 * views; without a camera it does nothing.
 */
#include "game/menus/ViewAnchor.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/render/Camera.h"
#include "game/ExecutionOrder.h"

namespace game {

int ViewAnchor::ExecutionOrder() const { return ExecutionOrders::VIEW_ANCHORS; }

void ViewAnchor::RemapReferences(engine::ReferenceMap& map) { map(camera); }

void ViewAnchor::Place() {
  const engine::Camera* view = camera ? camera->GetComponent<engine::Camera>() : nullptr;
  if (!view) return;
  engine::Node& node = GetNode();
  // Recorded once, before the first shrink: a later reading would take the shrunken scale and
  // shrink it again.
  if (!scaleRecorded) {
    ownScale = node.GetLocalScale();
    scaleRecorded = true;
  }
  node.SetPosition(view->ViewportToWorldPoint({viewport.x, viewport.y, distance}));
  node.SetRotation(camera->GetRotation());
  if (referenceWidth > 0) {
    const float width = glm::length(view->ViewportToWorldPoint({1, 0.5f, distance}) -
                                    view->ViewportToWorldPoint({0, 0.5f, distance}));
    // A width of 6 against a reference of 8 gives 0.75.
    node.SetLocalScale(ownScale * std::min(1.0f, width / referenceWidth));
  }
}

}  // namespace game
