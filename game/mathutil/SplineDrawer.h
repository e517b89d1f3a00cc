#pragma once
// Authoring aid: shows the spline through its node's children "p1" … "pN" as a line.
//
// The desktop build has no editor to draw helpers into, so the drawer records the line pieces it would
// draw; a debug overlay or a test reads them with GetLines().

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class SplineDrawer : public engine::ComponentT<SplineDrawer> {
 public:
  /// One recorded line piece.
  struct Line {
    glm::vec3 from;
    glm::vec3 to;
    glm::vec4 color;
  };

  /// The number of line pieces per path; 0 or less draws nothing.
  int resolution = 100;

  /// Redraws the helpers: clears the recorded lines, then draws this node's path if it has a "p1".
  void OnDrawGizmos();
  /// Adds `resolution` blue pieces along the control-point array `vectorsArray`.
  void DrawPath(const std::vector<glm::vec3>& vectorsArray);
  /// The pieces drawn since the last OnDrawGizmos.
  const std::vector<Line>& GetLines() const { return lines; }

 private:
  std::vector<Line> lines;
};

}  // namespace game
