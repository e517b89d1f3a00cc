#pragma once
// Fits the arena's perspective camera to the screen's shape: keeps a set height of the arena in view
// and backs the camera off when the bounds box, with room for the limbs of a character held at its
// edge, would not fit the width (or height) of the screen, or its top would go under the match
// screen's top bar. On top of that fit it can ease toward a close-up of one point (the replay's view
// of the hoop) and give a short, capped shake (a point's impact). The shake jolts the picture by whole
// pixels (the camera's lens shift) as far as the offset moves the court's plane: the camera stays, so
// the renderer keeps the arena it has drawn.

#include <glm/vec3.hpp>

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
  /// The close-up: how much nearer than the fit the camera stands (a fraction of its distance), and
  /// where on the screen the point sits, as a fraction of the height up from the bottom edge.
  float closeUp = 0.45f;
  float focusHeight = 0.5f;
  /// Seconds a shake takes to die away.
  float shakeSeconds = 0.3f;
  /// The largest shake offset, world units, however strong a shake is asked for: a jolt, not a quake.
  static constexpr float MAX_SHAKE = 0.25f;

  void Start() override;
  /// The fit, then the close-up and the shake.
  void LateUpdate() override;
  void RemapReferences(engine::ReferenceMap& map) override;

  /// Places the camera for a target of `aspect` (width ÷ height) now.
  void Fit(float aspect);
  /// Eases the view toward a close-up of `point`: 0 is the fit, 1 the full close-up.
  void SetFocus(const glm::vec3& point, float weight);
  float GetFocusWeight() const { return focusWeight; }
  /// Starts a shake of `strength` world units (capped at MAX_SHAKE) that dies away over shakeSeconds;
  /// a stronger one still running is kept.
  void Shake(float strength);
  /// The shake's offset now, world units at the court's plane.
  glm::vec3 GetShakeOffset() const;

 private:
  /// What is left of the running shake, 1 at its start to 0 at its end.
  float GetShakeOffsetScale() const;

  glm::vec3 focusPoint{0, 0, 0};
  float focusWeight = 0;
  float shakeStrength = 0;
  float shakeAge = 0;
};

}  // namespace game
