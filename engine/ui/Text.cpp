/*
 * Turns a string into placed text runs for a canvas's draw list. Populate drives a frame: it asks
 * CachedLines for the lines, which refills through BreakLines and GetFittedSize when an input has
 * changed, then aligns each line and adds it with its shadow and outline. GetCaretX breaks and
 * fits afresh, without the cache. Text is sanitized before it is measured or cut, so the byte
 * offsets fall on whole characters. Layout works in the element's own units; ToScreen and the
 * element's scale turn the result into pixels.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

bool IsLeft(TextAnchor a) {
  return a == TextAnchor::UpperLeft || a == TextAnchor::MiddleLeft || a == TextAnchor::LowerLeft;
}
bool IsRight(TextAnchor a) {
  return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight || a == TextAnchor::LowerRight;
}
bool IsUpper(TextAnchor a) {
  return a == TextAnchor::UpperLeft || a == TextAnchor::UpperCenter || a == TextAnchor::UpperRight;
}
bool IsLower(TextAnchor a) {
  return a == TextAnchor::LowerLeft || a == TextAnchor::LowerCenter || a == TextAnchor::LowerRight;
}

// Greedy breaking of one paragraph: words while they fit, a word wider than the line by characters.
void BreakParagraph(Font& font, std::string_view para, float size, float width,
                    std::vector<std::string>& out) {
  std::string line;
  size_t at = 0;
  // The `<=` gives an empty paragraph one pass with an empty word; after the last word `at`
  // becomes size + 1 and ends the loop.
  while (at <= para.size()) {
    size_t space = para.find(' ', at);
    if (space == std::string_view::npos) space = para.size();
    const std::string_view word = para.substr(at, space - at);
    // Each empty word between neighbouring spaces adds one space, so "a  b" keeps both. While the
    // line is empty no space is added, so a paragraph's leading spaces vanish.
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (font.Measure(candidate, size).x <= width || (line.empty() && word.empty())) {
      line = std::move(candidate);
    } else {
      if (!line.empty()) out.push_back(std::move(line));
      // A moved-from string has an unspecified value, and the cutting below relies on an empty
      // line.
      line.clear();
      // The word alone may still be too wide: cut it between characters.
      size_t offset = 0;
      while (offset < word.size()) {
        size_t next = Utf8::NextBoundary(word, offset);
        std::string grown = line + std::string(word.substr(offset, next - offset));
        // An empty line takes its character without a width test, so a width narrower than one
        // character still yields one character per line instead of empty lines. What is left of
        // the word stays in `line`, and the next word may join it.
        if (!line.empty() && font.Measure(grown, size).x > width) {
          out.push_back(std::move(line));
          line = std::string(word.substr(offset, next - offset));
        } else {
          line = std::move(grown);
        }
        offset = next;
      }
    }
    at = space + 1;
  }
  // Pushed even when empty, so a blank paragraph keeps its place in the block.
  out.push_back(std::move(line));
}

}  // namespace

std::shared_ptr<Font> Text::GetFont() const {
  if (font) return font;
  Canvas* canvas = Canvas::FindFor(GetNode());
  return canvas ? canvas->GetFont() : nullptr;
}

float Text::GetFittedSize(float width) const {
  const std::shared_ptr<Font> f = GetFont();
  // Fitting needs a minimum strictly between 0 and `fontSize`. With a positive width here, the
  // division below has a `widest` above 0.
  if (!f || minFontSize <= 0 || minFontSize >= fontSize || width <= 0) return fontSize;
  const std::string clean = Utf8::Sanitize(text);
  auto widestAt = [&](float size) {
    float widest = 0;
    for (std::string_view rest = clean; !rest.empty();) {
      const size_t feed = rest.find('\n');
      widest = std::max(widest, f->Measure(rest.substr(0, feed), size).x);
      if (feed == std::string_view::npos) break;
      rest.remove_prefix(feed + 1);
    }
    return widest;
  };
  const float widest = widestAt(fontSize);
  if (widest <= width) return fontSize;
  // Widths follow the size only roughly (hinting, kerning): step down from the estimate until it fits.
  float size = std::max(minFontSize, fontSize * width / widest);
  // For example, size 24 with a widest line of 150 in a width of 100 starts at 16, then tries
  // 15.52. Eight steps reach about 78% of the estimate at most. A line can still be too wide at
  // the minimum, and wrapping then breaks it.
  for (int i = 0; i < 8 && size > minFontSize && widestAt(size) > width; ++i)
    size = std::max(minFontSize, size * 0.97f);
  return size;
}

std::vector<std::string> Text::BreakLines(float width) const {
  std::vector<std::string> lines;
  const std::shared_ptr<Font> f = GetFont();
  const float size = GetFittedSize(width);
  const std::string clean = Utf8::Sanitize(text);
  std::string_view rest = clean;
  // The exit comes after the line is added, so empty text gives one empty line and "a\n" gives "a"
  // and an empty line.
  while (true) {
    const size_t feed = rest.find('\n');
    std::string_view para = rest.substr(0, feed);
    // Text with CR LF line ends would otherwise carry the CR into the line.
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    if (wrap && f && width > 0)
      BreakParagraph(*f, para, size, width, lines);
    else
      lines.emplace_back(para);
    if (feed == std::string_view::npos) break;
    rest.remove_prefix(feed + 1);
  }
  return lines;
}

// Compares every input that BreakLines and GetFittedSize read, so a new field that affects either
// must be added to both the test and the copies below. The returned reference holds only until the
// next refill. Keeping a shared pointer to the font stops its address from being reused by another
// font, which would look like no change.
const std::vector<std::string>& Text::CachedLines(float width) const {
  std::shared_ptr<Font> f = GetFont();
  if (!linesValid || linesText != text || linesWidth != width || linesFontSize != fontSize ||
      linesMinFontSize != minFontSize || linesWrap != wrap || linesFont != f) {
    cachedLines = BreakLines(width);
    cachedSize = GetFittedSize(width);
    linesText = text;
    linesWidth = width;
    linesFontSize = fontSize;
    linesMinFontSize = minFontSize;
    linesWrap = wrap;
    linesFont = std::move(f);
    linesValid = true;
  }
  return cachedLines;
}

float Text::LineX(float lineWidth, const LocalRect& rect) const {
  if (IsLeft(alignment)) return rect.min.x;
  if (IsRight(alignment)) return rect.max.x - lineWidth;
  return (rect.min.x + rect.max.x - lineWidth) * 0.5f;
}

float Text::GetCaretX(size_t offset, const LocalRect& rect) const {
  const std::shared_ptr<Font> f = GetFont();
  if (!f) return LineX(0, rect);
  const std::vector<std::string> lines = BreakLines(rect.GetSize().x);
  const float size = GetFittedSize(rect.GetSize().x);
  // The conditional produces a temporary string, and binding it to the reference keeps it alive to
  // the end of the method.
  const std::string& first = lines.empty() ? std::string() : lines.front();
  const size_t cut = std::min(offset, first.size());
  // The whole line decides where the text starts, and the prefix before the caret is then added to
  // that. An offset past the line's end puts the caret at its end.
  return LineX(f->Measure(first, size).x, rect) + f->Measure(std::string_view(first).substr(0, cut), size).x;
}

void Text::Populate(UiDrawList& list, const UiElement& element, Canvas&) const {
  const std::shared_ptr<Font> f = GetFont();
  if (!f || text.empty() || element.scale.y <= 0) return;
  const std::vector<std::string>& lines = CachedLines(element.rect.GetSize().x);
  // Read only after CachedLines, which sets the size together with the lines.
  const float size = cachedSize;
  const float lineHeight = f->GetLineHeight(size) * lineSpacing;
  // y points up, so `top` is the upper edge and lines go down from it. In a rect from -50 to 50,
  // two lines of 30 make a block of 60: centred, its top is at 30 and the second line starts at 0.
  const float blockHeight = lineHeight * float(lines.size());
  float top;
  if (IsUpper(alignment))
    top = element.rect.max.y;
  else if (IsLower(alignment))
    top = element.rect.min.y + blockHeight;
  else
    top = (element.rect.min.y + element.rect.max.y + blockHeight) * 0.5f;

  const float pixelSize = size * element.scale.y;
  const glm::vec4 main = color * element.tint;
  const float outline = outlineWidth * element.scale.y;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Nothing to draw, but the index still counts, so the lines below keep their distance.
    if (lines[i].empty()) continue;
    const float width = f->Measure(lines[i], size).x;
    const glm::vec2 at = element.ToScreen({LineX(width, element.rect), top - lineHeight * float(i)});
    auto add = [&](glm::vec2 offset, glm::vec4 c) {
      list.AddText(lines[i], at + offset, pixelSize, c, element.clip, f);
    };
    // The list draws back to front, so shadow, outline and text must be added in this order.
    // Shadow and outline take only the alpha of the tinted text colour: they fade with it but keep
    // their own hue.
    if (shadowColor.a > 0) add(shadowOffset * element.scale, shadowColor * glm::vec4(1, 1, 1, main.a));
    if (outline > 0 && outlineColor.a > 0) {
      // Eight copies around the text make a closed outline at any thickness a label needs.
      const glm::vec4 edge = outlineColor * glm::vec4(1, 1, 1, main.a);
      for (int k = 0; k < 8; ++k) {
        // Steps of an eighth of a full turn, 45 degrees, in radians.
        const float angle = float(k) * 0.785398f;
        add({std::cos(angle) * outline, std::sin(angle) * outline}, edge);
      }
    }
    add({0, 0}, main);
  }
}

}  // namespace engine
