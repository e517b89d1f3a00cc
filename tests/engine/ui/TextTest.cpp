/*
 * Checks how a label breaks its text into lines, shrinks it to fit and turns it into draw
 * commands. Lines are measured with the label's own font and compared with the width in interface
 * units, while drawn sizes are in pixels and so include the canvas scale. The labels share one
 * canvas, so the tables of cases hide each label before the next row builds its own.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/Utf8.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Text;

class TextTest : public uitest::UiFixture {
 protected:
  Text* MakeLabel(const std::string& text, float width) {
    engine::Node* n = Box("Label", nullptr, {width, 200});
    auto* label = n->AddComponent<Text>();
    label->text = text;
    label->fontSize = 20;
    return label;
  }
};

TEST_F(TextTest, LinesWrapInsideTheRectAndKeepWholeCharacters) {
  const struct {
    const char* name;
    std::string text;
    float width;
    // A lower bound, because the exact number of lines depends on the font that was found.
    size_t minLines;
  } cases[] = {
      {"words", "Tap to play and dunk on your rival", 120, 3},
      {"line feeds", "ONE\nTWO\r\nTHREE", 300, 3},
      {"one long word",
       "Gro\xC3\x9F"
       "artigkeit\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC",
       60, 2},
      {"invalid bytes", "bad\xFF\xFE bytes", 300, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Text* label = MakeLabel(c.text, c.width);
    ASSERT_NE(label->GetFont(), nullptr) << "a font is found headless";
    const std::vector<std::string> lines = label->BreakLines(c.width);
    EXPECT_GE(lines.size(), c.minLines);
    for (const std::string& line : lines) {
      // A break inside a multi-byte character would leave invalid bytes at a line's end, which
      // sanitizing would change.
      EXPECT_EQ(engine::Utf8::Sanitize(line), line);
      EXPECT_EQ(line.find('\n'), std::string::npos);
      // A single character may be wider than the rect; anything longer must fit.
      if (engine::Utf8::Utf16Length(line) > 1) {
        // The small allowance absorbs rounding in the summed widths.
        EXPECT_LE(label->GetFont()->Measure(line, 20).x, c.width + 1e-3f);
      }
    }
    label->GetNode().SetActive(false);
  }
}

// A label with a smallest size shrinks a line that is too wide before it wraps, and never below that size.
TEST_F(TextTest, ALongLineShrinksToFitDownToItsSmallestSize) {
  const struct {
    const char* name;
    std::string text;
    float width;
    // Zero turns shrinking off, so such a label keeps its font size and wraps.
    float minFontSize;
    bool shrinks;
    // False only means that the number of lines is not checked.
    bool oneLine;
  } cases[] = {
      {"fits already", "Kip", 200, 10, false, true},
      {"long name", "WWWWWWWW\xF0\x9F\x8F\x80", 104, 9, true, true},
      {"widest of two lines", "OK\nWWWWWWWWWW", 104, 9, true, false},
      {"too long even at the smallest size wraps", "WWWWWWWWWWWWWWWWWWWW", 60, 15, true, false},
      {"no smallest size wraps at once", "WWWWWWWWWW", 104, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Text* label = MakeLabel(c.text, c.width);
    label->minFontSize = c.minFontSize;
    // One size serves the whole label, so in the two-line case the wide second line also shrinks
    // the short "OK".
    const float size = label->GetFittedSize(c.width);
    if (c.shrinks) {
      EXPECT_LT(size, label->fontSize);
      EXPECT_GE(size, c.minFontSize);
    } else {
      EXPECT_EQ(size, label->fontSize);
    }
    const std::vector<std::string> lines = label->BreakLines(c.width);
    if (c.oneLine) {
      EXPECT_EQ(lines.size(), 1u);
    }
    for (const std::string& line : lines) {
      if (engine::Utf8::Utf16Length(line) > 1) {
        // Measured at the fitted size, since a shrunk line could be too wide at the full font
        // size.
        EXPECT_LE(label->GetFont()->Measure(line, size).x, c.width + 1e-3f);
      }
    }
    Frame();
    for (const auto& command : canvas->GetDrawList().GetCommands()) {
      // std::get throws for any command but a text run, so this relies on the current label being
      // the only thing drawn.
      EXPECT_FLOAT_EQ(std::get<engine::UiTextRun>(command).pixelSize, size * canvas->GetScaleFactor())
          << "drawn at the fitted size";
    }
    // Without this, the runs of this label would stay in the draw list and fail the next row's
    // size check.
    label->GetNode().SetActive(false);
  }
}

TEST_F(TextTest, OutlineDrawsBehindTheTextAndHiddenTextDrawsNothing) {
  Text* label = MakeLabel("SCORE", 300);
  label->outlineWidth = 2;
  Frame();
  const auto& commands = canvas->GetDrawList().GetCommands();
  // "SCORE" fits on one line at this width. A second line would add its own copies and change the
  // count.
  ASSERT_EQ(commands.size(), 9u);  // eight outline copies, then the text
  const auto& last = std::get<engine::UiTextRun>(commands.back());
  EXPECT_EQ(last.color, label->color);
  // Later commands draw over earlier ones, so the outline's colour has to come first and the
  // text's last.
  EXPECT_NE(std::get<engine::UiTextRun>(commands.front()).color, label->color);
  label->color.a = 0.5f;
  Frame();
  // The list is fetched again because the frame has rebuilt it, and references to its old commands
  // must not be used after that.
  EXPECT_FLOAT_EQ(std::get<engine::UiTextRun>(canvas->GetDrawList().GetCommands().front()).color.a, 0.5f)
      << "a fading label fades its outline too";
  label->GetNode().SetActive(false);
  Frame();
  EXPECT_TRUE(canvas->GetDrawList().GetCommands().empty());
}

}  // namespace
