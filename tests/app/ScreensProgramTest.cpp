// The real program from a normal start, scripted the way a player or a bot would play it: the trace
// names the screens and where their buttons are, a replay that taps them sets the player's name, and
// the quit popup ends the program cleanly.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

int RunGame(const std::string& args, std::string* out = nullptr) {
  const std::string cmd = std::string("'") + RIMRIVALS_BINARY + "' " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::array<char, 4096> buf{};
  std::string text;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) text.append(buf.data(), n);
  const int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using testfiles::ReadFile;

struct Spot {
  long long frame = -1;
  float x = 0;
  float y = 0;
};

// Where the trace's menu-ready line of `screen` put `button`, and the frame it settled on.
Spot Find(const std::string& trace, const std::string& screen, const std::string& button) {
  const std::regex line("\\{\"frame\":(\\d+),\"event\":\"menu-ready\",\"type\":\"" + screen +
                        "\",\"buttons\":\\[(.*)\\]\\}");
  const std::regex spot("\\{\"name\":\"" + button + "\",\"x\":([-0-9.]+),\"y\":([-0-9.]+)\\}");
  std::istringstream in(trace);
  for (std::string text; std::getline(in, text);) {
    std::smatch m, s;
    const std::string buttons = std::regex_match(text, m, line) ? m[2].str() : "";
    if (!buttons.empty() && std::regex_search(buttons, s, spot))
      return {std::stoll(m[1].str()), std::stof(s[1].str()), std::stof(s[2].str())};
  }
  return {};
}

class ScreensProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rr-screens-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Data(const std::string& name) const { return " --data-dir '" + (dir / name).string() + "'"; }
  std::string Path(const std::string& name) const { return "'" + (dir / name).string() + "'"; }
  // A record line tapping a trace spot: both count y from the top of the window.
  static std::string TapLine(long long frame, const Spot& at) {
    std::ostringstream line;
    line << frame << " tap " << at.x << " " << at.y << "\n";
    return line.str();
  }
  void WriteScript(const std::string& name, const std::string& body) const {
    std::ofstream(dir / name, std::ios::binary) << "# rimrivals input record 2\n" << body;
  }

  fs::path dir;
};

TEST_F(ScreensProgram, ANormalStartOpensTheMainMenuAndAScriptedReplaySetsTheName) {
  ASSERT_EQ(RunGame("--headless --seed 7 --seconds 5 --trace " + Path("look.jsonl") + Data("look")), 0);
  const std::string look = ReadFile(dir / "look.jsonl");
  EXPECT_NE(look.find("{\"frame\":1,\"event\":\"menu\",\"type\":\"MainMenuScreen\",\"args\":\"\"}"),
            std::string::npos);
  const Spot agree = Find(look, "PersonalizedAdScreen", "AgreeButton");
  const Spot name = Find(look, "MainMenuScreen", "NameButton");
  ASSERT_GT(agree.frame, 0) << look;
  ASSERT_GT(name.frame, 0) << look;

  const long long start = std::max(agree.frame, name.frame) + 10;
  WriteScript("name.txt", TapLine(start, agree) + TapLine(start + 30, name) + std::to_string(start + 60) +
                              " text \"Zo\xC3\xAB \xF0\x9F\x8F\x80\"\n" + std::to_string(start + 80) +
                              " key Return\n");
  ASSERT_EQ(RunGame("--headless --seed 7 --frames " + std::to_string(start + 120) + " --replay " +
                    Path("name.txt") + " --trace " + Path("play.jsonl") + Data("play")),
            0);
  std::string store;
  ASSERT_EQ(RunGame("--print-store" + Data("play"), &store), 0);
  EXPECT_NE(store.find("playerName=Zo\xC3\xAB \xF0\x9F\x8F\x80\n"), std::string::npos) << store;
  const std::string play = ReadFile(dir / "play.jsonl");
  EXPECT_NE(play.find("\"event\":\"button\",\"screen\":\"MainMenuScreen\",\"name\":\"NameButton\""),
            std::string::npos);
}

TEST_F(ScreensProgram, TheQuitPopupEndsTheProgramWithZeroAndTheStoreKept) {
  // Back closes the consent question, back again asks to quit.
  WriteScript("back.txt", "300 key Escape\n330 key Escape\n");
  ASSERT_EQ(RunGame("--headless --seed 7 --frames 500 --replay " + Path("back.txt") + " --trace " +
                    Path("look.jsonl") + Data("look")),
            0);
  const Spot ok = Find(ReadFile(dir / "look.jsonl"), "QuitScreen", "OKButton");
  ASSERT_GT(ok.frame, 0);

  WriteScript("quit.txt", "300 key Escape\n330 key Escape\n" + TapLine(ok.frame + 5, ok));
  // Far more frames than the script needs: the program must end on the tap, not at the limit.
  ASSERT_EQ(RunGame("--headless --seed 7 --frames 100000 --replay " + Path("quit.txt") + " --trace " +
                    Path("quit.jsonl") + Data("quit")),
            0);
  const std::string quit = ReadFile(dir / "quit.jsonl");
  EXPECT_NE(quit.find("\"name\":\"OKButton\""), std::string::npos);
  EXPECT_EQ(quit.find("\"frame\":" + std::to_string(ok.frame + 100)), std::string::npos)
      << "it went on playing";
  std::string store;
  ASSERT_EQ(RunGame("--print-store" + Data("quit"), &store), 0);
  EXPECT_NE(store.find("FirstAdShown=0\n"), std::string::npos) << store;
}

}  // namespace
