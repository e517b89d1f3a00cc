#pragma once
// The base of the components that draw an element: a colour and whether the element takes pointer hits.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class UiDrawList;
struct UiElement;

class Graphic : public Component {
 public:
  /// Straight RGBA, 0..1.
  glm::vec4 color{1, 1, 1, 1};
  /// True: a press on the element stops here (a panel shields the buttons behind it).
  bool raycastTarget = true;

  /// Appends this frame's drawing of the element, already laid out as `element`.
  virtual void Populate(UiDrawList& list, const UiElement& element, Canvas& canvas) const = 0;
};

}  // namespace engine
