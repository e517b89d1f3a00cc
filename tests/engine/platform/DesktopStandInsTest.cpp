/*
 * Checks the JSON lines files that the desktop analytics and attribution services write, one
 * record per event or call. The fixture gives each test its own folder path; a test constructs a
 * service on it, makes calls, then reads the file back as parsed lines or raw text. Besides the
 * record format, the tests cover appending to an existing file, a torn last line, an absent or
 * unusable folder, and keeping the developer key out of the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DesktopAnalytics.h"
#include "engine/platform/DesktopAttribution.h"
#include "engine/platform/DesktopEngineAnalytics.h"
#include "tests/engine/platform/JsonValue.h"

using platformtest::JsonValue;
using platformtest::ReadJsonLines;

namespace {

// A fresh analytics folder per test, removed afterwards.
class DesktopStandInsTest : public testing::Test {
 protected:
  // Process id and test name keep parallel runs apart, and leftovers under the same name are
  // cleared first. The analytics folder itself is not created here, so the services have to do it.
  DesktopStandInsTest() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::path(testing::TempDir()) /
           ("rr-platform-" + std::to_string(getpid()) + "-" + info->name());
    std::filesystem::remove_all(root);
    folder = root / "analytics";
  }
  ~DesktopStandInsTest() override {
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // A line that does not parse fails the test and is left out, so later indexes shift; callers
  // therefore check the size first.
  std::vector<JsonValue> Lines(const char* file) {
    std::vector<JsonValue> out;
    for (auto& line : ReadJsonLines((folder / file).string())) {
      EXPECT_TRUE(line) << "every line of " << file << " is JSON";
      if (line) out.push_back(*line);
    }
    return out;
  }
  // A file that cannot be opened reads as an empty string.
  static std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path root;
  std::filesystem::path folder;
};

void ExpectParameter(const JsonValue& p, const char* name, const char* type) {
  EXPECT_EQ(p["name"].AsString(), name);
  EXPECT_EQ(p["type"].AsString(), type) << name;
}

TEST_F(DesktopStandInsTest, EngineAnalyticsWritesTheMapWithEveryValueTypeInOrder) {
  engine::DesktopEngineAnalytics service(folder);
  // One value of each type. The 1 << 40 does not fit in 32 bits, and the string has a line break
  // and quotes that must be escaped to keep the record on one line.
  service.CustomEvent("Mixed", {{"none", std::monostate{}},
                                {"flag", true},
                                {"i", 7},
                                {"l", std::int64_t{1} << 40},
                                {"f", 1.5f},
                                {"d", 0.25},
                                {"s", "line\n\"two\""}});
  service.CustomEvent("AppLaunch", {});

  // The service is still alive here, so its records must reach the file without waiting for the
  // destructor.
  auto lines = Lines(engine::DesktopEngineAnalytics::FILE_NAME);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0]["timestamp"].IsNumber());
  EXPECT_EQ(lines[0]["event"].AsString(), "Mixed");
  const auto& params = lines[0]["parameters"].AsArray();
  ASSERT_EQ(params.size(), 7u);
  ExpectParameter(params[0], "none", "none");
  EXPECT_TRUE(params[0]["value"].IsNull());
  ExpectParameter(params[1], "flag", "bool");
  EXPECT_TRUE(params[1]["value"].AsBool());
  ExpectParameter(params[2], "i", "int");
  EXPECT_EQ(params[2]["value"].AsNumber(), 7);
  ExpectParameter(params[3], "l", "long");
  // 2 to the power 40, which a double holds exactly.
  EXPECT_EQ(params[3]["value"].AsNumber(), 1099511627776.0);
  ExpectParameter(params[4], "f", "float");
  EXPECT_EQ(params[4]["value"].AsNumber(), 1.5);
  ExpectParameter(params[5], "d", "double");
  ExpectParameter(params[6], "s", "string");
  EXPECT_EQ(params[6]["value"].AsString(), "line\n\"two\"");
  EXPECT_EQ(lines[1]["event"].AsString(), "AppLaunch");
  // An event without parameters still carries the array, empty.
  EXPECT_TRUE(lines[1]["parameters"].AsArray().empty());
}

TEST_F(DesktopStandInsTest, AnalyticsWritesTypedParametersAndAppendsAcrossRuns) {
  {
    // The inner scope ends the first service before the second opens the same file, as two runs of
    // the program would.
    engine::DesktopAnalytics first(folder);
    first.LogEvent("CharacterUnlocked",
                   {{"TotalUnlockedCharacters", std::int64_t{4}}, {"CharUnlockedID", std::int64_t{9}}});
  }
  engine::DesktopAnalytics second(folder);
  second.LogEvent("Typed", {{"d", 2.5}, {"s", std::string("x")}});

  auto lines = Lines(engine::DesktopAnalytics::FILE_NAME);
  ASSERT_EQ(lines.size(), 2u) << "a new run appends, it does not truncate";
  const auto& unlocked = lines[0]["parameters"].AsArray();
  ASSERT_EQ(unlocked.size(), 2u);
  ExpectParameter(unlocked[0], "TotalUnlockedCharacters", "int64");
  ExpectParameter(unlocked[1], "CharUnlockedID", "int64");
  EXPECT_EQ(unlocked[1]["value"].AsNumber(), 9);
  const auto& typed = lines[1]["parameters"].AsArray();
  ExpectParameter(typed[0], "d", "double");
  ExpectParameter(typed[1], "s", "string");
}

TEST_F(DesktopStandInsTest, RecordAfterALastLineCutShortStartsALineOfItsOwn) {
  std::filesystem::create_directories(folder);
  const auto file = folder / engine::DesktopAnalytics::FILE_NAME;
  // The temporary stream closes at the end of the statement, so the half record is on disk,
  // without a newline, before the service starts.
  std::ofstream(file, std::ios::binary)
      << "{\"timestamp\":1,\"event\":\"Whole\",\"parameters\":[]}\n{\"timest";
  {
    engine::DesktopAnalytics analytics(folder);
    analytics.LogEvent("After", {});
    analytics.LogEvent("Again", {});
  }
  // Read directly, because Lines would report the torn line as a failure.
  const auto lines = ReadJsonLines(file.string());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[0]);
  EXPECT_FALSE(lines[1]) << "the torn line stays as it was";
  // Both are dereferenced below, so the test must stop if either did not parse.
  ASSERT_TRUE(lines[2] && lines[3]);
  EXPECT_EQ((*lines[2])["event"].AsString(), "After");
  EXPECT_EQ((*lines[3])["event"].AsString(), "Again");
}

TEST_F(DesktopStandInsTest, WithoutADataFolderNothingIsWrittenAnywhere) {
  engine::LogCapture log;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::create_directories(root);
  // An empty folder path could turn into a relative file name. With root as the working directory
  // such a file would land there and be noticed.
  std::filesystem::current_path(root);
  {
    engine::DesktopAnalytics analytics{std::filesystem::path()};
    analytics.LogEvent("Nowhere", {});
  }
  // The working directory belongs to the whole process, so it is put back before the checks and
  // before the fixture deletes root.
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(std::filesystem::is_empty(root));
  EXPECT_TRUE(log.Contains("there is no data folder"));
}

TEST_F(DesktopStandInsTest, AttributionRecordsEachCallButNeverTheDeveloperKey) {
  const std::string key = "Zq8RtY2pLmN4vB6xC1kJ3h";
  {
    engine::DesktopAttribution service(folder);
    service.SetDevKey(key);
    service.SetAppId("com.rimrivals.game");
    service.Init(key, "Services");
    service.ReportLaunch();
    service.TrackRichEvent("DiamondsChanged", {{"CurrentTotalDiamonds", "120"}, {"other", "no-value"}});
  }
  // Searches the raw text, so the key would be found in whichever field it appeared. The five
  // records read next show that the file was really written.
  EXPECT_EQ(Slurp(folder / engine::DesktopAttribution::FILE_NAME).find(key), std::string::npos);

  auto lines = Lines(engine::DesktopAttribution::FILE_NAME);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["call"].AsString(), "setDevKey");
  EXPECT_TRUE(lines[0]["devKeySet"].AsBool());
  EXPECT_EQ(lines[1]["appId"].AsString(), "com.rimrivals.game");
  EXPECT_EQ(lines[2]["call"].AsString(), "init");
  // The record says that a key was given, not what it was.
  EXPECT_TRUE(lines[2]["devKeySet"].AsBool());
  EXPECT_EQ(lines[2]["receiver"].AsString(), "Services");
  EXPECT_EQ(lines[3]["call"].AsString(), "launch");
  EXPECT_EQ(lines[4]["event"].AsString(), "DiamondsChanged");
  const auto& values = lines[4]["values"].AsObject();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].first, "CurrentTotalDiamonds");
  EXPECT_EQ(values[0].second.AsString(), "120");
}

TEST_F(DesktopStandInsTest, UnwritableFolderLogsOnceAndCarriesOn) {
  // A plain file where the folder should be: nothing can be created under it.
  std::ofstream(root.string() + ".blocker") << "x";
  // Lies beside root, not in it, so the fixture's cleanup would miss it and the test removes it
  // itself.
  const std::filesystem::path blocked = root.string() + ".blocker";
  engine::LogCapture log;
  engine::DesktopAnalytics service(blocked / "analytics");
  service.LogEvent("One", {});
  service.LogEvent("Two", {});
  // Two events are lost but the message appears once, so a broken folder does not flood the log.
  EXPECT_EQ(log.Count("events are dropped"), 1);
  std::filesystem::remove(blocked);
}

}  // namespace
