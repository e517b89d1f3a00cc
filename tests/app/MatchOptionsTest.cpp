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

// The list is taken by value so that a program name can go in front of it, since the parser is
// handed a whole argv with its name in slot 0. The result is empty when the options let the
// program go on, and holds the exit code otherwise. Both streams end up in `error`, stderr first,
// so one search covers error messages and the help text alike.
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
  // The replay input has to exist, or the parse could end with 2 for a missing file and never
  // reach the comparison of the two names.
  std::ofstream(file) << "# rimrivals input record 1\n";
  const std::string same = file.string();
  // Puts a "." step into the path, as in /tmp/./x.txt, so the two names differ as text and still
  // lead to one file.
  const std::string spelledOtherwise = (file.parent_path() / "." / file.filename()).string();
  for (const std::string& record : {same, spelledOtherwise}) {
    AppOptions o;
    std::string text;
    EXPECT_EQ(Parse({"--record", record.c_str(), "--replay", same.c_str()}, o, text), 2) << record;
    EXPECT_NE(text.find("different files"), std::string::npos) << text;
  }
  // A second, separate check: an option that needs a value but stands last on the line also gives
  // code 2.
  AppOptions o;
  std::string text;
  EXPECT_EQ(Parse({"--trace"}, o, text), 2);
  std::filesystem::remove(file);
}

TEST(MatchOptions, FrameStatsMustNotNameAFileTheRunUses) {
  AppOptions o;
  std::string text;
  ASSERT_FALSE(Parse({"--frame-stats", "frames.tsv", "--trace", "t.jsonl"}, o, text)) << text;
  EXPECT_EQ(o.frameStats, std::filesystem::path("frames.tsv"));
  // The replayed record must exist and the screenshot's folder too; the statistics file need not.
  const auto dir = std::filesystem::temp_directory_path() / ("rr-stats-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sub");
  const std::string stats = (dir / "f.tsv").string();
  std::ofstream(stats) << "# rimrivals input record 1\n";
  const std::string dotted = (dir / "." / "f.tsv").string();
  // Goes down into `sub` and back up, so it names f.tsv only once "sub/.." has been resolved.
  const std::string roundabout = (dir / "sub" / ".." / "f.tsv").string();
  const std::vector<std::vector<const char*>> clashes = {{"--trace", stats.c_str()},
                                                         {"--record", dotted.c_str()},
                                                         {"--replay", stats.c_str()},
                                                         {"--screenshot", roundabout.c_str()}};
  for (const auto& clash : clashes) {
    SCOPED_TRACE(clash[0]);
    // Each clash gets options of its own, so a value set by one parse cannot cause or hide the
    // refusal in the next.
    AppOptions fresh;
    EXPECT_EQ(Parse({"--frame-stats", stats.c_str(), clash[0], clash[1]}, fresh, text), 2);
    EXPECT_NE(text.find("--frame-stats and " + std::string(clash[0]) + " must name different files"),
              std::string::npos)
        << text;
  }
  // Not yet there: the two spellings still name one file.
  std::filesystem::remove(stats);
  AppOptions fresh;
  EXPECT_EQ(Parse({"--frame-stats", stats.c_str(), "--trace", dotted.c_str()}, fresh, text), 2);
  std::filesystem::remove_all(dir);
}

TEST(MatchOptions, HelpNamesEveryTool) {
  AppOptions o;
  std::string text;
  EXPECT_EQ(Parse({"--help"}, o, text), 0);
  // Help may go to the normal output rather than the error stream; Parse joins the two, so `text`
  // holds it either way.
  for (const char* name :
       {"--start-match", "--autoplay", "--trace", "--record", "--replay", "--direct", "--frame-stats"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace rr
