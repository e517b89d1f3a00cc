// The match tools of the command line on the real main scene: the trace is the same byte for byte
// for the same seed and inputs, a recorded run (taps, keys and typed text) replays exactly, and replay
// files are read strictly.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputRecord.h"
#include "app/MatchSession.h"
#include "app/MatchTrace.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/Scenes.h"
#include "game/match/AIController.h"
#include "game/match/GameplayManager.h"
#include "game/menus/BaseMenu.h"
#include "game/menus/MenuController.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestFiles.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

// Each test's own folder.
struct TempDir : testfiles::TestFolder {
  TempDir() : TestFolder("rimrivals-match") {}
};

using testfiles::ReadFile;

// Plays `seconds` of a started match (a friendly one with `twoPlayers`) with the tools, then runs
// `after` and one more frame; returns the trace.
std::string Play(MatchToolsOptions options, const fs::path& trace, double seconds,
                 const std::function<void()>& after = {}) {
  // This overrides whatever the caller set. With `twoPlayers` the tools must not start a
  // tournament match, which the friendly test below checks through `tournamentStatus` 0.
  options.startMatch = !options.twoPlayers;
  options.trace = trace;
  MatchSession session(options);
  std::string error;
  EXPECT_TRUE(session.Open(error)) << error;
  game::testing::HeadlessGameOptions gameOptions;
  gameOptions.seed = options.seed;
  // The scene is held back until `Load()`, because `Install` has to hand the session the main
  // scene and its builder first. Loading at once would leave the session out of the start of the
  // run.
  gameOptions.loadNow = false;
  game::testing::HeadlessGame game(gameOptions);
  session.Install(game.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
  game.Load();
  game.RunSeconds(seconds);
  if (after) {
    // `after` acts between two frames, so whatever it sets off for the next update needs the extra
    // frame to reach the trace.
    after();
    game.RunFrames(1);
  }
  // The flush has to come before `ReadFile`, or lines still held back by the session could be
  // absent from the returned text.
  EXPECT_TRUE(session.Flush(error)) << error;
  return ReadFile(trace);
}

// Counts lines, not occurrences: a line holding `part` twice adds one. The match is on literal
// text, so a pattern spanning several fields also fixes their order and the lack of spaces between
// them.
int CountLines(const std::string& text, const std::string& part) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// Compares whole files as strings, so a single differing digit fails. The counts after that show
// that the equal traces are not merely empty.
TEST(MatchTrace, TheSameSeedGivesTheSameTraceAndAnotherSeedAnother) {
  TempDir dir;
  MatchToolsOptions options;
  options.autoplay = true;
  options.seed = 11;
  const std::string first = Play(options, dir.path / "a.jsonl", 20);
  const std::string second = Play(options, dir.path / "b.jsonl", 20);
  EXPECT_EQ(first, second);
  EXPECT_EQ(CountLines(first, "\"event\":\"reset\""), 1);
  EXPECT_EQ(CountLines(first, "\"event\":\"countdown\""), 1);
  EXPECT_EQ(CountLines(first, "\"event\":\"start\""), 1);
  EXPECT_GT(CountLines(first, "\"who\":\"player\""), 5);
  EXPECT_GT(CountLines(first, "\"who\":\"ai\""), 5);
  EXPECT_EQ(CountLines(first, "friendly"), 0);
  // Ten samples a second of game time.
  EXPECT_NEAR(CountLines(first, "\"event\":\"sample\""), 200, 2);
  // Without this run, a trace that ignored the seed would pass the comparison above.
  options.seed = 12;
  EXPECT_NE(Play(options, dir.path / "c.jsonl", 20), first);
}

// The recording gets its taps from autoplay and the second run gets them from the file. Both last
// 25 seconds, since a longer run would add samples and break the equality.
TEST(MatchTrace, ARecordedRunReplaysToTheSameTrace) {
  TempDir dir;
  MatchToolsOptions recording;
  recording.autoplay = true;
  recording.seed = 5;
  recording.record = dir.path / "inputs.txt";
  const std::string recorded = Play(recording, dir.path / "recorded.jsonl", 25);
  const std::string inputs = ReadFile(dir.path / "inputs.txt");
  // Makes sure there was something to replay: two runs without inputs would match on the seed
  // alone.
  EXPECT_GT(CountLines(inputs, " tap "), 5);

  // Autoplay is not requested here, so the bot does not add its own taps to those of the file. The
  // seed is given again to match the recording's.
  MatchToolsOptions replaying;
  replaying.seed = 5;
  replaying.replay = dir.path / "inputs.txt";
  EXPECT_EQ(Play(replaying, dir.path / "replayed.jsonl", 25), recorded);
}

TEST(MatchTrace, AFriendlyMatchOfTwoBotsReplaysToTheSameTrace) {
  TempDir dir;
  MatchToolsOptions recording;
  recording.autoplay = true;
  recording.autoplayBoth = true;
  recording.twoPlayers = true;
  recording.seed = 9;
  recording.record = dir.path / "inputs.txt";
  const std::string recorded = Play(recording, dir.path / "recorded.jsonl", 30);
  // This pattern ends with the closing brace, so `friendly` must be the last field of the line.
  EXPECT_GE(CountLines(recorded, "\"event\":\"reset\",\"round\":1,\"friendly\":true}"), 1);
  // The number of finishes in 30 seconds is left open. It has to be at least one, because
  // otherwise the next comparison would hold as 0 equal to 0.
  const int finishes = CountLines(recorded, "\"event\":\"finish\"");
  EXPECT_GE(finishes, 1);
  EXPECT_EQ(CountLines(recorded, "\"tournamentStatus\":0,\"friendly\":true}"), finishes)
      << "every finish is a friendly match's, and the tournament was not started";
  // Both bots' taps are kept, also those of one frame.
  const std::string inputs = ReadFile(dir.path / "inputs.txt");
  EXPECT_GT(CountLines(inputs, " tap "), 20);

  // The mode and the seed are repeated by hand and must be those of the recording. Neither
  // autoplay flag is set, so both sides are played from the recorded taps.
  MatchToolsOptions replaying;
  replaying.twoPlayers = true;
  replaying.seed = 9;
  replaying.replay = dir.path / "inputs.txt";
  EXPECT_EQ(Play(replaying, dir.path / "replayed.jsonl", 30), recorded);
}

// Plays the screens of a first run with the tools: agrees to the consent question, opens the name
// screen, types a name with an emoji and confirms (when `typeItIn`; a replay brings the inputs instead).
struct ScreensRun {
  // The full text of the trace file, read after the flush.
  std::string trace;
  // Taken from the game's store at the end of the run, and empty when no name was saved.
  std::string playerName;
};

// A recording and its replay go through the same waits, 4.5 + 0.5 + 0.5 + 0.5 + 1 = 7 seconds,
// whether or not the helper injects anything. Moving a wait inside one of the `if`s would shift
// the frames of one run against the other. Unlike `Play`, this leaves `startMatch` as the caller
// has it.
ScreensRun PlayScreens(MatchToolsOptions options, const fs::path& trace, bool typeItIn) {
  options.trace = trace;
  MatchSession session(options);
  std::string error;
  EXPECT_TRUE(session.Open(error)) << error;
  game::testing::HeadlessGameOptions gameOptions;
  gameOptions.seed = options.seed;
  gameOptions.loadNow = false;
  game::testing::HeadlessGame game(gameOptions);
  session.Install(game.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
  game.Load();
  // Looks the button up at the moment of the call, so its screen has to be in `menusList` by then.
  // When nothing matches, no tap is sent and nothing fails here; the tests notice it later by the
  // missing trace lines or name.
  auto tap = [&](game::MenuType type, const std::string& name) {
    for (game::BaseMenu* menu : game::MenuController::instance->menusList) {
      if (menu->Type() != type) continue;
      for (const auto& spot : game::MenuController::GetButtonSpots(*menu)) {
        // Spots count y from the top and the engine's input from the bottom, on a screen 960 high:
        // a spot at y 180 is tapped at 780.
        if (spot.name == name) game.GetEngine().GetInput().InjectTap({spot.pixel.x, 960 - spot.pixel.y});
      }
    }
  };
  game.RunSeconds(4.5);
  if (typeItIn) tap(game::MenuType::PersonalizedAdScreen, "AgreeButton");
  game.RunSeconds(0.5);
  if (typeItIn) tap(game::MenuType::MainMenuScreen, "NameButton");
  game.RunSeconds(0.5);
  // Nine bytes for five characters: the accented letter takes two bytes in UTF-8 and the emoji
  // four. Code that cut the text by bytes would damage it.
  if (typeItIn) game.GetEngine().GetInput().InjectText("Zo\xC3\xAB \xF0\x9F\x8F\x80");
  game.RunSeconds(0.5);
  // Return is sent half a second after the text, so that the name has been taken in before it is
  // confirmed.
  if (typeItIn) game.GetEngine().GetInput().InjectKeyPress(engine::Key::Return);
  game.RunSeconds(1);
  EXPECT_TRUE(session.Flush(error)) << error;
  return {ReadFile(trace), game.store.GetString("playerName").value_or("")};
}

TEST(MatchTrace, ARecordedRunOfTheScreensWithTypedTextReplaysExactly) {
  TempDir dir;
  MatchToolsOptions recording;
  recording.seed = 4;
  recording.record = dir.path / "inputs.txt";
  const ScreensRun recorded = PlayScreens(recording, dir.path / "recorded.jsonl", true);
  EXPECT_EQ(recorded.playerName, "Zo\xC3\xAB \xF0\x9F\x8F\x80");
  const std::string inputs = ReadFile(dir.path / "inputs.txt");
  // The whole text is one entry, with its non-ASCII characters written as they are and not as
  // escapes.
  EXPECT_EQ(CountLines(inputs, " text \"Zo\xC3\xAB \xF0\x9F\x8F\x80\""), 1) << inputs;
  EXPECT_EQ(CountLines(inputs, " key Return"), 1) << inputs;
  EXPECT_EQ(CountLines(recorded.trace,
                       "\"event\":\"button\",\"screen\":\"MainMenuScreen\",\"name\":\"NameButton\""),
            1);
  EXPECT_EQ(CountLines(recorded.trace, "\"event\":\"menu\",\"type\":\"NameScreen\",\"args\":\"\""), 1);

  MatchToolsOptions replaying;
  replaying.seed = 4;
  replaying.replay = dir.path / "inputs.txt";
  // With `false` the helper sends no input of its own, so the taps, the text and Return have to
  // come from the file.
  const ScreensRun replayed = PlayScreens(replaying, dir.path / "replayed.jsonl", false);
  EXPECT_EQ(replayed.trace, recorded.trace);
  // The name comes from the store and not from the trace, so this checks that the replayed text
  // itself arrived.
  EXPECT_EQ(replayed.playerName, recorded.playerName);
}

TEST(MatchTrace, PointsAndTheFinishCarryScoresTimeAndTheTournament) {
  TempDir dir;
  MatchToolsOptions options;
  options.seed = 3;
  // The four points fall between two frames, so the clock does not move: the score goes 1-0, 1-1,
  // 2-1, 3-1 and `timeLeft` stays 58.017 from the second point to the finish.
  const std::string trace = Play(options, dir.path / "t.jsonl", 5, [] {
    auto* match = game::GameplayManager::instance;
    match->Scored(true);
    match->Scored(false);
    match->Scored(true);
    match->Scored(true);
  });
  EXPECT_EQ(CountLines(trace, "\"event\":\"point\""), 4);
  // The pattern stops after `timeLeft`, so fields that follow it are free to change. The finish
  // pattern below ends with the brace and allows nothing after `tournamentStatus`.
  EXPECT_EQ(CountLines(trace, "\"who\":\"ai\",\"player\":1,\"ai\":1,\"timeLeft\":58.017"), 1) << trace;
  EXPECT_EQ(CountLines(trace,
                       "\"event\":\"finish\",\"result\":\"Won\",\"player\":3,\"ai\":1,\"timeLeft\":58.017,"
                       "\"tournamentStatus\":2}"),
            1)
      << trace;
}

// The value of `"key":` in a JSON line, up to the next field.
std::string Field(const std::string& line, const std::string& key) {
  // Both quotes and the colon belong to the search, so `player` does not find `playerAt`, and
  // `frame` does not find `matchFrame`.
  const std::string start = "\"" + key + "\":";
  const size_t at = line.find(start);
  // A missing key gives the same empty string as an empty value, so callers that compare two
  // fields first check that one is not empty.
  if (at == std::string::npos) return "";
  size_t end = at + start.size();
  // Commas inside square brackets belong to the value. In `"playerAt":[1.000,2.000],"aiAt":` the
  // first comma is passed at depth 1, the bracket brings the depth back to 0, and the next comma
  // ends the value `[1.000,2.000]`. Braces and quotes are not tracked, so this suits numbers,
  // plain words and flat arrays; a word keeps its quotes.
  for (int depth = 0; end < line.size(); ++end) {
    if (line[end] == '[') ++depth;
    if (line[end] == ']') --depth;
    if (depth == 0 && (line[end] == ',' || line[end] == '}')) break;
  }
  return line.substr(at + start.size(), end - at - start.size());
}

TEST(MatchTrace, TheReplaysLinesAreMarkedAndItsPointIsTheMatchsDecidingPoint) {
  TempDir dir;
  MatchToolsOptions options;
  options.autoplay = true;
  options.seed = 7;
  // Seconds enough for the intro, a whole match and the end screen.
  const std::string trace = Play(options, dir.path / "t.jsonl", 72);
  std::vector<std::string> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto finish = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("\"event\":\"finish\"") != l.npos;
  });
  // Has to stop the test here: without a finish the loop below would run to the end and take some
  // other point as the deciding one.
  ASSERT_NE(finish, lines.end()) << "the match ended";
  std::string deciding;
  for (auto it = lines.begin(); it != finish; ++it) {
    // Each match overwrites the last, which leaves the final unmarked point before the finish. The
    // closing quote in `"replay"` keeps event names such as `replay-start` from counting as the
    // mark.
    if (it->find("\"event\":\"point\"") != it->npos && it->find("\"replay\"") == it->npos) deciding = *it;
  }
  ASSERT_FALSE(deciding.empty()) << "the autoplayed match has points";
  std::string again;
  int replayStarts = 0;
  int replayEnds = 0;
  int marked = 0;
  for (const std::string& line : lines) {
    // The mark is expected as the last field of the line, just before the brace.
    const bool isMarked = line.find(",\"replay\":true}") != line.npos;
    marked += isMarked ? 1 : 0;
    replayStarts += line.find("\"event\":\"replay-start\"") != line.npos ? 1 : 0;
    replayEnds += line.find("\"event\":\"replay-end\"") != line.npos ? 1 : 0;
    if (isMarked && line.find("\"event\":\"point\"") != line.npos) again = line;
  }
  EXPECT_EQ(replayStarts, 1);
  EXPECT_EQ(replayEnds, 1);
  EXPECT_GT(marked, 10) << "its samples and jumps are marked too";
  ASSERT_FALSE(again.empty()) << trace;
  // The replayed point has a `frame` of its own, later in the run, and names the original one in
  // `matchFrame`.
  EXPECT_EQ(Field(again, "matchFrame"), Field(deciding, "frame"));
  for (const char* key : {"who", "player", "ai", "timeLeft", "step", "playerAt", "aiAt"}) {
    // If a key were renamed in the trace, both lookups would give an empty string and the
    // comparison would pass without checking anything.
    EXPECT_FALSE(Field(deciding, key).empty()) << key;
    EXPECT_EQ(Field(again, key), Field(deciding, key)) << key;
  }
}

