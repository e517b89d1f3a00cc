#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

struct Parsed {
  std::optional<int> code;
  rr::AppOptions options;
  std::string out;
  std::string err;
};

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

TEST(OptionsTest, BadValuesGiveOneLineAndCodeTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "abc"},
      {"--frames", "0"},
      {"--seconds", "-3"},
      {"--seconds", "nan"},
      {"--size", "10x"},
      {"--size", "12x9999999"},
      {"--size", "32x32"},
      {"--at", "1"},
      {"--no-such-flag"},
      {"--seed", "-1"},
      {"--screenshot", "a.png", "--at", "x"},
      {"--game-services", "maybe"},
      {"--push-message", "hackerupdate"},
      {"--push-message", "=1"},
      {"--push-message", "a=1,,b=2"},
      {"--push-message", "a=1,a=2"},
  };
  for (const auto& c : cases) {
    Parsed p = Parse(c);
    SCOPED_TRACE(c.front() + (c.size() > 1 ? " " + c[1] : ""));
    ASSERT_TRUE(p.code.has_value());
    EXPECT_EQ(*p.code, 2);
    EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
  }
}

TEST(OptionsTest, GoodValuesAreRead) {
  Parsed p = Parse({"--headless", "--frames", "600", "--seed", "7", "--data-dir", "/tmp/rr", "--size",
                    "720x1008", "--direct"});
  ASSERT_FALSE(p.code.has_value()) << p.err;
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.frames, 600);
  EXPECT_EQ(p.options.seed, 7u);
  EXPECT_TRUE(p.options.seedGiven);
  EXPECT_EQ(p.options.dataDir, "/tmp/rr");
  EXPECT_EQ(p.options.width, 720);
  EXPECT_EQ(p.options.height, 1008);
  EXPECT_TRUE(p.options.direct);

  Parsed shots = Parse({"--screenshot", "s.png", "--at", "0.5,2", "--at", "3"});
  ASSERT_FALSE(shots.code.has_value()) << shots.err;
  EXPECT_EQ(shots.options.screenshotTimes, (std::vector<double>{0.5, 2, 3}));
}

TEST(OptionsTest, ServiceOptionsAreRead) {
  Parsed plain = Parse({});
  ASSERT_FALSE(plain.code.has_value()) << plain.err;
  EXPECT_TRUE(plain.options.gameServices);
  EXPECT_FALSE(plain.options.pushMessage);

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
  Parsed p = Parse(
      {"--autoplay", "--tournaments", "2", "--ads", "fail", "--dev", "--open-screen", "DiamondScreen:1,15"});
  ASSERT_FALSE(p.code.has_value()) << p.err;
  EXPECT_EQ(p.options.tournaments, 2);
  EXPECT_EQ(p.options.ads, rr::AdsMode::Fail);
  EXPECT_TRUE(p.options.dev);
  ASSERT_TRUE(p.options.openScreen);
  EXPECT_EQ(p.options.openScreen->type, "DiamondScreen");
  EXPECT_EQ(p.options.openScreen->arguments, "1,15");
  Parsed defaults = Parse({"--open-screen", "TrophyScreen"});
  ASSERT_FALSE(defaults.code.has_value()) << defaults.err;
  EXPECT_EQ(defaults.options.ads, rr::AdsMode::Available);
  EXPECT_FALSE(defaults.options.dev);
  EXPECT_EQ(defaults.options.openScreen->arguments, "");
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
  EXPECT_EQ(version.out.rfind("rimrivals ", 0), 0u);
}

TEST(OptionsTest, DataDirFollowsXdg) {
  setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  EXPECT_EQ(rr::DefaultDataDir(), "/tmp/xdg-data/rimrivals");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(rr::DefaultDataDir(), "/home/player/.local/share/rimrivals");
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
