// A run made in a window replays exactly without one: the record keeps every frame's time and the
// screen's size, the replay feeds them back in, and the reader takes only well-formed records of a
// bounded size. Played on the real main scene and through the real program.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>

#include "app/InputRecord.h"
#include "app/MatchSession.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/Scenes.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TestFiles.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view HEADER = InputRecord::HEADER;

// Each test's own folder.
struct TempDir : testfiles::TestFolder {
  TempDir() : TestFolder("rimrivals-timing") {}
};

using testfiles::ReadFile;

// Counts the lines that hold `part`, not its occurrences, so a line with two matches adds one.
// Callers put spaces around a word, as in " tap ", to match it as the second field of "12 tap 1
// 2".
int CountLines(const std::string& text, const std::string& part) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// ---- Reading ---------------------------------------------------------------------------------------

struct ParseCase {
  const char* name;
  const char* body;
  // Empty when the record is good.
  const char* error;
};

// gtest registers the table's cases under Lines/FrameTimeParsing, so the plain TESTs below can use
// the same suite name without a clash.
class FrameTimeParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FrameTimeParsing, AcceptsOnlyCompleteOrderedTimesAndScreens) {
  const ParseCase& c = GetParam();
  std::istringstream in(std::string(HEADER) + "\n" + c.body);
  std::string error;
  const auto record = InputRecord::Parse(in, error);
  if (*c.error == '\0') {
    EXPECT_TRUE(record) << error;
  } else {
    EXPECT_FALSE(record);
    // The text is matched as a part of the message, so a case holds only the words that tell its
    // error from the others, and the parser may put a line number in front.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Together the rows fix the grammar. Times start at frame 1 without a gap, a frame's time and
// screen come before its input, and once there are times, input needs one too. Without times,
// frames may be skipped, as "1 screen" then "5 key" shows. The lambda turns each name into a test
// name, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, FrameTimeParsing,
    ::testing::Values(
        ParseCase{"TimedFrames", "1 time 0.016\n1 screen 540 960 0\n2 time 0.031\n2 tap 1 2\n2 key A\n", ""},
        ParseCase{"ScreenWithoutTimes", "1 screen 400 880 96\n5 key D\n", ""},
        ParseCase{"AFrameWithoutItsTime", "1 time 0.016\n3 time 0.016\n", "expected the time of frame 2"},
        ParseCase{"TimesNotFromTheFirstFrame", "2 time 0.016\n", "expected the time of frame 1"},
        ParseCase{"TimeAfterTheFramesInput", "1 tap 1 2\n1 time 0.016\n", "time first"},
        ParseCase{"ScreenAfterTheFramesInput", "4 key A\n4 screen 540 960 0\n", "time first"},
        ParseCase{"InputPastTheTimedFrames", "1 time 0.016\n2 key A\n", "frame 2 has no time"},
        ParseCase{"TwoTimesForAFrame", "1 time 0.016\n1 time 0.016\n", "a second 'time' line"},
        ParseCase{"TwoScreensForAFrame", "3 screen 540 960 0\n3 screen 720 1008 0\n", "a second 'screen'"},
        ParseCase{"NegativeTime", "1 time -0.001\n", "frame time out of range"},
        ParseCase{"InfiniteTime", "1 time inf\n", "frame time out of range"},
        ParseCase{"NotANumberTime", "1 time nan\n", "frame time out of range"},
        ParseCase{"TimeBeyondAnHour", "1 time 3600.5\n", "frame time out of range"},
        ParseCase{"TimeWithAWordAfter", "1 time 0.016 s\n", "expected '<frame> time <seconds>'"},
        ParseCase{"ScreenWithoutDpi", "1 screen 540 960\n", "expected '<frame> screen"},
        ParseCase{"ScreenOfNoPixels", "1 screen 0 960 0\n", "screen out of range"},
        ParseCase{"ScreenBeyondAnyDisplay", "1 screen 540 70000 0\n", "screen out of range"},
        ParseCase{"ScreenWithFractionalSide", "1 screen 540.5 960 0\n", "expected '<frame> screen"},
        ParseCase{"ScreenWithNegativeDpi", "1 screen 540 960 -1\n", "screen out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameTimeParsing, WrittenTimesAndScreensReadBackExactly) {
  std::stringstream s;
  InputRecord::WriteHeader(s);
  // Zero and MAX_FRAME_TIME are the accepted ends of the range. The others need enough digits to
  // come back as the same float: nine significant ones are enough, as in 0.0166666675 for 1/60.
  const float times[] = {1.0f / 60.0f, 0.0166666675f, 1e-7f, 0.333333343f, 0.0f, InputRecord::MAX_FRAME_TIME};
  const InputRecord::Screen first{1, 540, 960, 0};
  const InputRecord::Screen later{6, 401, 879, 95.9996719f};
  for (int i = 0; i < 6; ++i) {
    InputRecord::WriteFrameTime(s, i + 1, times[i]);
    // The first screen has to go in here, between the times of frames 1 and 2, because a screen
    // line belongs with the time of its own frame.
    if (i == 0) InputRecord::WriteScreen(s, first);
  }
  InputRecord::WriteScreen(s, later);
  std::string error;
  const auto record = InputRecord::Parse(s, error);
  ASSERT_TRUE(record) << error;
  ASSERT_EQ(record->GetTimedFrames(), 6);
  // Compared exactly, not nearly: a time that came back one bit off could make a replay drift away
  // from its run.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(record->GetFrameTime(i + 1), times[i]) << "frame " << i + 1;
  EXPECT_FALSE(record->GetFrameTime(7));
  ASSERT_EQ(record->GetScreens().size(), 2u);
  EXPECT_EQ(record->GetScreens()[0], first);
  EXPECT_EQ(record->GetScreens()[1], later);
}

// Blank lines for ever, after the header: a record that never ends.
class EndlessRecord : public std::streambuf {
 public:
  EndlessRecord() {
    // The header is served once, from the first buffer. The parser must get past it, or it would
    // refuse the record for a bad start and not for its size.
    std::string start = std::string(HEADER) + "\n";
    std::copy(start.begin(), start.end(), buffer.begin());
    std::fill(buffer.begin() + static_cast<long>(start.size()), buffer.end(), '\n');
    setg(buffer.data(), buffer.data(), buffer.data() + buffer.size());
  }

 protected:
  // Called when the reader has used up the buffer. It refills it with newlines and returns the
  // first without consuming it, as underflow must. It has no end-of-file answer, so only the
  // parser's own limit can stop the reading.
  int_type underflow() override {
    std::fill(buffer.begin(), buffer.end(), '\n');
    setg(buffer.data(), buffer.data(), buffer.data() + buffer.size());
    return traits_type::to_int_type('\n');
  }

 private:
  std::array<char, 4096> buffer{};
};

// The first half would hang if Parse waited for the end of the stream. Blank lines must therefore
// count towards the total size, although they carry no input.
TEST(FrameTimeParsing, AnEndlessOrOverlongRecordIsRefusedWithoutBeingHeld) {
  EndlessRecord endless;
  std::istream in(&endless);
  std::string error;
  EXPECT_FALSE(InputRecord::Parse(in, error));
  EXPECT_NE(error.find("larger than 64 MiB"), std::string::npos) << error;

  // The added zeros leave the number a well-formed 0.016, so length is the only thing wrong with
  // the line: it is 12 characters longer than MAX_LINE.
  std::istringstream longLine(std::string(HEADER) + "\n1 time 0.016" +
                              std::string(InputRecord::MAX_LINE, '0') + "\n");
  EXPECT_FALSE(InputRecord::Parse(longLine, error));
  EXPECT_NE(error.find("line 2: line too long"), std::string::npos) << error;
}

// ---- Replaying on the main scene -------------------------------------------------------------------

// What a window's loop would do before a frame: resize the screen, and say how long the frame took.
struct WindowScript {
  // May be left empty when nothing happens to the window; PlayFrames checks before it calls.
  std::function<void(engine::Screen&, int frame)> events;
  // Must be set: PlayFrames calls it for each frame without a check, and an empty std::function
  // throws.
  std::function<float(int frame)> measured;
};

// Plays `frames` frames of a started match, frame by frame as the program's loop does; returns the trace.
std::string PlayFrames(MatchToolsOptions options, const fs::path& trace, int frames,
                       const WindowScript& window) {
  options.startMatch = true;
  options.trace = trace;
  MatchSession session(options);
  std::string error;
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
  // string.
  EXPECT_TRUE(session.Open(error)) << error;
  game::testing::HeadlessGameOptions gameOptions;
  gameOptions.seed = options.seed;
  // The scene must not load yet: the session is installed first, and the scene is loaded by hand
  // after that.
  gameOptions.loadNow = false;
  game::testing::HeadlessGame game(gameOptions);
  session.Install(game.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
  game.GetScene().LoadSceneNow(content::MAIN_SCENE);
  engine::Engine& engine = game.GetEngine();
  // Frames count from 1, as they do in a record.
  for (int frame = 1; frame <= frames; ++frame) {
    // The resize comes before BeginFrame, so the session sees the new size in the same frame and
    // can record it there.
    if (window.events) window.events(engine.GetScreen(), frame);
    // The engine runs on the time BeginFrame returns, not on the measured one. That is where a
    // replay puts the recorded time in place of the window's.
    engine.Frame(session.BeginFrame(engine, window.measured(frame)));
  }
  EXPECT_TRUE(session.Flush(error)) << error;
  return ReadFile(trace);
}

// Uneven like a watched window's frames: jitter, every seventh frame missed, now and then a stall.
float UnevenFrameTime(int frame) {
  // Tested before the multiples of seven, so frame 679, which is 7 * 97, is a stall and not a
  // missed frame.
  if (frame % 97 == 0) return 0.25f;
  if (frame % 7 == 0) return 1.0f / 30.0f;
  // The remainder less 5 lies between -5 and 5, so the jitter is at most 0.0035 s either way and
  // the time stays positive. Frame 1 gives 37 % 11 - 5 = -1, or about 0.0160 s. Only the frame
  // number counts, so each run gets the same times.
  return 1.0f / 60.0f + static_cast<float>((frame * 37) % 11 - 5) * 0.0007f;
}

// The player drags the window taller and wider halfway, then back.
void ResizeMidRun(engine::Screen& screen, int frame) {
  if (frame == 900) screen.Set(720, 1008, 0);
  if (frame == 1500) screen.Set(540, 960, 0);
}

float FixedFrameTime(int) { return engine::Engine::HEADLESS_FRAME_TIME; }

TEST(WindowedReplay, UnevenFrameTimesAndAResizeReplayHeadlessToTheSameTrace) {
  TempDir dir;
  constexpr int FRAMES = 2200;
  MatchToolsOptions recording;
  recording.autoplay = true;
  recording.seed = 7;
  recording.record = dir.path / "window.txt";
  const std::string recorded =
      PlayFrames(recording, dir.path / "window.jsonl", FRAMES, {ResizeMidRun, UnevenFrameTime});
  const std::string record = ReadFile(dir.path / "window.txt");
  // One time line for each frame; with a gap the parser would refuse the record in the replay
  // below.
  ASSERT_EQ(CountLines(record, " time "), FRAMES);
  EXPECT_EQ(CountLines(record, " screen "), 3) << "one at the start, one per resize";
  // Without a fair number of taps, equal traces would say little about replayed input.
  ASSERT_GT(CountLines(record, " tap "), 5);

  // Headless: the fixed frame time and the default screen, unless the record says otherwise.
  MatchToolsOptions replaying;
  replaying.seed = 7;
  replaying.replay = dir.path / "window.txt";
  replaying.record = dir.path / "again.txt";
  // No resize events and a fixed measured time: the traces can only match if the times and sizes
  // come from the record.
  EXPECT_EQ(PlayFrames(replaying, dir.path / "replayed.jsonl", FRAMES, {{}, FixedFrameTime}), recorded);
  EXPECT_EQ(ReadFile(dir.path / "again.txt"), record) << "the replay saw what the window saw";

  // The same inputs at the fixed step, as a record without frame times replays: another run.
  std::istringstream lines(record);
  std::ofstream untimed(dir.path / "untimed.txt", std::ios::binary);
  for (std::string line; std::getline(lines, line);)
    if (line.find(" time ") == std::string::npos) untimed << line << "\n";
  // Closed before the replay opens it, so that no lines are left in the stream's buffer.
  untimed.close();
  replaying.replay = dir.path / "untimed.txt";
  // This run is not recorded, which leaves again.txt as the exact replay wrote it.
  replaying.record.reset();
  EXPECT_NE(PlayFrames(replaying, dir.path / "fixed.jsonl", FRAMES, {{}, FixedFrameTime}), recorded);
}

TEST(WindowedReplay, AWindowKeepsItsOwnSizeAndSaysSoWhenTheRecordHadAnother) {
  TempDir dir;
  // The temporary stream closes at the end of the statement, so the file is complete when the
  // session opens it.
  std::ofstream(dir.path / "tall.txt", std::ios::binary)
      << HEADER << "\n1 time 0.02\n1 screen 400 880 0\n2 time 0.02\n3 time 0.02\n";
  MatchToolsOptions options;
  options.replay = dir.path / "tall.txt";
  MatchSession session(options);
  std::string error;
  ASSERT_TRUE(session.Open(error)) << error;
  engine::test::TestEngine world;
  engine::Engine& engine = world.GetEngine();
  // This makes the engine count as a window, whose size belongs to the user: recorded times still
  // apply, but the recorded screen is only reported.
  engine.SetHeadless(false);
  // One frame more than the record has times for, to see the change back to measured time: frames
  // 1 to 3 take 0.02 s, frame 4 the 0.05 s passed in.
  for (int frame = 1; frame <= 4; ++frame) {
    const float seconds = session.BeginFrame(engine, 0.05f);
    EXPECT_FLOAT_EQ(seconds, frame <= 3 ? 0.02f : 0.05f) << "frame " << frame;
    engine.Frame(seconds);
  }
  EXPECT_EQ(engine.GetScreen().GetWidth(), 540);
  // Each message is logged once for the run, not once a frame.
  EXPECT_EQ(world.log.Count("Replay: recorded on a 400x880 screen, played on 540x960"), 1);
  EXPECT_EQ(world.log.Count("recorded frame times end after frame 3"), 1);
}

// ---- The program -----------------------------------------------------------------------------------

struct ProgramRun {
  // The exit code, or -1 when the program could not be started or did not exit normally, for
  // example on a signal.
  int code;
  std::string err;
};

// The order of the redirections matters: standard error is pointed at the pipe first, then
// standard output is dropped. The other way round, both would be lost.
ProgramRun RunProgram(const std::string& args) {
  // Our own binary with fixed arguments: the shell only splits them. Standard error is what we read.
  const std::string cmd = std::string("'") + RIMRIVALS_BINARY + "' " + args + " 2>&1 >/dev/null";
  ProgramRun r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.err.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The record with every frame's time replaced by an uneven one, and the screen made wider and
// shorter from frame 400: what a watched window could have recorded with the same taps.
std::string AsIfRecordedInAWindow(const std::string& record) {
  std::istringstream in(record);
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    long long frame = 0;
    // Room for the 15 characters that %15s may store and the closing zero.
    char word[16] = {};
    // Both fields must be read, so the header and anything else that is not a time line is copied
    // as it stands.
    if (std::sscanf(line.c_str(), "%lld %15s", &frame, word) == 2 && std::string(word) == "time") {
      InputRecord::WriteFrameTime(out, frame, UnevenFrameTime(static_cast<int>(frame)));
      // Written straight after the time of frame 400 and before that frame's input, the order the
      // parser asks for.
      if (frame == 400) InputRecord::WriteScreen(out, {400, 720, 1008, 0});
    } else {
      out << line << "\n";
    }
  }
  return out.str();
}

TEST(WindowedReplay, TheProgramReplaysRecordedFrameTimesAndScreensExactly) {
  TempDir dir;
  const std::string data = " --data-dir '" + (dir.path / "data").string() + "'";
  auto path = [&](const char* name) { return "'" + (dir.path / name).string() + "'"; };
  // All the runs share these arguments, seed included, so traces can differ only through the
  // input, times and screens they are given.
  const std::string match = "--headless --direct --start-match --seed 7 --frames 1200" + data;
  ProgramRun made =
      RunProgram(match + " --autoplay --record " + path("fixed.txt") + " --trace " + path("fixed.jsonl"));
  ASSERT_EQ(made.code, 0) << made.err;
  const std::string fixedRecord = ReadFile(dir.path / "fixed.txt");
  // The headless step of 1/60 s as the writer prints it, on each of the 1200 frames.
  ASSERT_EQ(CountLines(fixedRecord, " time 0.0166666675"), 1200);
  ASSERT_EQ(CountLines(fixedRecord, " screen 540 960 0"), 1);
  std::ofstream(dir.path / "window.txt", std::ios::binary) << AsIfRecordedInAWindow(fixedRecord);

  // No --autoplay here: the taps must come from the record alone.
  ProgramRun replayed = RunProgram(match + " --replay " + path("window.txt") + " --trace " +
                                   path("replayed.jsonl") + " --record " + path("again.txt"));
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  // Equal byte for byte, so the replay used the recorded times and screens and wrote them out in
  // the same form.
  EXPECT_EQ(ReadFile(dir.path / "again.txt"), ReadFile(dir.path / "window.txt"));
  // Replays the record the replay made, to show that a second generation still gives the same
  // trace.
  ProgramRun twice = RunProgram(match + " --replay " + path("again.txt") + " --trace " + path("twice.jsonl"));
  ASSERT_EQ(twice.code, 0) << twice.err;
  const std::string trace = ReadFile(dir.path / "replayed.jsonl");
  EXPECT_EQ(ReadFile(dir.path / "twice.jsonl"), trace);
  // Guards the checks above: if the times were ignored, the replays would still agree with each
  // other, but also with the fixed run.
  EXPECT_NE(trace, ReadFile(dir.path / "fixed.jsonl")) << "the recorded times made another run";

  std::ofstream(dir.path / "bad.txt", std::ios::binary) << HEADER << "\n1 time 0.016\n3 time 0.016\n";
  ProgramRun bad = RunProgram(match + " --replay " + path("bad.txt"));
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("line 3: expected the time of frame 2"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace rr
