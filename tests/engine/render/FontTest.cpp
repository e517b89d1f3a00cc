/*
 * Exercises font lookup, text measuring and glyph layout without opening a window. Lookups return
 * a font or an empty result with an error text, and the font then measures a string or fills a
 * caller's list with placed glyphs. Expected sizes come mostly from comparing one measurement with
 * another, so the tests depend little on the exact shapes in the font.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace {

using engine::Font;

TEST(FontTest, DefaultDisplayFontIsFoundAndMeasuresHeadless) {
  std::string error;
  auto font = Font::FindDefault(error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->GetFamily(), "League Spartan");
  glm::vec2 one = font->Measure("RIM", 10);
  glm::vec2 two = font->Measure("RIM RIM", 10);
  EXPECT_GT(one.x, 10.0f);
  // The second text holds the first one twice plus a space, so it must be strictly wider than
  // double.
  EXPECT_GT(two.x, one.x * 2);
  // Twice the size, twice the width; a line break doubles the height, not the width.
  EXPECT_NEAR(font->Measure("RIM", 20).x, one.x * 2, one.x * 0.05f);
  glm::vec2 lines = font->Measure("RIM\nRIM", 10);
  EXPECT_NEAR(lines.x, one.x, 1e-3f);
  EXPECT_NEAR(lines.y, one.y * 2, 1e-3f);
  EXPECT_EQ(font->Measure("", 10).x, 0.0f);
}

TEST(FontTest, MissingFontFallsBackWithALogLine) {
  // The capture has to exist before the lookup, because the log line is written during the call.
  engine::LogCapture log;
  std::string error;
  auto font = Font::Find("No Such Family Anywhere", "Bold", error);
  // An unknown family still yields a usable font; the substitution shows up in the log and not as
  // a failed lookup.
  ASSERT_TRUE(font) << error;
  EXPECT_TRUE(log.Contains("Font No Such Family Anywhere Bold not found, using "));
  EXPECT_TRUE(log.Contains(Font::FALLBACK_FAMILY));
  EXPECT_GT(font->Measure("Hello", 12).x, 0.0f);
}

TEST(FontTest, CharactersTheDisplayFontLacksComeFromFallbacksAndJoinersTakeNoRoom) {
  std::string error;
  auto font = Font::FindDefault(error);
  ASSERT_TRUE(font) << error;
  std::vector<engine::PlacedGlyph> glyphs;
  // A basketball, then Cyrillic: neither is in the display font.
  for (const char* text : {"\xF0\x9F\x8F\x80", "\xD0\x96"}) {
    SCOPED_TRACE(text);
    font->Layout(text, 20, engine::TextAlignment::Left, 1, 20, glyphs);
    // Each text is several bytes but a single character, four bytes for the first and two for the
    // second, so counting bytes instead of characters would fail here.
    ASSERT_EQ(glyphs.size(), 1u) << "a picture, not nothing";
    EXPECT_GT(glyphs[0].max.x - glyphs[0].min.x, 5.0f);
  }
  // A variation selector and a zero-width joiner only shape the emoji around them.
  EXPECT_FLOAT_EQ(font->Measure("a\xEF\xB8\x8F\xE2\x80\x8D"
                                "a",
                                20)
                      .x,
                  font->Measure("aa", 20).x);
}

TEST(FontTest, UnreadableFileIsAClearError) {
  std::string error;
  // A direct load by path has no fallback, unlike a lookup by family: it returns nothing, and the
  // error names the path.
  EXPECT_FALSE(Font::Load("/nonexistent/font.ttf", error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

TEST(FontTest, LayoutAlignsLinesAndPlacesGlyphsInTheBlock) {
  std::string error;
  auto font = Font::FindDefault(error);
  ASSERT_TRUE(font) << error;
  std::vector<engine::PlacedGlyph> glyphs;
  struct Case {
    engine::TextAlignment alignment;
    float shortLineStart;  // fraction of the width left of the short line
  };
  for (Case c : {Case{engine::TextAlignment::Left, 0}, Case{engine::TextAlignment::Center, 0.5f},
                 Case{engine::TextAlignment::Right, 1}}) {
    // The same list is passed for each alignment, and the count below holds only if the layout
    // replaces its old contents instead of appending.
    glm::vec2 extent = font->Layout("WWWW\nI", 32, c.alignment, 1, 32, glyphs);
    ASSERT_EQ(glyphs.size(), 5u);
    glm::vec2 shortLine = font->Measure("I", 32);
    float expectedStart = (extent.x - shortLine.x) * c.shortLineStart;
    // The tolerance leaves room for the gap between a glyph's picture and the point where its
    // advance starts.
    EXPECT_NEAR(glyphs[4].min.x, expectedStart, 6.0f);
    for (const auto& g : glyphs) {
      EXPECT_GE(g.min.x, -2.0f);
      EXPECT_LE(g.max.x, extent.x + 2.0f);
      // The block hangs down from y = 0: its top is at 0 and its bottom at -extent.y.
      EXPECT_LE(g.max.y, 0.5f);
      EXPECT_GE(g.min.y, -extent.y - 0.5f);
    }
  }
  // Malformed UTF-8 lays out as replacement glyphs instead of failing.
  font->Layout(
      "A\xff\xfe"
      "B",
      32, engine::TextAlignment::Left, 1, 32, glyphs);
  // A and B must survive; how many replacement glyphs stand between them is left open.
  EXPECT_GE(glyphs.size(), 2u);
}

TEST(FontTest, AnchorOffsetPutsTheAnchorOnTheOrigin) {
  glm::vec2 e(10, 4);
  EXPECT_EQ(Font::AnchorOffset(engine::TextAnchor::UpperLeft, e), glm::vec2(0, 0));
  // For a block of 10 by 4 that extends right and down from the origin, the centre is at (5, -2),
  // so the offset that brings it to the origin is (-5, 2).
  EXPECT_EQ(Font::AnchorOffset(engine::TextAnchor::MiddleCenter, e), glm::vec2(-5, 2));
  EXPECT_EQ(Font::AnchorOffset(engine::TextAnchor::LowerRight, e), glm::vec2(-10, 4));
}

}  // namespace
