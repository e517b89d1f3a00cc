// Runs the real program as a player or a script would, and checks what it prints and returns.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/LocalDateTime.h"

namespace {

struct ProgramRun {
  int code;
  std::string out;
};

ProgramRun RunProgram(const std::string& args, const std::string& env = "") {
  // Our own binary with fixed arguments: the shell only splits them.
  std::string cmd = env + " '" + RIMRIVALS_BINARY + "' " + args + " 2>&1 >/dev/null";
  if (env.empty()) cmd = std::string("'") + RIMRIVALS_BINARY + "' " + args + " 2>/dev/null";
  ProgramRun r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("rr-program-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(ProgramTest, HeadlessRunEndsCleanlyAndANewStorePrintsNothing) {
  const std::string data = "--data-dir '" + (dir / "fresh").string() + "'";
  ProgramRun print = RunProgram("--print-store " + data);
  EXPECT_EQ(print.code, 0);
  EXPECT_EQ(print.out, "");
  ProgramRun play = RunProgram("--headless --frames 600 --seed 3 " + data);
  EXPECT_EQ(play.code, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "state" / "rimrivals" / "rimrivals.log"));
}

TEST_F(ProgramTest, FrameStatsHaveALinePerFrameAndABadPathStopsTheStart) {
  const auto stats = dir / "frames.tsv";
  const std::string data = " --data-dir '" + (dir / "d").string() + "'";
  ASSERT_EQ(
      RunProgram("--headless --direct --frames 30 --seed 3 --frame-stats '" + stats.string() + "'" + data)
          .code,
      0);
  std::ifstream in(stats);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "frame\tend_s\twall_ms\tcpu_ms\tdraw_calls\ttriangles\tpage_faults");
  long long frames = 0;
  double lastEnd = 0;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    long long frame = 0;
    double end = 0, wall = -1, cpu = -1;
    int draws = -1, triangles = -1;
    long faults = -1;
    ASSERT_TRUE(row >> frame >> end >> wall >> cpu >> draws >> triangles >> faults) << line;
    EXPECT_EQ(frame, ++frames);
    EXPECT_GT(end, lastEnd);
    lastEnd = end;
    EXPECT_GE(wall, 0);
    EXPECT_GE(cpu, 0);
    // Headless: nothing is drawn.
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(triangles, 0);
    EXPECT_GE(faults, 0);
  }
  EXPECT_EQ(frames, 30);

  // A file that cannot be written stops the run before anything else happens, with one line.
  const auto badData = dir / "never";
  ProgramRun bad =
      RunProgram("--headless --direct --frames 5 --frame-stats '" + (dir / "no" / "such" / "f.tsv").string() +
                     "' --data-dir '" + badData.string() + "'",
                 "env ALSOFT_DRIVERS=null");
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(std::count(bad.out.begin(), bad.out.end(), '\n'), 1) << bad.out;
  EXPECT_NE(bad.out.find("--frame-stats: cannot write"), std::string::npos) << bad.out;
  EXPECT_FALSE(std::filesystem::exists(badData));
}

TEST_F(ProgramTest, CheckCsvPrintsSizeThenGrid) {
  const auto file = dir / "strings.csv";
  {
    std::ofstream out(file, std::ios::binary);
    out << "a,b\nc";
  }
  ProgramRun r = RunProgram("--check-csv '" + file.string() + "'");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "size = 3,3\na|b|\nc||\n");
  EXPECT_EQ(RunProgram("--check-csv '" + (dir / "missing.csv").string() + "'").code, 2);
}

TEST_F(ProgramTest, NoDisplaySaysHowToRunWithoutOne) {
  // Standard error only: the line a player sees.
  ProgramRun r = RunProgram("--frames 5 --data-dir '" + (dir / "d").string() + "'",
                            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("No display available"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("SDL_VIDEODRIVER=offscreen"), std::string::npos);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// The local date and time `days` days after the instant `t`, as the game writes due times.
std::string LocalIsoPlusDays(std::time_t t, int days) {
  std::tm local{};
  localtime_r(&t, &local);
  engine::LocalDateTime d;
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec;
  return d.AddDays(days).ToIso8601();
}

// Every file below `dir` with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> Snapshot(
    const std::filesystem::path& dir) {
  std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
  }
  return files;
}

