// Runs the real program as a player or a script would, and checks what it prints and returns.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST_F(ProgramTest, BadValueExitsWithTwo) { EXPECT_EQ(RunProgram("--frames abc").code, 2); }

}  // namespace
