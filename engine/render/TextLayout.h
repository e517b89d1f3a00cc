#pragma once
// Text alignment and anchoring shared by 3D text and the UI.

namespace engine {

/// How lines line up with each other inside a block of text.
enum class TextAlignment { Left, Center, Right };

/// Which point of the text block sits at the node's position.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

}  // namespace engine
