#pragma once
// Fits the arena's perspective camera to the screen's shape: keeps a set height of the arena in view
// and backs the camera off when the bounds box would not fit the width (or height) of the screen.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ArenaCamera : public engine::ComponentT<ArenaCamera> {
 public:
  /// The box that must stay in view (the arena's "Bounds"): a unit cube scaled and placed by its node.
  engine::Ref<engine::Node> bounds;
  /// World units of height in view at the plane z = 0 when the bounds fit.
  float viewHeight = 14.5f;
  /// Height the view is centred on, and the lowest and highest y of the bounds box that must show.
  float centerY = 6.5f;
  float boundsBottom = 0.0f;
  float boundsTop = 12.0f;
  /// Fraction of the half view kept free around the box.
  float margin = 0.02f;

  void Start() override;
  void LateUpdate() override;
  void RemapReferences(engine::ReferenceMap& map) override;

  /// Places the camera for a target of `aspect` (width ÷ height) now.
  void Fit(float aspect);
};

}  // namespace game
