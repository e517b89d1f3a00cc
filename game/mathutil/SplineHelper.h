#pragma once
// Uniform Catmull–Rom paths through a row of 3D points.
//
// A control-point array holds the real points with one phantom point before and after them that only
// shapes the ends: the curve runs from element 1 (t = 0) to element length − 2 (t = 1). The curve needs
// at least four elements; shorter arrays give a fixed point (see Interp).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class Node;
}

namespace game {

class SplineHelper {
 public:
  SplineHelper() = delete;

  /// The point at `t`, clamped to [0, 2]; above 1 the last section is extrapolated. With fewer than
  /// four elements: the first real point (element 1, or element 0 of a one-element array; the origin
  /// for an empty array).
  static glm::vec3 Interp(const std::vector<glm::vec3>& pts, float t);
  /// The world positions of `parentTransform`'s children "p1" … "pN" (N = its child count), with end
  /// points. Missing names are left out.
  static std::vector<glm::vec3> GetSplinePoints(const engine::Node& parentTransform);
  /// A copy with a phantom end point mirrored before the first and after the last point. A single point
  /// gets itself as both phantoms; an empty input stays empty.
  static std::vector<glm::vec3> AddSplineEndPoints(const std::vector<glm::vec3>& inputVectors);
  /// As AddSplineEndPoints; when the path closes on itself the phantoms wrap around the loop instead.
  static std::vector<glm::vec3> PathControlPointGenerator(const std::vector<glm::vec3>& path);
  /// A copy in reverse order.
  static std::vector<glm::vec3> ReverseSplinePoints(const std::vector<glm::vec3>& pts);
  /// Looking along the path at `t`, world up as up.
  static glm::quat GetRotationAtPoint(const std::vector<glm::vec3>& pts, float t);
  /// The length of the curve from t = 0 to 1, summed over 10 000 pieces.
  static float GetPathLength(const std::vector<glm::vec3>& pts);
  /// The curve re-sampled as `numPoints` + 1 real points at (about) equal distances, with end points.
  /// The first and last real points are the input's. `numPoints` below 1 counts as 1.
  static std::vector<glm::vec3> ParameterizeCPs(const std::vector<glm::vec3>& pts, int numPoints);
};

}  // namespace game
