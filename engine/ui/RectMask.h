#pragma once
// Clips the drawing and the hits of an element's descendants to the element's rect (a scroll view's
// viewport, an input field's text area).

#include "engine/core/Component.h"

namespace engine {

class RectMask : public ComponentT<RectMask> {};

}  // namespace engine
