// Earning and spending diamonds in the real main scene reaches all three measurement files, each in
// the form its service takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/DesktopAnalytics.h"
#include "engine/platform/DesktopAttribution.h"
#include "engine/platform/DesktopEngineAnalytics.h"
#include "game/progression/GameStateManager.h"
#include "tests/support/HeadlessGame.h"

namespace {

// A file that can't be opened gives an empty list, so an absent file shows up as a wrong line
// count in the test.
std::vector<std::string> LinesWith(const std::filesystem::path& file, const std::string& text) {
  std::vector<std::string> found;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

TEST(AnalyticsFilesTest, DiamondsChangedLandsInEveryServiceFile) {
  // The process id keeps test runs going on side by side out of each other's files; clearing the
  // directory first removes leftovers from an earlier run with the same id.
  const auto dir = std::filesystem::temp_directory_path() / ("rr-analytics-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    // The services are declared before the game and so are destroyed after it, which keeps the
    // registered pointers valid for the game's whole life. The block ends before the files are
    // read.
    engine::DesktopEngineAnalytics engineAnalytics(dir);
    engine::DesktopAnalytics analytics(dir);
    engine::DesktopAttribution attribution(dir);
    game::testing::HeadlessGameOptions options;
    // Loading waits until the three file-writing services are registered, so the scene starts with
    // them in place.
    options.loadNow = false;
    game::testing::HeadlessGame game(options);
    game.GetEngine().SetService<engine::EngineAnalyticsService>(&engineAnalytics);
    game.GetEngine().SetService<engine::AnalyticsService>(&analytics);
    game.GetEngine().SetService<engine::AttributionService>(&attribution);
    game.Load();
    ASSERT_NE(game::GameStateManager::instance, nullptr);
    // One event is expected per change: from an empty balance, 120 and then 120 - 75 = 45.
    game::GameStateManager::instance->AddDiamonds(120);
    game::GameStateManager::instance->AddDiamonds(-75);
    game.RunFrames(2);
  }
  const auto engineLines = LinesWith(dir / "engine.jsonl", "\"DiamondsChanged\"");
  const auto analyticsLines = LinesWith(dir / "analytics.jsonl", "\"DiamondsChanged\"");
  const auto attributionLines = LinesWith(dir / "attribution.jsonl", "\"DiamondsChanged\"");
  // These must stop the test on failure, because index 1 is read below.
  ASSERT_EQ(engineLines.size(), 2u);
  ASSERT_EQ(analyticsLines.size(), 2u);
  ASSERT_EQ(attributionLines.size(), 2u);
  // The balance after the spend: a typed number for the two analytics services, text for attribution.
  EXPECT_NE(engineLines[1].find("\"CurrentTotalDiamonds\""), std::string::npos) << engineLines[1];
  EXPECT_NE(engineLines[1].find("45"), std::string::npos) << engineLines[1];
  EXPECT_NE(analyticsLines[1].find("45"), std::string::npos) << analyticsLines[1];
  // The quotes are part of the search: a bare number 45 would not match, only the text form.
  EXPECT_NE(attributionLines[1].find("\"45\""), std::string::npos) << attributionLines[1];
  std::filesystem::remove_all(dir);
}

}  // namespace
