#pragma once
// A text label: UTF-8 text in a font size of interface units, coloured, aligned in its rect, wrapped
// at the rect's width and at line feeds, with an outline or a drop shadow to read over the arena.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Font;

class Text : public ComponentT<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  /// Em height in interface units.
  float fontSize = 24;
  /// Null: the canvas's display font.
  std::shared_ptr<Font> font;
  /// Which point of the rect the block of lines sits at; lines align to the same side.
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// Break lines that are wider than the rect (at spaces, or inside a word that alone is too wide).
  bool wrap = true;
  /// Above 0: a line wider than the rect is first drawn smaller, down to this size, before it wraps;
  /// for a label a long name must not push out of its frame.
  float minFontSize = 0;
  float lineSpacing = 1.0f;
  /// Outline thickness in units (0: none), drawn behind the text in every direction.
  float outlineWidth = 0;
  glm::vec4 outlineColor{0.05f, 0.06f, 0.12f, 1.0f};
  /// A drop shadow (alpha 0: none).
  glm::vec2 shadowOffset{1.5f, -2.0f};
  glm::vec4 shadowColor{0, 0, 0, 0};

  /// The font used: `font`, or the canvas's display font; null only when the system has no font.
  std::shared_ptr<Font> GetFont() const;
  /// The size the text is drawn at in a rect `width` units wide: `fontSize`, or smaller (not below
  /// `minFontSize`) so that its widest line fits.
  float GetFittedSize(float width) const;
  /// The lines shown in a rect `width` units wide (never splitting a character).
  std::vector<std::string> BreakLines(float width) const;
  /// x, in the element's own units, of the caret before byte `offset` of the first line in `rect`.
  float GetCaretX(size_t offset, const LocalRect& rect) const;

  void Populate(UiDrawList& list, const UiElement& element, Canvas& canvas) const override;

 private:
  float LineX(float lineWidth, const LocalRect& rect) const;
  /// BreakLines, with GetFittedSize in `cachedSize`, kept until the text, the width, a size or the
  /// font changes: a label that stays the same is not broken or fitted again every frame.
  const std::vector<std::string>& CachedLines(float width) const;

  mutable std::vector<std::string> cachedLines;
  mutable std::string linesText;
  mutable std::shared_ptr<Font> linesFont;
  mutable float linesWidth = -1;
  mutable float linesFontSize = -1;
  mutable float linesMinFontSize = -1;
  /// GetFittedSize for the kept lines.
  mutable float cachedSize = 0;
  mutable bool linesWrap = false;
  mutable bool linesValid = false;
};

}  // namespace engine
