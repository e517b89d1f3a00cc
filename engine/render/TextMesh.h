#pragma once
// A 3D text label at its node, in the node's xy plane (readable from a default camera): UTF-8 text
// with '\n' line breaks, colour with alpha, alignment and anchor. Drawn in one call.

#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace engine {

class TextMesh : public ComponentT<TextMesh> {
 public:
  std::string text;
  /// Null uses the renderer's default display font.
  std::shared_ptr<Font> font;
  /// Together they set the size: one em is characterSize × fontSize ÷ 10 world units (fontSize 0
  /// counts as 10), so the defaults give letters one unit tall.
  float characterSize = 1.0f;
  int fontSize = 0;
  float lineSpacing = 1.0f;
  glm::vec4 color{1, 1, 1, 1};
  TextAlignment alignment = TextAlignment::Center;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  /// Among transparent things at the same distance, higher draws later.
  int sortingOrder = 0;
  /// Drawn after the 2D overlay, over the UI.
  bool drawAboveOverlay = false;
  /// Glyph size in the atlas: more pixels for text seen large.
  float rasterPixels = 64.0f;
  /// Above 0: a text whose widest line is wider than this (world units, before the node's scale) is
  /// drawn smaller to fit, so a long name stays on its plate.
  float maxWidth = 0.0f;

  /// The em height in world units (before the node's scale).
  float GetEmSize() const { return characterSize * float(fontSize > 0 ? fontSize : 10) / 10.0f; }
};

}  // namespace engine
