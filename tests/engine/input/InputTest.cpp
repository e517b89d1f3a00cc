// The frame's input: every press of a frame is kept, and each source (the keyboard, each game
// controller's slot) holds its own keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/input/Input.h"

namespace engine {
namespace {

using Press = Input::KeyPress;
constexpr int KEYBOARD = Input::KEYBOARD;

TEST(Input, EveryPressOfAFrameIsKeptInOrderForThatFrameOnly) {
  Input input;
  // Injected events show up in the frame that the next BeginFrame opens, so both taps belong to
  // the same frame.
  input.InjectTap({10, 20});
  input.InjectTap({300, 900});
  input.BeginFrame();
  EXPECT_EQ(input.GetPointerPresses(), (std::vector<glm::vec2>{{10, 20}, {300, 900}}));
  // The primary pointer is where the last press went, as it always was.
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_EQ(input.GetPointerPosition(), glm::vec2(300, 900));
  // Nothing new is injected, so this frame starts with an empty press list. The release that
  // belongs to the tap is reported here, one frame after the press.
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerPresses().empty());
  EXPECT_TRUE(input.GetPointerUp());
}

struct SourceCase {
  const char* name;
  /// Key downs of the first frame, then of the second, each with its source.
  std::vector<Press> first;
  std::vector<Press> second;
  /// What went down in the second frame.
  std::vector<Press> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SourceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class InputSources : public ::testing::TestWithParam<SourceCase> {};

// No key up is injected between the two frames, so keys from the first are still held in the
// second. A repeated down counts as a press only if its own source was not already holding the
// key.
TEST_P(InputSources, EachSourceHoldsItsOwnKeys) {
  const SourceCase& c = GetParam();
  Input input;
  for (const Press& p : c.first) input.InjectKeyDown(p.key, p.source);
  input.BeginFrame();
  for (const Press& p : c.second) input.InjectKeyDown(p.key, p.source);
  input.BeginFrame();
  // Compares the order too: expected has to list the presses as they were injected.
  EXPECT_EQ(input.GetKeyPresses(), c.expected);
  for (const Press& p : c.expected) {
    EXPECT_TRUE(input.GetKeyDown(p.key));
    EXPECT_TRUE(input.GetKeyDown(p.key, p.source));
  }
  // Also checks the sources that must stay silent. With Left held on slot 0 and then sent from
  // slots 0 and 1, only source 1 may report a down. The case using Right expects false for all
  // three and relies on the list comparison above.
  for (int source : {KEYBOARD, 0, 1}) {
    const bool expected =
        std::find(c.expected.begin(), c.expected.end(), Press{Key::Left, source}) != c.expected.end();
    EXPECT_EQ(input.GetKeyDown(Key::Left, source), expected) << "source " << source;
  }
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, InputSources,
                         ::testing::Values(SourceCase{"KeyboardAndControllerInOneFrame",
                                                      {},
                                                      {{Key::Left, KEYBOARD}, {Key::Left, 1}},
                                                      {{Key::Left, KEYBOARD}, {Key::Left, 1}}},
                                           SourceCase{"HeldOnOneControllerPressedOnTheOther",
                                                      {{Key::Left, 0}},
                                                      {{Key::Left, 0}, {Key::Left, 1}},
                                                      {{Key::Left, 1}}},
                                           SourceCase{"HeldOnTheKeyboardPressedOnAController",
                                                      {{Key::Left, KEYBOARD}},
                                                      {{Key::Left, 0}},
                                                      {{Key::Left, 0}}},
                                           SourceCase{
                                               "HeldIsNoNewPress", {{Key::Right, 1}}, {{Key::Right, 1}}, {}}),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

TEST(Input, ReleasingOnOneSourceLeavesTheOthersHeld) {
  Input input;
  input.InjectKeyDown(Key::Right, 0);
  input.InjectKeyDown(Key::Right, 1);
  input.BeginFrame();
  input.InjectKeyUp(Key::Right, 0);
  input.BeginFrame();
  // Asked without a source, the key counts as held while at least one source holds it; slot 1
  // still does.
  EXPECT_TRUE(input.GetKey(Key::Right));
  input.InjectKeyDown(Key::Right, 0);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::Right, 0));
  // Slot 1 never let go, so the fresh press on slot 0 must not look like a new one there.
  EXPECT_FALSE(input.GetKeyDown(Key::Right, 1));
  input.InjectKeyUp(Key::Right, 0);
  input.InjectKeyUp(Key::Right, 1);
  input.BeginFrame();
  EXPECT_FALSE(input.GetKey(Key::Right));
}

}  // namespace
}  // namespace engine