TEST(MatchTrace, ABadReplayFileIsRefusedWithItsLine) {
  TempDir dir;
  std::ofstream(dir.path / "bad.txt") << InputRecord::HEADER << "\n12 tap 10 20\n13 jump\n";
  MatchToolsOptions options;
  options.replay = dir.path / "bad.txt";
  MatchSession session(options);
  std::string error;
  EXPECT_FALSE(session.Open(error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  MatchToolsOptions missing;
  missing.replay = dir.path / "absent.txt";
  MatchSession none(missing);
  EXPECT_FALSE(none.Open(error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

struct ParseCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  const char* body;
  bool ok;
  // A piece of the expected message; not looked at when `ok` is true.
  const char* error;
};

class RecordParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RecordParsing, AcceptsOnlyWellFormedLines) {
  const ParseCase& c = GetParam();
  std::istringstream in(c.body);
  std::string error;
  const auto record = InputRecord::Parse(in, error);
  EXPECT_EQ(record.has_value(), c.ok) << error;
  if (!c.ok) {
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RecordParsing,
    ::testing::Values(
        ParseCase{"Good", "# rimrivals input record 1\n3 tap 1.5 2\n3 key A\n9 key Escape\n", true, ""},
        ParseCase{"EmptyBody", "# rimrivals input record 1\n", true, ""},
        ParseCase{"VersionTwo", "# rimrivals input record 2\n3 tap 1.5 2\n", true, ""},
        ParseCase{"UnknownVersion", "# rimrivals input record 3\n3 tap 1.5 2\n", false, "line 1"},
        ParseCase{"EmptyFile", "", false, "line 1"}, ParseCase{"NoHeader", "3 tap 1 2\n", false, "line 1"},
        ParseCase{"FrameZero", "# rimrivals input record 1\n0 key A\n", false, "line 2"},
        ParseCase{"FrameNotANumber", "# rimrivals input record 1\n3x key A\n", false, "line 2"},
        ParseCase{"FramesBackwards", "# rimrivals input record 1\n5 key A\n4 key D\n", false, "line 3"},
        ParseCase{"UnknownKey", "# rimrivals input record 1\n5 key Q\n", false, "unknown key"},
        ParseCase{"TapMissingY", "# rimrivals input record 1\n5 tap 3\n", false, "line 2"},
        ParseCase{"TapExtraWord", "# rimrivals input record 1\n5 tap 3 4 5\n", false, "line 2"},
        ParseCase{"TapNotFinite", "# rimrivals input record 1\n5 tap nan 4\n", false, "line 2"},
        ParseCase{"TapFarAway", "# rimrivals input record 1\n5 tap 1e30 4\n", false, "out of range"},
        ParseCase{"ShellInjection", "# rimrivals input record 1\n5 key A; rm -rf /\n", false, "line 2"},
        ParseCase{"CarriageReturn", "# rimrivals input record 1\r\n5 key A\n", false, "line 1"},
        ParseCase{"ScreenKeys", "# rimrivals input record 1\n5 key Return\n6 key Backspace\n", true, ""},
        ParseCase{"ControllerKeys",
                  "# rimrivals input record 1\n5 key Left controller 0\n5 key Right controller 15\n", true,
                  ""},
        ParseCase{"ControllerSlotTooHigh", "# rimrivals input record 1\n5 key Left controller 16\n", false,
                  "slot from 0 to 15"},
        ParseCase{"ControllerSlotNegative", "# rimrivals input record 1\n5 key Left controller -1\n", false,
                  "slot from 0 to 15"},
        ParseCase{"ControllerSlotMissing", "# rimrivals input record 1\n5 key Left controller\n", false,
                  "line 2"},
        ParseCase{"ControllerMisspelt", "# rimrivals input record 1\n5 key Left pad 1\n", false, "line 2"},
        ParseCase{"Text", "# rimrivals input record 1\n5 text \"Zo\xC3\xAB \xF0\x9F\x8F\x80\"\n", true, ""},
        ParseCase{"TextEscapes",
                  "# rimrivals input record 1\n5 text \"a\\\"b\\\\c\\u00e9\\ud83c\\udfc0\\n\"\n", true, ""},
        ParseCase{"TextUnquoted", "# rimrivals input record 1\n5 text Zoe\n", false, "double quotes"},
        ParseCase{"TextUnclosed", "# rimrivals input record 1\n5 text \"Zoe\n", false, "closing quote"},
        ParseCase{"TextTrailing", "# rimrivals input record 1\n5 text \"a\" \"b\"\n", false,
                  "after the closing"},
        ParseCase{"TextRawControl", "# rimrivals input record 1\n5 text \"a\tb\"\n", false,
                  "control character"},
        ParseCase{"TextBadEscape", "# rimrivals input record 1\n5 text \"\\x41\"\n", false, "unknown escape"},
        ParseCase{"TextLoneSurrogate", "# rimrivals input record 1\n5 text \"\\ud83c\"\n", false,
                  "surrogate"},
        ParseCase{"TextNotUtf8", "# rimrivals input record 1\n5 text \"\xFF\"\n", false, "not UTF-8"},
        ParseCase{"TextMissing", "# rimrivals input record 1\n5 text\n", false, "line 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Version 2 taps count y from the top, as the trace's button spots do; version 1 records still replay.
TEST(RecordParsing, TapsOfEitherVersionReachTheSameEnginePixel) {
  struct Version {
    std::string_view header;
    float y;
  };
  // Both rows mean the same spot on a screen 960 high: 180 from the top is 960 - 180 = 780 from
  // the bottom, and the older header's 780 already counts from the bottom.
  for (const Version& v : {Version{InputRecord::HEADER, 180}, Version{InputRecord::HEADER_V1, 780}}) {
    std::istringstream in(std::string(v.header) + "\n3 tap 270 " + std::to_string(v.y) + "\n");
    std::string error;
    const auto record = InputRecord::Parse(in, error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->TapsFromTop(), v.header == InputRecord::HEADER);
    const glm::vec2 pixel = record->ToEnginePixel(record->GetEntries().at(0).pixel, 960);
    EXPECT_EQ(pixel, glm::vec2(270, 780)) << v.header;
  }
}

TEST(RecordParsing, WrittenEntriesReadBackExactly) {
  std::stringstream s;
  // `Parse` refuses a stream without a header, so this has to precede the entries.
  InputRecord::WriteHeader(s);
  const int keyboard = engine::Input::KEYBOARD;
  // Entries are compared whole, so the fields a tap does not use must hold what `Parse` leaves in
  // them. The long fraction checks that enough digits are written to give back the very same
  // float.
  const InputRecord::Entry tap{
      7, InputRecord::Entry::Kind::Tap, {135.123456f, 480.5f}, engine::Key::Unknown, "", keyboard};
  const InputRecord::Entry key{9, InputRecord::Entry::Kind::Key, {0, 0}, engine::Key::Right, "", keyboard};
  // The second controller's button: in a match for two, whose it is.
  const InputRecord::Entry pad{9, InputRecord::Entry::Kind::Key, {0, 0}, engine::Key::Left, "", 1};
  // Quotes, a backslash, a tab, emoji and a paste far longer than one screen's worth of characters.
  std::string pasted;
  // Alternates three characters that need care in quotes with a four-byte emoji: 5000 × 3 + 5000 ×
  // 4 = 35000 bytes. The escaped line is longer still and has to stay within `MAX_LINE` to be read
  // back.
  for (int i = 0; i < 10000; ++i) pasted += i % 2 ? "\xF0\x9F\x8F\x80" : "\"\\\t";
  const InputRecord::Entry text{9,       InputRecord::Entry::Kind::Text, {0, 0}, engine::Key::Unknown, pasted,
                                keyboard};
  // Written in the order of their frames, 7, 9, 9, 9, because `Parse` refuses a step back. The
  // checks below also expect entries of one frame to keep this order.
  for (const auto* entry : {&tap, &key, &pad, &text}) InputRecord::WriteEntry(s, *entry);
  std::string error;
  const auto record = InputRecord::Parse(s, error);
  ASSERT_TRUE(record) << error;
  ASSERT_EQ(record->GetEntries().size(), 4u);
  EXPECT_EQ(record->GetEntries()[0], tap);
  EXPECT_EQ(record->GetEntries()[1], key);
  EXPECT_EQ(record->GetEntries()[2], pad);
  EXPECT_EQ(record->GetEntries()[3], text);
}

// The line is well formed apart from its length, nine characters over `MAX_LINE` with the word,
// the frame and the quotes, so the limit alone can refuse it.
TEST(RecordParsing, AnOverlongLineIsRefusedWithoutReadingItWhole) {
  std::string body =
      "# rimrivals input record 1\n5 text \"" + std::string(InputRecord::MAX_LINE, 'a') + "\"\n";
  std::istringstream in(body);
  std::string error;
  EXPECT_FALSE(InputRecord::Parse(in, error));
  EXPECT_NE(error.find("line 2: line too long"), std::string::npos) << error;
}

TEST(MatchTraceFormat, NumbersHaveOneFixedForm) {
  EXPECT_EQ(MatchTrace::Number(1.0), "1.000");
  // Rounding to three decimals would give a negative zero; dropping the sign leaves one spelling
  // for zero, which traces compared as text depend on.
  EXPECT_EQ(MatchTrace::Number(-0.0001), "0.000");
  EXPECT_EQ(MatchTrace::Number(-2.5), "-2.500");
  // JSON has no way to write infinity, so `null` keeps the line readable for a parser.
  EXPECT_EQ(MatchTrace::Number(std::numeric_limits<double>::infinity()), "null");
}

}  // namespace
}  // namespace rr
