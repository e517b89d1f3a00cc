#pragma once
// Fits the arena's perspective camera to the screen's shape: keeps a set height of the arena in view
// and backs the camera off when the bounds box, with room for the limbs of a character held at its
// edge, would not fit the width (or height) of the screen, or its top would go under the match
// screen's top bar.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ArenaCamera : public engine::ComponentT<ArenaCamera> {
 public:
  /// The box that must stay in view (the arena's "Bounds"): a unit cube scaled and placed by its node.
  engine::Ref<engine::Node> bounds;
  /// World units of height in view at the plane z = 0 when the bounds fit.
  float viewHeight = 15.0f;
  /// Height the view is centred on (a little above the middle of the bounds, for the top bar; the
  /// floor in front of the characters still shows), and the lowest and highest y of the bounds box
  /// that must show.
  float centerY = 6.5f;
  float boundsBottom = 0.0f;
  float boundsTop = 12.0f;
  /// World units kept in view beside and above the box: the box holds only the pelvis, and a body
  /// pinned at its edge still reaches this far out.
  float bodyMargin = 0.8f;
  /// Fraction of the half view kept free around that.
  float margin = 0.02f;
  /// Fraction of the screen's height at its top that the match screen's bar of icons, names and timer
  /// covers: the box's top stays below it.
  float topInset = 0.17f;

  void Start() override;
  void LateUpdate() override;
  void RemapReferences(engine::ReferenceMap& map) override;

  /// Places the camera for a target of `aspect` (width ÷ height) now.
  void Fit(float aspect);
};

}  // namespace game
