// The match tools' command-line options.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace rr {
namespace {

std::optional<int> Parse(std::vector<const char*> args, AppOptions& o, std::string& error) {
  args.insert(args.begin(), "rimrivals");
  std::ostringstream out;
  std::ostringstream err;
  auto code = ParseOptions(static_cast<int>(args.size()), args.data(), o, out, err);
  error = err.str() + out.str();
  return code;
}

TEST(MatchOptions, ToolsAreReadFromTheCommandLine) {
  AppOptions o;
  std::string text;
  ASSERT_FALSE(Parse({"--start-match", "--autoplay", "--trace", "t.jsonl", "--record", "r.txt"}, o, text))
      << text;
  EXPECT_TRUE(o.startMatch);
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.trace, std::filesystem::path("t.jsonl"));
  EXPECT_EQ(o.record, std::filesystem::path("r.txt"));
  EXPECT_FALSE(o.replay);
}

TEST(MatchOptions, RecordAndReplayMustBeDifferentFiles) {
  AppOptions o;
  std::string text;
  EXPECT_EQ(Parse({"--record", "x.txt", "--replay", "x.txt"}, o, text), 2);
  EXPECT_NE(text.find("different files"), std::string::npos) << text;
  EXPECT_EQ(Parse({"--trace"}, o, text), 2);
}

TEST(MatchOptions, FrameStatsMustNotNameAFileTheRunUses) {
  AppOptions o;
  std::string text;
  ASSERT_FALSE(Parse({"--frame-stats", "frames.tsv", "--trace", "t.jsonl"}, o, text)) << text;
  EXPECT_EQ(o.frameStats, std::filesystem::path("frames.tsv"));
  const std::vector<std::vector<const char*>> clashes = {
      {"--trace", "f.tsv"}, {"--record", "./f.tsv"}, {"--replay", "f.tsv"}, {"--screenshot", "sub/../f.tsv"}};
  for (const auto& clash : clashes) {
    SCOPED_TRACE(clash[0]);
    AppOptions fresh;
    EXPECT_EQ(Parse({"--frame-stats", "f.tsv", clash[0], clash[1]}, fresh, text), 2);
    EXPECT_NE(text.find("--frame-stats and " + std::string(clash[0]) + " must name different files"),
              std::string::npos)
        << text;
  }
}

TEST(MatchOptions, HelpNamesEveryTool) {
  AppOptions o;
  std::string text;
  EXPECT_EQ(Parse({"--help"}, o, text), 0);
  for (const char* name :
       {"--start-match", "--autoplay", "--trace", "--record", "--replay", "--direct", "--frame-stats"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace rr
