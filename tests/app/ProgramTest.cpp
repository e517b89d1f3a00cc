// Runs the real program as a player or a script would, and checks what it prints and returns.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/LocalDateTime.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// How one run ended and what it wrote. Just one of the first two fields says something: after a
// normal exit `signal` stays 0, and after death by a signal `code` is -1.
struct ProgramRun {
  int code = -1;
  int signal = 0;
  std::string out;
  std::string err;
};

// Lines the program itself writes to stderr ("rimrivals: ..."), not the log's.
std::vector<std::string> OwnLines(const std::string& err) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < err.size()) {
    const size_t end = err.find('\n', start);
    // A last line without a newline is still taken: `end` is then npos, and substr runs to the end
    // of the text.
    const std::string line = err.substr(start, end == std::string::npos ? end : end - start);
    if (line.starts_with("rimrivals: ")) lines.push_back(line);
    // Has to come before the step to the next line: npos + 1 wraps round to 0, and the loop would
    // start again from the beginning.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Makes the child: `env` entries "NAME=value" set a variable, "-NAME" removes one; `setup` runs in
// the child just before the program starts (limits, another user).
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::function<void()>& setup, int outFd, int errFd) {
  const pid_t pid = fork();
  // The parent leaves here with the child's process number, or with -1 if the fork failed.
  // Everything below runs in the child only.
  if (pid != 0) return pid;
  for (const std::string& e : env) {
    // "-HOME" becomes HOME by skipping its first character.
    if (e.starts_with("-")) {
      unsetenv(e.c_str() + 1);
    } else {
      // Splits at the first "=", so the value may hold further ones. An entry that sets a variable
      // must contain at least one.
      const size_t eq = e.find('=');
      setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
  }
  // The copies made by dup2 stay open across exec, while the originals were opened with O_CLOEXEC
  // and close by themselves. The program thus starts with the test's ends as its stdout and stderr
  // and without spare copies that would keep a pipe open.
  dup2(outFd, 1);
  dup2(errFd, 2);
  // Runs last before the program is started, so a limit or user set here carries over into it and
  // the test process itself stays as it was.
  if (setup) setup();
  // The path of the program serves as argument 0, and execv needs the null pointer at the end of
  // the list. The casts only fit its signature.
  std::vector<char*> argv{const_cast<char*>(RIMRIVALS_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(RIMRIVALS_BINARY, argv.data());
  // Reached only when execv fails. _exit ends the child without running the exit handlers or
  // flushing the buffers it inherited from the test process, which would otherwise print their
  // contents twice. 127 is what shells return for a command that cannot be run.
  _exit(127);
}

// Runs the program to its end and collects both outputs. The two pipes are read together: reading
// one to its end first could lock up, with the program stuck writing to the other, full one. There
// is no time limit, so the arguments must describe a run that ends by itself.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                      const std::function<void()>& setup = {}) {
  int out[2], err[2];
  EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
  EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
  const pid_t pid = Spawn(args, env, setup, out[1], err[1]);
  // The parent has to give up its write ends. While it held them, the pipes would never report
  // their end and the loop below would wait for ever.
  close(out[1]);
  close(err[1]);
  ProgramRun r;
  std::array<pollfd, 2> fds{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
  std::string* sinks[2] = {&r.out, &r.err};
  // Counts the pipes that have not reached their end; the loop stops when both have.
  int open = 2;
  char buffer[4096];
  while (open > 0 && poll(fds.data(), fds.size(), -1) > 0) {
    for (size_t i = 0; i < fds.size(); ++i) {
      // A pipe whose writers are gone may report only POLLHUP, with no data left. It must still be
      // read, because the 0 from that read is what leads to the close below.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips entries with a negative descriptor, so the other pipe can be waited for
        // alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  // Both pipes have been emptied by now, so the child cannot be blocked on output while the parent
  // waits. The wait also removes the ended child from the process table.
  waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return r;
}

// Starts the program in the background, its output thrown away.
pid_t Start(const std::vector<std::string>& args) {
  // The caller gets the process number and owns the process: it has to end it and collect it with
  // waitpid. Nothing here waits for the program to be ready, which is why callers then watch the
  // lock file.
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = Spawn(args, {}, {}, null, null);
  close(null);
  return pid;
}

using testfiles::ReadFile;

// Every file below `dir` with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  // Maps each path, relative to `dir`, to its contents, so comparing two maps shows files added,
  // removed or changed. Folders appear as "<dir>", which makes a new empty folder show up too. A
  // missing folder gives an empty map.
  std::map<std::string, std::string> files;
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    files[fs::relative(entry.path(), dir).string()] =
        entry.is_regular_file() ? ReadFile(entry.path()) : "<dir>";
  return files;
}

// Waits for a condition that another process brings about, up to a generous cap.
bool WaitFor(const std::function<bool()>& condition) {
  // 3000 tries with 10 ms between them make about 30 s before giving up; a condition that already
  // holds returns without any sleep.
  for (int i = 0; i < 3000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name together give each test a folder of its own, also
    // when tests run in parallel.
    dir = fs::temp_directory_path() / ("rr-program-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same number may have left, so each test begins with
    // an empty folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Children inherit this variable through Spawn, so their logs land below the test's folder and
    // not in the user's own.
    setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Only names the folder. SetUp does not create it, since several tests depend on it being absent
  // at first.
  std::string Data() const { return (dir / "data").string(); }
  // A short headless run on the test's data folder: 120 frames, seed 3, unless `more` says otherwise.
  ProgramRun Play(std::vector<std::string> more = {}, const std::vector<std::string>& env = {},
                  const std::function<void()>& setup = {}) {
    std::vector<std::string> args = {"--headless", "--data-dir", Data()};
    for (const char* option : {"--frames", "--seed"}) {
      // A default is added only when `more` lacks that option, because the parser refuses an
      // option given twice. The search is for the exact text, so callers must write "--frames",
      // "900" as two arguments and not as "--frames=900". The character after the dashes picks the
      // value: f for 120 frames, otherwise seed 3.
      if (std::find(more.begin(), more.end(), option) == more.end())
        args.insert(args.end(), {option, option[2] == 'f' ? "120" : "3"});
    }
    args.insert(args.end(), more.begin(), more.end());
    return RunProgram(args, env, setup);
  }
  fs::path dir;
};

TEST_F(ProgramTest, HeadlessRunEndsCleanlyAndANewStorePrintsNothing) {
  // Listing comes first, while the data folder does not exist yet. The same listing after a run
  // shows that it was playing that filled the store.
  ProgramRun print = RunProgram({"--print-store", "--data-dir", Data()});
  EXPECT_EQ(print.code, 0);
  EXPECT_EQ(print.out, "");
  ProgramRun play = Play();
  EXPECT_EQ(play.code, 0) << play.err;
  EXPECT_TRUE(OwnLines(play.err).empty()) << play.err;
  EXPECT_TRUE(fs::exists(dir / "state" / "rimrivals" / "rimrivals.log"));
  ProgramRun after = RunProgram({"--print-store", "--data-dir", Data()});
  EXPECT_EQ(after.code, 0);
  EXPECT_NE(after.out.find("playerName=Me\n"), std::string::npos) << after.out;
}

TEST_F(ProgramTest, PrintStoreChangesNothingOnDiskWhateverTheFolderHolds) {
  // No folder: nothing printed, nothing made.
  ProgramRun missing = RunProgram({"--print-store", "--data-dir", Data()});
  EXPECT_EQ(missing.code, 0);
  EXPECT_EQ(missing.out, "");
  EXPECT_FALSE(fs::exists(Data()));
  // Listing must not even begin a log, so the state folder stays absent as well.
  EXPECT_FALSE(fs::exists(dir / "state"));

  ASSERT_EQ(Play().code, 0);
  // Taken after the run has ended, so any later difference can only come from the listing.
  auto before = Snapshot(Data());
  ProgramRun good = RunProgram({"--print-store", "--data-dir", Data()});
  EXPECT_EQ(good.code, 0);
  EXPECT_NE(good.out.find("currentDiamonds=0\n"), std::string::npos);
  EXPECT_TRUE(Snapshot(Data()) == before);

  // A broken store is said to be broken, and left as it is.
  std::ofstream(fs::path(Data()) / "store.sqlite3", std::ios::binary | std::ios::trunc)
      << std::string(8192, 'x');
  // The picture is taken anew after the store has been overwritten with 8192 bytes that are no
  // SQLite database. The comparison below would then notice if the listing repaired, replaced or
  // renamed the file.
  before = Snapshot(Data());
  ProgramRun broken = RunProgram({"--print-store", "--data-dir", Data()});
  EXPECT_EQ(broken.code, 1);
  EXPECT_EQ(broken.out, "");
  ASSERT_EQ(OwnLines(broken.err).size(), 1u) << broken.err;
  EXPECT_NE(broken.err.find("is broken"), std::string::npos);
  EXPECT_TRUE(Snapshot(Data()) == before);
}

TEST_F(ProgramTest, FrameStatsHaveALinePerFrameAndABadPathStopsTheStart) {
  const auto stats = dir / "frames.tsv";
  const ProgramRun run = Play({"--direct", "--frames", "30", "--frame-stats", stats.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  std::ifstream in(stats);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "frame\tend_s\twall_ms\tcpu_ms\tdraw_calls\ttriangles\tpage_faults");
  long long frames = 0;
  // Starting from 0 makes the first frame's end time lie above zero, and each later one must be
  // larger than the one before.
  double lastEnd = 0;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    long long frame = 0;
    double end = 0, wall = -1, cpu = -1;
    int draws = -1, triangles = -1;
    long faults = -1;
    ASSERT_TRUE(row >> frame >> end >> wall >> cpu >> draws >> triangles >> faults) << line;
    // Counts up before comparing, so the frames must be numbered 1, 2, 3 and so on without gaps,
    // and the count ends at the number of lines.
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
  ProgramRun bad = RunProgram({"--headless", "--direct", "--frames", "5", "--frame-stats",
                               (dir / "no" / "such" / "f.tsv").string(), "--data-dir", badData.string()});
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(OwnLines(bad.err).size(), 1u) << bad.err;
  EXPECT_NE(bad.err.find("--frame-stats: cannot write"), std::string::npos) << bad.err;
  // The data folder was never made, which shows that the statistics path is checked before the
  // save is opened.
  EXPECT_FALSE(std::filesystem::exists(badData));
}

TEST_F(ProgramTest, CheckCsvPrintsSizeThenGrid) {
  const auto file = dir / "strings.csv";
  // The text is split in two because a hex escape takes in every hex digit that follows: in one
  // piece, \xBF and the "a" after it would be read as a single, too large character code.
  std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF"
                                        << "a,b\nc";
  // The grid is printed with three cells to a line, joined by "|": "a|b|" is a, b and an empty
  // cell, and "c||" is c and two empty ones. The short second row is thus filled up with empty
  // cells.
  ProgramRun r = RunProgram({"--check-csv", file.string()});
  EXPECT_EQ(r.code, 0);
  // As the game reads its tables: a leading byte-order mark is not part of the first cell.
  EXPECT_EQ(r.out, "size = 3,3\na|b|\nc||\n");
  EXPECT_EQ(RunProgram({"--check-csv", (dir / "missing.csv").string()}).code, 2);
}

TEST_F(ProgramTest, InputFilesPastTheSizeCapAreRefusedAtOnce) {
  // A record holds a line for every frame, so its cap is larger.
  const std::pair<const char*, const char*> caps[] = {{"--check-csv", "16 MiB"}, {"--replay", "64 MiB"}};
  // /dev/zero never ends and reports no useful size, so a refusal can come only from counting the
  // bytes while reading. Without that, this test would not finish.
  for (const auto& [option, cap] : caps) {
    SCOPED_TRACE(option);
    ProgramRun r = Play({option, "/dev/zero"});
    EXPECT_EQ(r.code, 2);
    ASSERT_EQ(OwnLines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(std::string("/dev/zero is larger than ") + cap), std::string::npos) << r.err;
  }
}

TEST_F(ProgramTest, OutputFilesThatCannotTakeTheirWritesEndTheRunWithOneLine) {
  // Refused before the run: nothing can be written there at all.
  ProgramRun folder = Play({"--trace", dir.string()});
  EXPECT_EQ(folder.code, 2);
  EXPECT_EQ(OwnLines(folder.err).size(), 1u) << folder.err;
  // The record's header is written at start-up; the trace's first lines come with the match.
  ProgramRun record = Play({"--record", "/dev/full"});
  EXPECT_EQ(record.code, 2);
  EXPECT_NE(record.err.find("--record: cannot write /dev/full"), std::string::npos) << record.err;
  // /dev/full opens like any file, but each write to it fails as on a full disk. The trace
  // therefore passes the check at the start and fails only while the match runs, which gives code
  // 1 instead of 2.
  ProgramRun trace = Play({"--trace", "/dev/full", "--start-match", "--autoplay"});
  EXPECT_EQ(trace.code, 1);
  ASSERT_EQ(OwnLines(trace.err).size(), 1u) << trace.err;
  EXPECT_NE(trace.err.find("--trace: writing /dev/full failed"), std::string::npos) << trace.err;
}

TEST_F(ProgramTest, RecordingNeverGoesOverTheReplayItReads) {
  const fs::path recording = dir / "inputs.txt";
  ASSERT_EQ(Play({"--record", recording.string(), "--start-match", "--autoplay", "--frames", "900"}).code, 0);
  const std::string recorded = ReadFile(recording);
  // The line "# rimrivals input record 1" with its newline is 27 bytes long, so more than 30 means
  // that inputs were recorded after it and there is something to lose.
  ASSERT_GT(recorded.size(), 30u);
  ProgramRun r = Play({"--replay", recording.string(), "--record", (dir / "." / "inputs.txt").string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("different files"), std::string::npos) << r.err;
  // Opening the file for writing would already have emptied it, so unchanged bytes show that the
  // refusal came before that.
  EXPECT_EQ(ReadFile(recording), recorded);
}

TEST_F(ProgramTest, TwoBotsPlayAWholeFriendlyMatchAndTheStoreStaysAsItWas) {
  // A returning player with a tournament under way.
  ASSERT_EQ(Play({"--autoplay", "--frames", "2400"}).code, 0);
  const ProgramRun before = RunProgram({"--print-store", "--data-dir", Data()});
  ASSERT_EQ(before.code, 0);
  // These two checks make sure that a tournament is under way. Without one, the comparison at the
  // end would pass with little in the store to disturb.
  ASSERT_NE(before.out.find("currentTournamentStatus="), std::string::npos) << before.out;
  ASSERT_EQ(before.out.find("currentTournamentStatus=0\n"), std::string::npos) << before.out;

  const fs::path trace = dir / "friendly.jsonl";
  // The cap only guards the test: the run ends by itself once the match is over.
  const long long cap = 60 * 600;
  ProgramRun run = Play({"--seed", "7", "--autoplay", "both", "--two-players", "--trace", trace.string(),
                         "--frames", std::to_string(cap)});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(OwnLines(run.err).empty()) << run.err;
  const std::string lines = ReadFile(trace);
  std::vector<std::string> finishes;
  std::istringstream in(lines);
  std::string last;
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"event\":\"finish\"") != std::string::npos) finishes.push_back(line);
    // Keeps the latest line that is not a sample, so at the end `last` is the final real event
    // even when samples follow it.
    if (line.find("\"event\":\"sample\"") == std::string::npos) last = line;
  }
  ASSERT_EQ(finishes.size(), 1u) << lines;
  EXPECT_NE(finishes[0].find("\"friendly\":true"), std::string::npos) << finishes[0];
  // Its last event: the main menu, back from the end screen.
  EXPECT_NE(last.find("\"type\":\"MainMenuScreen\""), std::string::npos) << last;
  // Reads the number after the line's first colon and holds it against the frame cap. A smaller
  // number means that the menu was reached before the cap could cut the run short.
  EXPECT_LT(std::stoll(last.substr(last.find(':') + 1)), cap);

  const ProgramRun after = RunProgram({"--print-store", "--data-dir", Data()});
  // The whole listings are compared, so one changed, added or missing value anywhere in the store
  // fails the test.
  EXPECT_EQ(after.out, before.out);
}

TEST_F(ProgramTest, SecondCopyOnOneDataFolderSaysSoAndTheFirstCopysLogIsKept) {
  // Leaves a finished log with seed 11 behind, which the checks on the two log files at the end
  // rely on.
  ASSERT_EQ(Play({"--seed", "11"}).code, 0);
  const pid_t first = Start({"--headless", "--seconds", "9000000", "--seed", "12", "--data-dir", Data()});
  const fs::path lock = fs::path(Data()) / "rimrivals.lock";
  // The lock file holds the owner's process number and a newline. Waiting for this very number
  // makes sure that the first copy owns the folder; a second copy started sooner could take the
  // lock itself. The number from Start is the game's own, since exec keeps it.
  ASSERT_TRUE(WaitFor([&] { return ReadFile(lock) == std::to_string(first) + "\n"; }));

  ProgramRun second = Play({"--seed", "13"});
  EXPECT_EQ(second.code, 1);
  ASSERT_EQ(OwnLines(second.err).size(), 1u) << second.err;
  EXPECT_NE(second.err.find("another copy of the game (process " + std::to_string(first) + ") is running"),
            std::string::npos)
      << second.err;

  kill(first, SIGTERM);
  int status = 0;
  waitpid(first, &status, 0);
  // The game has to answer SIGTERM with an orderly exit. If the signal's default action had ended
  // it, WIFEXITED would be false.
  EXPECT_TRUE(WIFEXITED(status)) << status;
  // The log holds the first copy's run (the refused one wrote none); the run before it is kept as .1.
  const fs::path logs = dir / "state" / "rimrivals";
  // Had the refused copy begun a log of its own, seed 12 would have moved on to the .1 file and
  // seed 11 would be gone.
  EXPECT_NE(ReadFile(logs / "rimrivals.log").find("seed 12"), std::string::npos);
  EXPECT_NE(ReadFile(logs / "rimrivals.log.1").find("seed 11"), std::string::npos);
  // With the first copy ended, the folder can be used again, even though its lock file may still
  // be lying there.
  EXPECT_EQ(Play({"--seed", "14"}).code, 0);
}

TEST_F(ProgramTest, ChangesThatCannotBeSavedAreReportedAtExitWithCodeOne) {
  // Creates the store first, so that the run under test meets an existing database that it cannot
  // write.
  ASSERT_EQ(Play().code, 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((fs::path(Data()) / "store.sqlite3").c_str(), &other), SQLITE_OK);
  // Takes SQLite's exclusive lock and holds it for the whole of the next run, the saving at its
  // exit included. The game's own writes then find the database busy.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  ProgramRun locked = Play({"--start-match", "--autoplay", "--frames", "600"});
  // Nothing was changed inside the transaction; the commit only gives the lock back.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(locked.code, 1);
  const auto lines = OwnLines(locked.err);
  // However many changes failed during the run, they are summed up in one line at the end.
  ASSERT_EQ(lines.size(), 1u) << locked.err;
  EXPECT_NE(lines[0].find("change(s) of this session could not be saved"), std::string::npos) << lines[0];
}

TEST_F(ProgramTest, FileSizeLimitFailsWritesInsteadOfKillingTheGame) {
  ASSERT_EQ(Play().code, 0);
  const std::string stored = RunProgram({"--print-store", "--data-dir", Data()}).out;
  // The limit is set in the child alone, so the test can go on writing its own files. A write past
  // 4096 bytes raises SIGXFSZ, whose default action ends the process; the pipes for the output are
  // not files in this sense and are not limited.
  ProgramRun limited = Play({"--start-match", "--autoplay", "--frames", "600"}, {}, [] {
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(limited.signal, 0);
  // Both codes are accepted, since this test does not fix whether the changes of the run could be
  // saved. What counts is that the game ended by itself and that the older save can still be read.
  EXPECT_TRUE(limited.code == 0 || limited.code == 1) << limited.code << limited.err;
  ProgramRun after = RunProgram({"--print-store", "--data-dir", Data()});
  EXPECT_EQ(after.code, 0);
  EXPECT_NE(after.out.find("playerName=Me\n"), std::string::npos);
  // The new listing may be up to 20 characters shorter, as a value that changed can print shorter
  // than before. A larger loss fails.
  EXPECT_GE(after.out.size(), stored.size() - 20);
}

TEST_F(ProgramTest, WithoutAHomeFolderTheSaveStaysInMemoryAndThatIsSaid) {
  // Only root may switch to another user, so the test is skipped for anyone else.
  if (geteuid() != 0) GTEST_SKIP() << "needs a user that the user database does not know";
  // A user with no entry in the user database and no HOME: there is no folder to save in.
  ProgramRun r =
      RunProgram({"--headless", "--frames", "60"}, {"-HOME", "-XDG_DATA_HOME", "-XDG_STATE_HOME"}, [] {
        // The group has to change first: once the user is no longer root, setgid would be refused.
        // Code 99 keeps a failed switch apart from the code 1 that is expected of the game.
        if (setgid(64999) != 0 || setuid(64999) != 0) _exit(99);
      });
  EXPECT_EQ(r.code, 1) << r.err;
  const auto lines = OwnLines(r.err);
  // One line tells the player at the start, the other reports the unsaved changes at the end.
  ASSERT_EQ(lines.size(), 2u) << r.err;
  EXPECT_NE(lines[0].find("there is no home folder"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("could not be saved (there is no data folder)"), std::string::npos) << lines[1];
}

TEST_F(ProgramTest, NoDisplaySaysHowToRunWithoutOne) {
  // Calls RunProgram directly because Play would add --headless, and then no display would be
  // needed. Removing the three variables takes away every hint of a display, and the null driver
  // keeps OpenAL from needing a sound device.
  ProgramRun r = RunProgram({"--frames", "5", "--data-dir", Data()},
                            {"-DISPLAY", "-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER", "ALSOFT_DRIVERS=null"});
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("No display available"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("SDL_VIDEODRIVER=offscreen"), std::string::npos);
}

// Splits at newlines and drops them. A last line without one still counts, and an empty text gives
// no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Splits at tabs and keeps empty fields between them, except one after a closing tab: "a\tb\t"
// gives two fields, not three.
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
  // The C calendar counts years from 1900 and months from 0, so January 2024 arrives as 124 and 0
  // and leaves as 2024 and 1.
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec;
  return d.AddDays(days).ToIso8601();
}

// Holds only the latest run, since each start that gets the data folder moves the log before it to
// a .1 file.
std::string ReadLog(const fs::path& dir) { return ReadFile(dir / "state" / "rimrivals" / "rimrivals.log"); }

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // Moves on by one character after each match, so overlapping matches count too: "aa" is found
  // twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(ProgramTest, EveryStartMovesTheOneReturnReminderToTwoDaysAfterIt) {
  ProgramRun none = RunProgram({"--print-notifications", "--data-dir", Data()});
  EXPECT_EQ(none.code, 0);
  EXPECT_EQ(none.out, "");
  EXPECT_FALSE(fs::exists(Data())) << "listing creates nothing";

  std::string previousDue;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "second start");
    // The clock is read on both sides of the run. The start happened somewhere between, so its due
    // time must lie between the two readings plus two days, however long the run takes.
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(
        RunProgram({"--headless", "--direct", "--frames", "60", "--seed", "3", "--data-dir", Data()}).code,
        0);
    const std::time_t after = std::time(nullptr);

    const auto files = Snapshot(Data());
    ProgramRun print = RunProgram({"--print-notifications", "--data-dir", Data()});
    EXPECT_EQ(print.code, 0);
    EXPECT_TRUE(Snapshot(Data()) == files) << "listing changes nothing on disk";
    const auto lines = Lines(print.out);
    // Still a single line after the second start: the new reminder has taken the place of the old
    // one instead of joining it.
    ASSERT_EQ(lines.size(), 1u) << print.out;
    const auto fields = Fields(lines[0]);
    ASSERT_EQ(fields.size(), 4u) << lines[0];
    EXPECT_EQ(fields[0], "1");
    // Due two days after the start, which lies between the two clock readings.
    EXPECT_GE(fields[1], LocalIsoPlusDays(before, 2));
    // The times are compared as text. That puts them in order because the ISO form goes from the
    // year down to the second with a fixed number of digits.
    EXPECT_LE(fields[1], LocalIsoPlusDays(after, 2));
    // On the first round `previousDue` is empty and anything passes. Equal times are allowed, as
    // both starts may fall within the same second.
    EXPECT_GE(fields[1], previousDue);
    EXPECT_EQ(fields[2], "Keep on dunking!");
    // The three escaped bytes are the UTF-8 form of the curly apostrophe; the "t" after them is no
    // hex digit, so the text need not be split.
    EXPECT_EQ(fields[3], "Don\xE2\x80\x99t let the brothers down. Come back and dunk them again!");
    previousDue = fields[1];
  }
}

TEST_F(ProgramTest, APushMessageWithTheHackerUpdateKeyShowsInTheLog) {
  const std::string event = "Remote message \"hackerupdate\": hackerMessageUpdated";
  ASSERT_EQ(RunProgram({"--headless", "--direct", "--frames", "60", "--data-dir", Data(), "--push-message",
                        "hackerupdate=1,note=$(id)"})
                .code,
            0);
  const std::string log = ReadLog(dir);
  EXPECT_EQ(Count(log, event), 1) << log;
  EXPECT_EQ(Count(log, "Push message delivered: hackerupdate=1, note=$(id)"), 1) << "values are only data";
  // The file has a header line and then the token, so the first line is read only to get past it.
  std::ifstream tokenFile(fs::path(Data()) / "push-token");
  std::string header, token;
  std::getline(tokenFile, header);
  std::getline(tokenFile, token);
  // An empty token would be found at position 0 of any log, and the next check would then report a
  // leak that is none.
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(log.find(token), std::string::npos) << "the registration token is never logged";

  ASSERT_EQ(RunProgram({"--headless", "--direct", "--frames", "60", "--data-dir", Data(), "--push-message",
                        "score=3"})
                .code,
            0);
  // The log was begun afresh for this run, so the event from the first message cannot be counted
  // here.
  EXPECT_EQ(Count(ReadLog(dir), event), 0);
}

TEST_F(ProgramTest, GameServicesOffGiveOneLineAndTheGamePlaysOn) {
  ProgramRun run = RunProgram(
      {"--headless", "--direct", "--frames", "120", "--game-services", "off", "--data-dir", Data()});
  EXPECT_EQ(run.code, 0);
  const std::string log = ReadLog(dir);
  EXPECT_EQ(Count(log, "Failed to authenticate"), 1) << log;
  // The first letter is left out so that "Authenticated" and "authenticate" both match. The
  // failure line counted above already holds one match, so a total of 1 leaves no room for another
  // message.
  EXPECT_EQ(Count(log, "uthenticat"), 1) << "nothing else about the sign-in";
  EXPECT_EQ(Count(log, "stopped after 120 frames"), 1);
}

// The parser's code has to come out as the exit status of the real process.
TEST_F(ProgramTest, BadValueExitsWithTwo) { EXPECT_EQ(RunProgram({"--frames", "abc"}).code, 2); }

// The game killed at random moments while it plays and saves: every time, the next start finds the
// whole save. RR_GAME_KILLS sets how many kills (a few by default).
TEST_F(ProgramTest, KillsDuringPlayNeverLoseTheSave) {
  const char* text = std::getenv("RR_GAME_KILLS");
  // A text that is no number, zero or a negative number falls back to four kills, since atoi gives
  // 0 for what it cannot read.
  const int kills = text && std::atoi(text) > 0 ? std::atoi(text) : 4;
  ASSERT_EQ(Play().code, 0);
  const std::string first = RunProgram({"--print-store", "--data-dir", Data()}).out;
  // The listing has one line for each key, so counting newlines counts keys. This first,
  // undisturbed run sets the number that no later listing may fall below.
  const size_t keys = std::count(first.begin(), first.end(), '\n');
  // The fixed seed gives the same row of delays on each run of the test; where in its work the
  // game is hit still varies with the machine.
  std::mt19937 random(7);
  int survived = 0;
  for (int k = 0; k < kills; ++k) {
    const pid_t game = Start({"--headless", "--seconds", "9000000", "--start-match", "--autoplay", "--seed",
                              std::to_string(k), "--data-dir", Data()});
    const fs::path lock = fs::path(Data()) / "rimrivals.lock";
    // The lock file of the game killed before may still be there with its old number, so the wait
    // is for this game's number and not just for the file.
    ASSERT_TRUE(WaitFor([&] { return ReadFile(lock) == std::to_string(game) + "\n"; }));
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(random)));
    // SIGKILL cannot be caught, so the game gets no chance to save, close the database or tidy up.
    kill(game, SIGKILL);
    // Once this returns the process is gone and the system has released its locks, so the listing
    // cannot run into them.
    waitpid(game, nullptr, 0);
    ProgramRun print = RunProgram({"--print-store", "--data-dir", Data()});
    const size_t now = std::count(print.out.begin(), print.out.end(), '\n');
    // A name with ".broken-" in it marks a store that was put aside. Checking for it keeps a fresh
    // store with all the usual keys from passing as the old save.
    bool moved = false;
    for (const auto& entry : fs::directory_iterator(Data()))
      moved = moved || entry.path().string().find(".broken-") != std::string::npos;
    if (print.code == 0 && now >= keys && !moved) {
      ++survived;
    } else {
      // Records the failure without leaving the loop, so the totals below cover all the kills.
      ADD_FAILURE() << "kill " << k << ": print-store " << print.code << ", " << now << " keys, moved aside "
                    << moved;
    }
  }
  std::printf("kills during play: tried %d / survived %d / lost %d\n", kills, survived, kills - survived);
}

}  // namespace