std::string ReadLog(const std::filesystem::path& dir) {
  std::ifstream in(dir / "state" / "rimrivals" / "rimrivals.log");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(ProgramTest, EveryStartMovesTheOneReturnReminderToTwoDaysAfterIt) {
  const auto data = dir / "save";
  const std::string dataArg = "--data-dir '" + data.string() + "'";
  ProgramRun none = RunProgram("--print-notifications " + dataArg);
  EXPECT_EQ(none.code, 0);
  EXPECT_EQ(none.out, "");
  EXPECT_FALSE(std::filesystem::exists(data)) << "listing creates nothing";

  std::string previousDue;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "second start");
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(RunProgram("--headless --direct --frames 60 --seed 3 " + dataArg).code, 0);
    const std::time_t after = std::time(nullptr);

    const auto files = Snapshot(data);
    ProgramRun print = RunProgram("--print-notifications " + dataArg);
    EXPECT_EQ(print.code, 0);
    EXPECT_EQ(Snapshot(data), files) << "listing changes nothing on disk";
    const auto lines = Lines(print.out);
    ASSERT_EQ(lines.size(), 1u) << print.out;
    const auto fields = Fields(lines[0]);
    ASSERT_EQ(fields.size(), 4u) << lines[0];
    EXPECT_EQ(fields[0], "1");
    // Due two days after the start, which lies between the two clock readings.
    EXPECT_GE(fields[1], LocalIsoPlusDays(before, 2));
    EXPECT_LE(fields[1], LocalIsoPlusDays(after, 2));
    EXPECT_GE(fields[1], previousDue);
    EXPECT_EQ(fields[2], "Keep on dunking!");
    EXPECT_EQ(fields[3], "Don\xE2\x80\x99t let the brothers down. Come back and dunk them again!");
    previousDue = fields[1];
  }
}

TEST_F(ProgramTest, APushMessageWithTheHackerUpdateKeyShowsInTheLog) {
  const std::string dataArg = "--data-dir '" + (dir / "save").string() + "'";
  const std::string event = "Remote message \"hackerupdate\": hackerMessageUpdated";
  ASSERT_EQ(
      RunProgram("--headless --direct --frames 60 " + dataArg + " --push-message 'hackerupdate=1,note=$(id)'")
          .code,
      0);
  const std::string log = ReadLog(dir);
  EXPECT_EQ(Count(log, event), 1) << log;
  EXPECT_EQ(Count(log, "Push message delivered: hackerupdate=1, note=$(id)"), 1) << "values are only data";
  std::ifstream tokenFile(dir / "save" / "push-token");
  std::string header, token;
  std::getline(tokenFile, header);
  std::getline(tokenFile, token);
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(log.find(token), std::string::npos) << "the registration token is never logged";

  ASSERT_EQ(RunProgram("--headless --direct --frames 60 " + dataArg + " --push-message score=3").code, 0);
  EXPECT_EQ(Count(ReadLog(dir), event), 0);
}

TEST_F(ProgramTest, GameServicesOffGiveOneLineAndTheGamePlaysOn) {
  ProgramRun run = RunProgram("--headless --direct --frames 120 --game-services off --data-dir '" +
                              (dir / "save").string() + "'");
  EXPECT_EQ(run.code, 0);
  const std::string log = ReadLog(dir);
  EXPECT_EQ(Count(log, "Failed to authenticate"), 1) << log;
  EXPECT_EQ(Count(log, "uthenticat"), 1) << "nothing else about the sign-in";
  EXPECT_EQ(Count(log, "stopped after 120 frames"), 1);
}

TEST_F(ProgramTest, BadValueExitsWithTwo) { EXPECT_EQ(RunProgram("--frames abc").code, 2); }

}  // namespace
