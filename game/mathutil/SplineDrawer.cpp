/*
 * Samples the spline through the node's children at even parameter steps and records neighbouring
 * samples as line pieces.
 */
#include "game/mathutil/SplineDrawer.h"

#include "engine/core/Node.h"
#include "game/mathutil/SplineHelper.h"

namespace game {

void SplineDrawer::OnDrawGizmos() {
  lines.clear();
  if (GetNode().Find("p1")) DrawPath(SplineHelper::GetSplinePoints(GetNode()));
}

void SplineDrawer::DrawPath(const std::vector<glm::vec3>& vectorsArray) {
  if (resolution <= 0) return;
  const glm::vec4 blue(0, 0, 1, 1);
  const float step = 1.0f / static_cast<float>(resolution);
  for (int i = 0; i < resolution; ++i) {
    const float t = static_cast<float>(i) * step;
    // At resolution 100, piece 0 runs from t = 0 to 0.01.
    lines.push_back(
        {SplineHelper::Interp(vectorsArray, t), SplineHelper::Interp(vectorsArray, step + t), blue});
  }
}

}  // namespace game
