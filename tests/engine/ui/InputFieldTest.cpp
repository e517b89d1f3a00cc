/*
 * Tests a text field by direct calls that set and cut its text, and by injected taps, keys and
 * typed text that reach it while it is being edited. The text is stored as UTF-8 but its limits
 * count UTF-16 units, so bytes, characters and units differ and the cases mix all three. A fake
 * keyboard shows whether an edit has started or stopped text input. Editing begins with a tap on
 * the field or an explicit activation, and ends with Return or a press elsewhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextInputSource.h"
#include "engine/ui/Utf8.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::InputField;
using engine::Utf8;

// Remembers only the latest request. It starts inactive, so an active flag after a tap proves that
// the field asked for input.
class FakeTextInput : public engine::TextInputSource {
 public:
  void StartTextInput() override { active = true; }
  void StopTextInput() override { active = false; }
  bool active = false;
};

// Sanitizing changes only invalid input, so an unchanged string is valid. Text that already holds
// replacement characters passes too.
bool IsValidUtf8(const std::string& s) { return Utf8::Sanitize(s) == s; }

// "é" 2 bytes, "€" 3 bytes, "😀" 4 bytes and a surrogate pair in UTF-16.
struct CutCase {
  const char* name;
  std::string text;
  // The limit in UTF-16 units, not in bytes or characters.
  size_t units;
  std::string expected;
};

// The cut keeps a prefix of whole characters. In "mixed" the first three take 3 of 4 units and the
// emoji needs 2, so it goes, and the "z" after it goes too although one unit is free.
const CutCase CUTS[] = {
    {"ascii", "PlayerOne", 8, "PlayerOn"},
    {"two-byte", "ééééééééé", 8, "éééééééé"},
    {"three-byte", "€€€€€€€€€", 8, "€€€€€€€€"},
    {"pair kept whole", "abcdef\xF0\x9F\x98\x80", 8, "abcdef\xF0\x9F\x98\x80"},
    {"pair on the boundary dropped", "abcdefg\xF0\x9F\x98\x80", 8, "abcdefg"},
    {"pairs only", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 5, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
    {"mixed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", 4, "a\xC3\xA9\xE2\x82\xAC"},
    {"short already", "Me", 8, "Me"},
    {"to nothing", "\xF0\x9F\x98\x80", 1, ""},
};

class InputFieldTest : public uitest::UiFixture {
 protected:
  // The field covers y -25 to 25 around the centre, so the tests tap (0, 0) to enter it and (0,
  // 250) to leave it.
  InputFieldTest() {
    events->SetTextInput(&keyboard);
    fieldNode = Box("NameInput", nullptr, {240, 50});
    fieldNode->AddComponent<engine::Image>();
    field = fieldNode->AddComponent<InputField>();
    Frame();
  }
  FakeTextInput keyboard;
  engine::Node* fieldNode = nullptr;
  InputField* field = nullptr;
};

TEST_F(InputFieldTest, CuttingKeepsWholeCharacters) {
  for (const CutCase& c : CUTS) {
    SCOPED_TRACE(c.name);
    field->SetText(c.text);
    field->TruncateToUtf16Units(c.units);
    EXPECT_EQ(field->GetText(), c.expected);
    EXPECT_TRUE(IsValidUtf8(field->GetText()));
    // The length may fall below the limit: when a pair does not fit, its free unit stays unused.
    EXPECT_LE(field->GetTextLengthUtf16(), c.units);
  }
}

TEST_F(InputFieldTest, Utf16LengthCountsSurrogatePairsTwice) {
  field->SetText("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // The first three characters count 1 each and the emoji 2, which makes 5 units from 10 bytes.
  EXPECT_EQ(field->GetTextLengthUtf16(), 5u);
}

TEST_F(InputFieldTest, TypingBackspaceAndPasteAsTheFramesTypedText) {
  field->characterLimit = 8;
  Tap({0, 0});
  ASSERT_TRUE(field->IsEditing());
  EXPECT_TRUE(keyboard.active);
  EXPECT_EQ(events->GetSelected(), fieldNode);

  world.GetInput().InjectText("J\xC3\xBCrgen");  // Jürgen
  Frame();
  EXPECT_EQ(field->GetText(), "J\xC3\xBCrgen");

  // Backspace removes a whole character, also a multi-byte one.
  for (int i = 0; i < 5; ++i) {
    world.GetInput().InjectKeyPress(engine::Key::Backspace);
    Frame(2);
  }
  EXPECT_EQ(field->GetText(), "J");

  // A paste with a line feed, an invalid byte and a character beyond the limit.
  world.GetInput().InjectText(
      "ab\ncd\xFF"
      "ef\xF0\x9F\x98\x80");
  Frame();
  // "J" and "ab" make 3 units, the line feed is dropped, "cd" makes 5, the bad byte becomes one
  // replacement character for 6, and "ef" reaches 8, so the emoji has no room. The literal is
  // split because "ef" would otherwise be read as more hex digits of the escape.
  EXPECT_EQ(field->GetText(),
            "Jabcd\xEF\xBF\xBD"
            "ef");
  EXPECT_TRUE(IsValidUtf8(field->GetText()));
  EXPECT_EQ(field->GetTextLengthUtf16(), 8u);

  // A press elsewhere ends the edit and stops the keyboard.
  std::string ended;
  // Subscribed before the tap that ends the edit, or the event would be missed.
  field->EditEnded().Subscribe([&](const std::string& t) { ended = t; });
  Tap({0, 250});
  EXPECT_FALSE(field->IsEditing());
  EXPECT_FALSE(keyboard.active);
  EXPECT_EQ(ended, field->GetText());
  world.GetInput().InjectText("zz");
  Frame();
  EXPECT_EQ(field->GetText(), ended) << "text typed after the edit goes nowhere";
}

TEST_F(InputFieldTest, ActivatedTheWholeTextIsSelectedAndTheFirstKeyReplacesIt) {
  struct Case {
    const char* name;
    std::string typed;
    bool backspace;
    // Taps the already active field before typing, which drops the selection and puts the caret at
    // the end.
    bool pressFirst;
    std::string result;
  };
  const Case cases[] = {
      {"typing replaces", "Ada", false, false, "Ada"},
      {"backspace clears", "", true, false, ""},
      {"a press keeps it and types at the end", "!", false, true, "Zoe!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field->SetText("Zoe");
    // Activation from code selects the whole text, unlike the later tap, so what is typed next
    // replaces "Zoe".
    field->ActivateInputField();
    EXPECT_TRUE(field->IsEditing());
    EXPECT_TRUE(field->IsAllSelected());
    EXPECT_EQ(events->GetSelected(), fieldNode);
    if (c.pressFirst) Tap({0, 0});
    if (!c.typed.empty()) world.GetInput().InjectText(c.typed);
    if (c.backspace) world.GetInput().InjectKeyPress(engine::Key::Backspace);
    Frame(2);
    EXPECT_EQ(field->GetText(), c.result);
    EXPECT_FALSE(field->IsAllSelected());
    // Leaves the field so that the next row activates it afresh.
    Tap({0, 250});
  }
}

TEST_F(InputFieldTest, ReturnEndsTheEditAndSubmitsTheText) {
  std::vector<std::string> submitted;
  auto connection = field->Submitted().Connect([&](const std::string& t) { submitted.push_back(t); });
  Tap({0, 0});
  world.GetInput().InjectText("Max");
  Frame();
  world.GetInput().InjectKeyPress(engine::Key::Return);
  Frame(2);
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ(submitted, std::vector<std::string>{"Max"});
  // A press elsewhere ends an edit without submitting it.
  Tap({0, 0});
  // The field still holds "Max" here, so an unchanged count shows that leaving it does not submit
  // the text again.
  Tap({0, 250});
  EXPECT_EQ(submitted.size(), 1u);
}

// Each byte that cannot be decoded gives its own replacement character: two for the truncated
// sequence, three for the encoded surrogate. Merging them into one per sequence would change the
// length of the result.
TEST(Utf8Test, InvalidInputBecomesReplacementCharacters) {
  const struct {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"lone continuation", "a\x80z", "a\xEF\xBF\xBDz"},
      {"truncated sequence", "a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"encoded surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"valid four-byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8::Sanitize(c.in), c.out) << c.name;
  }
}

}  // namespace
