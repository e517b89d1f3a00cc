/*
 * Checks the option parser inside the test process, on argument lists and string streams, without
 * starting the game. Parse turns a list of strings into an argv, calls ParseOptions and returns
 * the code, the filled options and both outputs in one Parsed. An empty code means that the
 * program should go on, 0 that it has printed what was asked, and 2 that the command line was
 * refused. Cases that need real paths use a fixture with its own temporary folder, while the
 * folder defaults are tested by changing environment variables under guards that put them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

namespace fs = std::filesystem;

// What one parse left behind. The two outputs are kept apart so a test can tell help or version
// text from errors and warnings.
struct Parsed {
  std::optional<int> code;
  rr::AppOptions options;
  std::string out;
  std::string err;
};

// The pointers in `argv` point into the strings of `args`, so they are collected only after the
// program name has been inserted; inserting later could move the strings and leave the pointers
// dangling. There is no closing null pointer, so the parser has to go by the count it is given.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "rimrivals");
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  Parsed p;
  std::ostringstream out, err;
  p.code = rr::ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

// A folder with a file in it, for the cases that need real paths.
class OptionsFilesTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture. The process number in the folder name keeps test
  // processes that run side by side out of each other's files.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rr-options-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    std::ofstream(File()) << "# rimrivals input record 1\n";
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string File() const { return (dir / "input.txt").string(); }
  std::string In(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

// Runs every bad command line through the parser and asks for the same three things: code 2, a
// single line of error text, and the "rimrivals: " prefix on it. A new option with limits needs
// its bad values added to this table.
TEST_F(OptionsFilesTest, BadValuesGiveOneLineAndCodeTwo) {
  // A hard link has a path of its own that no clean-up of "." or ".." can turn into the first one.
  // The case that records to it is refused only if the files themselves are compared, not just
  // their names.
  fs::create_hard_link(File(), In("linked.txt"));
  // The limits are tried one step outside: 9223372036854775808 is 2^63, one more than the frame
  // count may be, and 18446744073709551616 is 2^64, one more than the largest seed.
  // GoodValuesAreRead takes the values just inside.
  const std::vector<std::vector<std::string>> cases = {
      // Whole numbers: digits only, within 1 .. 2^63-1 frames and 0 .. 2^64-1 seeds.
      {"--frames", "abc"},
      {"--frames", "0"},
      {"--frames", "-1"},
      {"--frames", "9223372036854775808"},
      {"--frames", "1e3"},
      {"--frames", "0x10"},
      {"--frames", "+5"},
      {"--frames", ""},
      {"--frames"},
      {"--frames="},
      {"--frames", "5", "--frames", "6"},
      {"--seed", "-1"},
      {"--seed", ""},
      {"--seed", "18446744073709551616"},
      {"--seed", "1.5"},
      {"--seed", " 7"},
      // Times: finite, plain decimals, within the run's limits.
      {"--seconds", "-3"},
      {"--seconds", "0"},
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--seconds", "1e300"},
      {"--seconds", "0x1p3"},
      {"--seconds", ""},
      {"--screenshot", In("a.png"), "--at", "x"},
      {"--screenshot", In("a.png"), "--at", "-1"},
      {"--screenshot", In("a.png"), "--at", "1e300"},
      {"--screenshot", In("a.png"), "--at", "nan"},
      {"--screenshot", In("a.png"), "--at", "1,,2"},
      {"--screenshot", In("a.png"), "--at", ""},
      {"--at", "1"},
      // Sizes.
      {"--size", "10x"},
      {"--size", "12x9999999"},
      {"--size", "32x32"},
      {"--size", "540x960x3"},
      {"--size", "+540x960"},
      {"--size", ""},
      // Flags take no value.
      {"--headless=yes"},
      {"--fullscreen=3"},
      {"--headless=true"},
      {"--two-players=1"},
      // A bot for the first player, or "both".
      {"--autoplay=1"},
      {"--autoplay", "bots"},
      {"--autoplay="},
      {"--autoplay", ""},
      // A friendly match is played alone: no tournament's match or count beside it.
      {"--two-players", "--start-match"},
      {"--autoplay", "both", "--start-match"},
      {"--two-players", "--tournaments", "1"},
      {"--autoplay=both", "--tournaments", "1"},
      // Texts and folders.
      {"--data-dir", ""},
      {"--data-dir", File()},
      {"--deep-link", ""},
      // Output files are checked before anything starts.
      {"--trace", ""},
      {"--trace", In("missing/t.jsonl")},
      {"--trace", In("sub")},
      {"--record", In("sub") + "/"},
      {"--screenshot", In("missing/s.png")},
      // Input files.
      {"--replay", In("missing.txt")},
      {"--replay", In("sub")},
      {"--check-csv", In("missing.csv")},
      // A recording never goes over the replay it reads: same file by any name.
      {"--record", File(), "--replay", File()},
      {"--record", In("./input.txt"), "--replay", File()},
      {"--record", In("linked.txt"), "--replay", File()},
      // Phone-service stand-ins.
      {"--game-services", "maybe"},
      {"--game-services", ""},
      {"--push-message", "hackerupdate"},
      {"--push-message", "=1"},
      {"--push-message", "a=1,,b=2"},
      {"--push-message", "a=1,a=2"},
      {"--push-message", ""},
      {"--print-notifications=1"},
      // The loop's tools.
      {"--tournaments", "0"},
      {"--tournaments", "x"},
      {"--tournaments", "99999999999"},
      {"--ads", "sometimes"},
      {"--ads", ""},
      {"--dev=1"},
      {"--open-screen", "NoSuchScreen"},
      {"--open-screen", "DiamondScreen:9,9"},
      {"--open-screen", "TrophyScreen:1"},
      {"--open-screen", ""},
      // The rest.
      {"--screenshot", In("a.png"), "--headless"},
      {"--no-such-flag"},
      {"stray"},
  };
  int tried = 0, refused = 0;
  for (const auto& c : cases) {
    std::string name;
    // Joins the arguments into a label for failure messages. An empty argument is shown as ''
    // because it would otherwise vanish, and {"--seed", ""} would read the same as a missing
    // value.
    for (const auto& a : c) name += (name.empty() ? "" : " ") + (a.empty() ? std::string("''") : a);
    SCOPED_TRACE(name);
    Parsed p = Parse(c);
    ++tried;
    // An empty code compares unequal to 2, so a command line that was wrongly accepted counts as a
    // failure here without a check of its own.
    const bool ok =
        p.code == 2 && std::count(p.err.begin(), p.err.end(), '\n') == 1 && p.err.starts_with("rimrivals: ");
    // Adds 1 for true and 0 for false, which gives the totals printed after the loop.
    refused += ok;
    EXPECT_TRUE(ok) << "code " << (p.code ? std::to_string(*p.code) : "none") << ", error: " << p.err;
  }
  std::printf("bad options: tried %d / refused %d / accepted %d\n", tried, refused, tried - refused);
}

TEST_F(OptionsFilesTest, GoodValuesAreRead) {
  // Uses the largest allowed numbers, 2^63-1 frames and 2^64-1 seeds, so a parser that went
  // through a double or a signed 64-bit seed would lose digits or overflow. The record and trace
  // files need not exist, only the folders they go into.
  Parsed p = Parse({"--headless", "--frames", "9223372036854775807", "--seed", "18446744073709551615",
                    "--data-dir", "/tmp/rr", "--size", "720x1008", "--direct", "--seconds", "2.5", "--replay",
                    File(), "--record", In("out.txt"), "--trace", In("sub/t.jsonl")});
  ASSERT_FALSE(p.code.has_value()) << p.err;
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.frames, 9223372036854775807LL);
  EXPECT_EQ(p.options.seed, 18446744073709551615ULL);
  EXPECT_TRUE(p.options.seedGiven);
  EXPECT_EQ(p.options.dataDir, "/tmp/rr");
  EXPECT_EQ(p.options.width, 720);
  EXPECT_EQ(p.options.height, 1008);
  EXPECT_TRUE(p.options.direct);
  EXPECT_EQ(p.options.seconds, 2.5);
  EXPECT_EQ(p.options.replay, fs::path(File()));
  EXPECT_EQ(p.err, "");

  // Times may come as a comma list, as repeated options, or both, and they are kept in the order
  // given. "0.5,2", then 3, then 0 gives {0.5, 2, 3, 0}: nothing is sorted, and 0 is a valid time.
  Parsed shots = Parse({"--screenshot", In("s.png"), "--at", "0.5,2", "--at", "3", "--at", "0"});
  ASSERT_FALSE(shots.code.has_value()) << shots.err;
  EXPECT_EQ(shots.options.screenshotTimes, (std::vector<double>{0.5, 2, 3, 0}));
}

TEST_F(OptionsFilesTest, ScreenshotTimeAfterTheEndOfTheRunIsWarnedAbout) {
  // 120 frames make a run of 2 s, that is 60 frames a second. The shot at 1 s falls inside it and
  // the one at 5 s does not, so one warning is expected, and the parse still lets the program go
  // on.
  Parsed p = Parse({"--screenshot", In("s.png"), "--at", "1,5", "--frames", "120"});
  ASSERT_FALSE(p.code.has_value()) << p.err;
  EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
  EXPECT_NE(p.err.find("--at 5 comes after the end of the run (2 s)"), std::string::npos) << p.err;
}

TEST(OptionsTest, ServiceOptionsAreRead) {
  Parsed plain = Parse({});
  ASSERT_FALSE(plain.code.has_value()) << plain.err;
  EXPECT_TRUE(plain.options.gameServices);
  EXPECT_FALSE(plain.options.pushMessage);

  // The message is cut at commas and each piece at its first "=", so "note=a=b" gives the key note
  // with the value a=b, and "empty=" gives an empty value. An empty key is another matter: "=1" is
  // among the refused cases.
  Parsed p = Parse({"--game-services", "off", "--push-message",
                    "hackerupdate=1,note=a=b,empty=", "--print-notifications", "--print-leaderboard"});
  ASSERT_FALSE(p.code.has_value()) << p.err;
  EXPECT_FALSE(p.options.gameServices);
  ASSERT_TRUE(p.options.pushMessage);
  EXPECT_EQ(*p.options.pushMessage,
            (engine::PushData{{"hackerupdate", "1"}, {"note", "a=b"}, {"empty", ""}}));
  EXPECT_TRUE(p.options.printNotifications);
  EXPECT_TRUE(p.options.printLeaderboard);
}

TEST(OptionsTest, TheLoopsToolsAreRead) {
  // The screen's name ends at the colon, and what follows is kept as plain text:
  // "DiamondScreen:1,15" gives the type DiamondScreen and the arguments "1,15".
  Parsed p = Parse(
      {"--autoplay", "--tournaments", "2", "--ads", "fail", "--dev", "--open-screen", "DiamondScreen:1,15"});
  ASSERT_FALSE(p.code.has_value()) << p.err;
  EXPECT_EQ(p.options.tournaments, 2);
  EXPECT_EQ(p.options.ads, rr::AdsMode::Fail);
  EXPECT_TRUE(p.options.dev);
  ASSERT_TRUE(p.options.openScreen);
  EXPECT_EQ(p.options.openScreen->type, "DiamondScreen");
  EXPECT_EQ(p.options.openScreen->arguments, "1,15");
  // Without a colon the arguments are an empty text, while the screen itself is still set.
  Parsed defaults = Parse({"--open-screen", "TrophyScreen"});
  ASSERT_FALSE(defaults.code.has_value()) << defaults.err;
  EXPECT_EQ(defaults.options.ads, rr::AdsMode::Available);
  EXPECT_FALSE(defaults.options.dev);
  EXPECT_EQ(defaults.options.openScreen->arguments, "");
}

// The value of --autoplay is optional, so the parser has to look at the next argument before
// taking it. "both" is taken, a following option is left alone, and by the table of bad values
// another word such as "bots" is refused.
TEST(OptionsTest, AutoplayTakesBothOrNothing) {
  struct Case {
    std::vector<std::string> args;
    bool autoplay;
    bool both;
    bool twoPlayers;
  };
  const Case cases[] = {
      {{}, false, false, false},
      {{"--autoplay"}, true, false, false},
      {{"--autoplay", "--seed", "4"}, true, false, false},
      {{"--autoplay", "both"}, true, true, false},
      {{"--autoplay=both", "--two-players"}, true, true, true},
      {{"--two-players", "--autoplay"}, true, false, true},
      {{"--two-players"}, false, false, true},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    ASSERT_FALSE(p.code.has_value()) << p.err;
    EXPECT_EQ(p.options.autoplay, c.autoplay);
    EXPECT_EQ(p.options.autoplayBoth, c.both);
    EXPECT_EQ(p.options.twoPlayers, c.twoPlayers);
    // Shows that --autoplay did not swallow the option after it: in {"--autoplay", "--seed", "4"}
    // the seed must still arrive as 4.
    if (c.args.size() > 1 && c.args[1] == "--seed") {
      EXPECT_EQ(p.options.seed, 4u);
    }
  }
}

TEST(OptionsTest, HelpListsEveryOptionAndVersionPrints) {
  Parsed help = Parse({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* opt : {"--headless",
                          "--frames",
                          "--seconds",
                          "--seed",
                          "--data-dir",
                          "--direct",
                          "--print-store",
                          "--check-csv",
                          "--version",
                          "--size",
                          "--fullscreen",
                          "--screenshot",
                          "--at",
                          "--deep-link",
                          "--start-match",
                          "--autoplay",
                          "--two-players",
                          "--trace",
                          "--record",
                          "--replay",
                          "--print-notifications",
                          "--print-leaderboard",
                          "--game-services",
                          "--push-message",
                          "--tournaments",
                          "--ads",
                          "--dev",
                          "--open-screen"}) {
    EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
  }
  Parsed version = Parse({"--version"});
  EXPECT_EQ(version.code, 0);
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(version.out.rfind("rimrivals ", 0), 0u);
}

// Puts an environment variable back as it was when the test ends.
class EnvVar {
 public:
  // The value is copied into a string because the pointer from getenv may no longer hold after a
  // later setenv. An unset variable leaves `old` empty, which keeps it apart from one that is set
  // to an empty text.
  explicit EnvVar(const char* name) : name(name) {
    if (const char* v = std::getenv(name)) old = v;
  }
  ~EnvVar() {
    if (old) {
      setenv(name, old->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the string literals used here
  // do.
  const char* name;
  std::optional<std::string> old;
};

TEST(OptionsTest, DataDirFollowsXdgThenHomeThenTheUserDatabase) {
  // The guards come before the first setenv, so they hold the values the process started with and
  // restore them even when an ASSERT leaves the test early.
  EnvVar home("HOME"), data("XDG_DATA_HOME"), state("XDG_STATE_HOME");
  setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  EXPECT_EQ(rr::DefaultDataDir(), fs::path("/tmp/xdg-data/rimrivals"));
  // A relative XDG folder does not count, so the choice moves on to HOME although the variable is
  // set.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(rr::DefaultDataDir(), fs::path("/home/player/.local/share/rimrivals"));
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(rr::DefaultStateDir(), fs::path("/home/player/.local/state/rimrivals"));

  // Without HOME the folder comes from the user database, never from a shared temporary folder.
  unsetenv("XDG_DATA_HOME");
  // An empty and a relative HOME are both treated as no HOME at all. XDG_DATA_HOME is unset by
  // now, so neither variable can supply the folder.
  for (const char* value : {"", "relative/home"}) {
    SCOPED_TRACE(std::string("HOME='") + value + "'");
    setenv("HOME", value, 1);
    const auto dir = rr::DefaultDataDir();
    // Whether a home folder is found depends on the machine's user, so both outcomes are accepted:
    // a folder below that home, or no folder at all.
    if (rr::HomeFolder()) {
      ASSERT_TRUE(dir.has_value());
      EXPECT_EQ(*dir, *rr::HomeFolder() / ".local/share/rimrivals");
      EXPECT_TRUE(fs::is_directory(*rr::HomeFolder()));
    } else {
      EXPECT_FALSE(dir.has_value());
    }
    EXPECT_FALSE(dir && dir->string().starts_with(fs::temp_directory_path().string()));
  }
  // HOME is still "relative/home" from the last round of the loop. The parsed options must follow
  // the same rule as DefaultDataDir, with an empty path standing for no folder.
  Parsed p = Parse({"--headless"});
  EXPECT_EQ(p.options.dataDir, rr::DefaultDataDir().value_or(fs::path()));
}

}  // namespace
