// The name and settings screens on the real main scene: names typed and pasted with any characters
// are stored within the limit without splitting a character, OK on an empty field stores "Me", back
// stores nothing; the sound switch silences music and effects at once, the vibration switch governs
// the score's buzz, the replay and reduce-motion switches store only their own settings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/audio/AudioManager.h"
#include "game/match/GameplayManager.h"
#include "game/menus/NameScreen.h"
#include "game/progression/GameStateManager.h"
#include "tests/game/menus/MenuGame.h"

namespace game::testing {
namespace {

using enum MenuType;

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Four bytes in UTF-8 but two units towards the name limit, so four of them fill the eight units
// exactly.
const std::string BALL = "\xF0\x9F\x8F\x80";  // U+1F3C0, two UTF-16 units

// A stored name for the field to open with. It differs from the fallback "Me", so the tests can
// tell a kept name from a defaulted one.
void Named(engine::MemoryStore& s) {
  MenuGame::Returning(s);
  s.SetString("playerName", "Zoe");
}

// One entry in the field and the name that must be stored afterwards. Empty typed text means that
// nothing is typed, which keeps the old name unless the field is cleared first.
struct NameCase {
  const char* name;
  std::string typed;
  bool clearFirst;  // Backspace on the selected name before typing
  bool withReturn;  // confirm with Return instead of the OK button
  std::string stored;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class NameEntry : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameEntry, StoresWholeCharactersWithinTheLimit) {
  const NameCase& c = GetParam();
  MenuGame g(Named);
  ASSERT_TRUE(g.Tap(MainMenuScreen, "NameButton"));
  // The screen opens with the stored name selected, so a single Backspace empties the whole field.
  if (c.clearFirst) g.PressKey(engine::Key::Backspace);
  if (!c.typed.empty()) {
    g.game.GetEngine().GetInput().InjectText(c.typed);
    // Injected text is only taken up as frames run, so the field must have it before the name is
    // confirmed.
    g.game.RunFrames(2);
  }
  if (c.withReturn)
    g.PressKey(engine::Key::Return);
  else
    ASSERT_TRUE(g.Tap(NameScreen, "OKButton"));
  // The question mark stands in for a missing key. No case expects it, so a name that was never
  // stored shows up as a mismatch.
  const std::string stored = g.game.store.GetString("playerName").value_or("?");
  EXPECT_EQ(stored, c.stored);
  // Sanitizing changes broken sequences, so text that comes back unchanged was valid already.
  EXPECT_EQ(engine::Utf8::Sanitize(stored), stored) << "valid UTF-8";
  // The limit counts UTF-16 units, not bytes: four balls are 16 bytes but 8 units, and still fit.
  EXPECT_LE(engine::Utf8::Utf16Length(stored), NameScreen::MAX_NAME_UNITS);
  EXPECT_EQ(g.Stack(), std::vector<MenuType>{MainMenuScreen});
  // The running game has to know the new name as well, not only the store.
  EXPECT_EQ(GameStateManager::instance->GetPlayerName(), c.stored);
}

// Seven letters and a ball make 7 + 2 = 9 units, one too many, so the ball goes entirely instead
// of leaving half a pair. The literal with the broken byte is split because a hex escape would
// otherwise swallow the following b as another digit.
INSTANTIATE_TEST_SUITE_P(
    Names, NameEntry,
    ::testing::Values(NameCase{"TypingReplacesTheSelectedName", "Zo\xC3\xAB " + BALL, false, true,
                               "Zo\xC3\xAB " + BALL},
                      NameCase{"CutAtEightLetters", "PlayerOne", false, false, "PlayerOn"},
                      NameCase{"EmojiThatDoesNotFitIsDroppedWhole", "abcdefg" + BALL, false, true, "abcdefg"},
                      NameCase{"TenThousandEmojiPasted", Repeat(BALL, 10000), false, false, Repeat(BALL, 4)},
                      NameCase{"TenThousandLettersPasted", Repeat("x", 10000), false, true, "xxxxxxxx"},
                      NameCase{"LineBreaksAndTabsDropped", "a\nb\tc", false, true, "abc"},
                      NameCase{"BrokenBytesBecomeReplacementCharacters",
                               "a\xFF"
                               "b",
                               false, true,
                               "a\xEF\xBF\xBD"
                               "b"},
                      NameCase{"EmptyFieldStoresMe", "", true, false, "Me"},
                      NameCase{"ASingleSpaceIsAName", " ", false, false, " "},
                      NameCase{"UntouchedKeepsTheName", "", false, false, "Zoe"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NameScreen, BackStoresNothingAndTheNextOpeningShowsTheStoredName) {
  MenuGame g(Named);
  ASSERT_TRUE(g.Tap(MainMenuScreen, "NameButton"));
  // Typed but never confirmed, so the field and the store now disagree.
  g.game.GetEngine().GetInput().InjectText("Bob");
  g.game.RunFrames(2);
  g.PressKey(engine::Key::Escape);
  EXPECT_EQ(g.game.store.GetString("playerName"), "Zoe");
  EXPECT_EQ(g.Stack(), std::vector<MenuType>{MainMenuScreen});
  ASSERT_TRUE(g.Tap(MainMenuScreen, "NameButton"));
  // The field must be filled again on each opening, or the abandoned "Bob" would still be there.
  // The class needs its namespace spelled out because the enumerator of the same name hides it
  // here.
  EXPECT_EQ(g.ScreenAs<game::NameScreen>(NameScreen)->nameInput->GetText(), "Zoe");
}

TEST(NameScreen, TheMainMenuShowsTheNewNameAfterOk) {
  MenuGame g(Named);
  ASSERT_TRUE(g.Tap(MainMenuScreen, "NameButton"));
  g.game.GetEngine().GetInput().InjectText("Ada");
  g.game.RunFrames(2);
  g.PressKey(engine::Key::Return);
  // The menu was already open beneath the popup, so its label has to be refreshed when the popup
  // closes.
  const engine::Node* label = g.Screen(MainMenuScreen)->GetNode().Find("NameButton/Face/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "Ada");
}

// Every sound source of the game: the music's and each effect's.
std::vector<const engine::AudioSource*> Sources() {
  std::vector<const engine::AudioSource*> sources;
  // Gathered anew on each call, starting from the audio manager's node.
  for (const auto* s : AudioManager::instance->GetNode().GetComponentsInChildren<engine::AudioSource>(true))
    sources.push_back(s);
  return sources;
}

TEST(SettingsScreen, TheSoundSwitchSilencesMusicAndEffectsAtOnceAndBringsThemBack) {
  MenuGame g(MenuGame::Returning);
  ASSERT_TRUE(g.Tap(MainMenuScreen, "SettingsButton"));
  // A loop over no sources would pass without checking anything.
  ASSERT_FALSE(Sources().empty());
  ASSERT_TRUE(g.Tap(SettingsScreen, "SoundButton"));
  for (const auto* source : Sources()) EXPECT_FALSE(source->IsEnabled());
  EXPECT_EQ(g.game.store.GetInt("soundsEnabled"), 0);
  // One switch writes two keys, so sound effects and music cannot drift apart through this button.
  EXPECT_EQ(g.game.store.GetInt("musicEnabled"), 0);
  const engine::Node* panel = g.Screen(SettingsScreen)->GetNode().Find("Panel");
  // The switch is drawn by two nodes that take turns. Both are checked, since showing both or
  // neither would be wrong too.
  EXPECT_TRUE(panel->Find("SoundButton/SoundSwitch/Inactive")->IsActiveSelf());
  EXPECT_FALSE(panel->Find("SoundButton/SoundSwitch/Active")->IsActiveSelf());

  // The same button has to undo everything, and the panel found earlier serves again because the
  // screen stayed open.
  ASSERT_TRUE(g.Tap(SettingsScreen, "SoundButton"));
  for (const auto* source : Sources()) EXPECT_TRUE(source->IsEnabled());
  EXPECT_EQ(g.game.store.GetInt("soundsEnabled"), 1);
  EXPECT_EQ(g.game.store.GetInt("musicEnabled"), 1);
  EXPECT_TRUE(panel->Find("SoundButton/SoundSwitch/Active")->IsActiveSelf());
}

TEST(SettingsScreen, TheVibrationSwitchGovernsTheScoresBuzzAndNothingElse) {
  MenuGame g(MenuGame::Returning);
  ASSERT_TRUE(g.Tap(MainMenuScreen, "SettingsButton"));
  ASSERT_TRUE(g.Tap(SettingsScreen, "VibrationButton"));
  EXPECT_EQ(g.game.store.GetInt("vibrationsEnabled"), 0);
  // The sound setting must keep its value when the neighbouring switch is tapped.
  EXPECT_EQ(g.game.store.GetInt("soundsEnabled"), 1);
  g.PressKey(engine::Key::Escape);
  // Drops whatever was logged so far, so a buzz found later can only come from the steps that
  // follow.
  g.game.log.Clear();
  // Reports a score directly, without playing a match for it.
  GameplayManager::instance->Scored(true);
  EXPECT_FALSE(g.game.log.Contains("Vibrate"));

  ASSERT_TRUE(g.Tap(MainMenuScreen, "SettingsButton"));
  ASSERT_TRUE(g.Tap(SettingsScreen, "VibrationButton"));
  EXPECT_EQ(g.game.store.GetInt("vibrationsEnabled"), 1);
  // The log has not been cleared since the score, which left no buzz in it, so this one comes from
  // turning the switch on.
  EXPECT_TRUE(g.game.log.Contains("Vibrate")) << "switching it on lets the player feel it";
}

// Describes one switch by its button, its store key and the getter that reads it, so both switches
// share one test. Their defaults are opposite, which makes the test cover turning on first as well
// as turning off first.
struct SwitchCase {
  const char* button;
  const char* onNode;  // under the button: what shows while the setting is on
  const char* key;
  bool (GameStateManager::*setting)() const;
  bool byDefault;
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.button; }

class MotionSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(MotionSwitch, FlipsAndStoresItsOwnSettingOnly) {
  const SwitchCase& c = GetParam();
  MenuGame g(MenuGame::Returning);
  // The other switch's key, which must stay unwritten through this one's flip.
  const std::string other = std::string(c.key) == "replaysEnabled" ? "reduceMotion" : "replaysEnabled";
  EXPECT_FALSE(g.game.store.HasKey(c.key)) << "the default is not written";
  // The getter is called through a member pointer, and the inner parentheses are needed because
  // the call would otherwise bind first.
  EXPECT_EQ((GameStateManager::instance->*c.setting)(), c.byDefault);
  ASSERT_TRUE(g.Tap(MainMenuScreen, "SettingsButton"));
  const engine::Node* row = g.Screen(SettingsScreen)->GetNode().Find(std::string("Panel/") + c.button);
  ASSERT_NE(row, nullptr);
  // Looked up once and read again after each tap, since a flip only shows or hides the node.
  const engine::Node* on = row->Find(c.onNode);
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(on->IsActiveSelf(), c.byDefault);

  ASSERT_TRUE(g.Tap(SettingsScreen, c.button));
  // The first tap leaves the default: replays go from on to 0, reduced motion from off to 1.
  EXPECT_EQ(g.game.store.GetInt(c.key), c.byDefault ? 0 : 1);
  EXPECT_EQ((GameStateManager::instance->*c.setting)(), !c.byDefault);
  EXPECT_EQ(on->IsActiveSelf(), !c.byDefault);
  EXPECT_FALSE(g.game.store.HasKey(other));
  // These two keys already hold 1 without being touched, unlike the motion settings, whose
  // defaults are not written.
  EXPECT_EQ(g.game.store.GetInt("soundsEnabled"), 1);
  EXPECT_EQ(g.game.store.GetInt("vibrationsEnabled"), 1);

  ASSERT_TRUE(g.Tap(SettingsScreen, c.button));
  // Returning to the default stores it explicitly, so the key stays in the store instead of being
  // removed.
  EXPECT_EQ(g.game.store.GetInt(c.key), c.byDefault ? 1 : 0);
  EXPECT_EQ(on->IsActiveSelf(), c.byDefault);
}

// The button names double as test names, so they must stay unique and free of anything but letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Settings, MotionSwitch,
    ::testing::Values(SwitchCase{"ReplaysButton", "ReplaysSwitch/Active", "replaysEnabled",
                                 &GameStateManager::GetReplaysEnabled, true},
                      SwitchCase{"ReduceMotionButton", "ReduceMotionSwitch/Active", "reduceMotion",
                                 &GameStateManager::GetReduceMotion, false}),
    [](const auto& info) { return std::string(info.param.button); });

TEST(SettingsScreen, TheLinksOpenOnlyTheConfiguredPages) {
  MenuGame g(MenuGame::Returning);
  ASSERT_TRUE(g.Tap(MainMenuScreen, "SettingsButton"));
  ASSERT_TRUE(g.Tap(SettingsScreen, "TOSButton"));
  ASSERT_TRUE(g.Tap(SettingsScreen, "PrivacyPolicyButton"));
  // Both pages are looked for after both taps, which works because the log keeps the earlier
  // entry.
  EXPECT_TRUE(g.game.log.Contains(std::string("OpenUrl: ") + RR_TERMS_URL));
  EXPECT_TRUE(g.game.log.Contains(std::string("OpenUrl: ") + RR_PRIVACY_POLICY_URL));
  // Following a link must neither close the settings nor put another screen on top.
  EXPECT_EQ(g.Stack(), (std::vector<MenuType>{MainMenuScreen, SettingsScreen}));
}

}  // namespace
}  // namespace game::testing
