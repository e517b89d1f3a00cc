// The match tools' command-line options.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
  const auto file =
      std::filesystem::temp_directory_path() / ("rr-replay-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file) << "# rimrivals input record 1\n";
  const std::string same = file.string();
  const std::string spelledOtherwise = (file.parent_path() / "." / file.filename()).string();
  for (const std::string& record : {same, spelledOtherwise}) {
    AppOptions o;
    std::string text;
    EXPECT_EQ(Parse({"--record", record.c_str(), "--replay", same.c_str()}, o, text), 2) << record;
    EXPECT_NE(text.find("different files"), std::string::npos) << text;
  }
  AppOptions o;
  std::string text;
  EXPECT_EQ(Parse({"--trace"}, o, text), 2);
  std::filesystem::remove(file);
}

TEST(MatchOptions, HelpNamesEveryTool) {
  AppOptions o;
  std::string text;
  EXPECT_EQ(Parse({"--help"}, o, text), 0);
  for (const char* name : {"--start-match", "--autoplay", "--trace", "--record", "--replay", "--direct"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace rr
