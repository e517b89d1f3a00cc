// The screen bot of --autoplay back from a tournament with diamonds to spend, on the real main scene:
// it dismisses the tutorial, unlocks in the cheapest rarity while it can pay, plays with each unlock,
// watches the video while it is offered and goes back to play; the trace's unlock, select and
// diamonds lines tell the same story as the store.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/MatchSession.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/Scenes.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameStateManager.h"
#include "tests/support/HeadlessGame.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

constexpr int CHARACTER_PRICES[16] = {0,   75,  125,  175,  225,  275,  300,  500,
                                      700, 900, 1100, 1300, 1500, 2500, 3500, 4500};
constexpr int HOOP_PRICES[12] = {0, 75, 125, 175, 225, 275, 300, 500, 700, 900, 1000, 1675};

// The start index of the rarity group of catalog item `index`.
int GroupStart(bool hoop, int index) {
  const std::vector<int> starts = hoop ? std::vector<int>{0, 6, 10} : std::vector<int>{0, 6, 12};
  int start = 0;
  for (int s : starts) {
    if (index >= s) start = s;
  }
  return start;
}

struct Line {
  long long frame;
  std::string event;
  std::string kind;
  long long a = 0;  // index, or the change of the balance
  long long b = 0;  // price, or the balance
};

std::vector<Line> Read(const fs::path& path) {
  const std::regex item(
      R"re(\{"frame":(\d+),"event":"(unlock|select)","kind":"(\w+)","index":(\d+)(?:,"price":(\d+))?\})re");
  const std::regex diamonds(R"re(\{"frame":(\d+),"event":"diamonds","change":(-?\d+),"balance":(-?\d+)\})re");
  const std::regex ad(R"re(\{"frame":(\d+),"event":"ad","placement":"(\w+)","result":(true|false)\})re");
  std::vector<Line> lines;
  std::ifstream in(path);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (std::regex_match(text, m, item))
      lines.push_back({std::stoll(m[1]), m[2], m[3], std::stoll(m[4]), m[5].matched ? std::stoll(m[5]) : 0});
    else if (std::regex_match(text, m, diamonds))
      lines.push_back({std::stoll(m[1]), "diamonds", "", std::stoll(m[2]), std::stoll(m[3])});
    else if (std::regex_match(text, m, ad))
      lines.push_back({std::stoll(m[1]), "ad", m[2], m[3] == "true", 0});
  }
  return lines;
}

TEST(ShoppingBot, BuysWhileItCanPaysTheTablesPricesPlaysWithEachUnlockAndTheStoreAgrees) {
  const fs::path dir = fs::temp_directory_path() / ("rimrivals-shop-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  MatchToolsOptions options;
  options.autoplay = true;
  options.seed = 5;
  options.tournaments = 1;
  options.trace = dir / "trace.jsonl";
  MatchSession session(options);
  std::string error;
  ASSERT_TRUE(session.Open(error)) << error;
  game::testing::HeadlessGameOptions gameOptions;
  gameOptions.seed = 5;
  gameOptions.loadNow = false;
  game::testing::HeadlessGame game(gameOptions);
  // Videos succeed at once; the first final has just set the tutorial pending.
  game.GetEngine().SetDevelopmentRun(true);
  constexpr int START = 1500;
  game.store.SetInt("FirstAdShown", 0);
  game.store.SetInt("currentDiamonds", START);
  game.store.SetInt("CustomizationTutorialStatus", 1);
  session.Install(game.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
  game.Load();
  // The end of a tournament: its trophy screen, which leads back to the main menu.
  game::MenuController::instance->ClearMenusList();
  game::MenuController::instance->ShowMenu(game::MenuType::TrophyScreen, "");
  ASSERT_TRUE(game.RunUntil([&] { return session.IsDone(); }, 300));
  std::string flushError;
  ASSERT_TRUE(session.Flush(flushError)) << flushError;

  const std::vector<Line> lines = Read(options.trace.value());
  std::map<std::pair<bool, int>, int> owned;  // unlocked so far per rarity group
  long long sum = 0;
  int unlocks = 0, videos = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    if (line.event == "diamonds") sum += line.a;
    if (line.event == "ad" && line.kind == "CustomizationScreenRewardedAd") ++videos;
    if (line.event != "unlock") continue;
    ++unlocks;
    const bool hoop = line.kind == "hoop";
    const int start = GroupStart(hoop, static_cast<int>(line.a));
    // Each group holds its free item (index 0) from the start.
    const int already = owned[{hoop, start}]++ + (start == 0 ? 1 : 0);
    EXPECT_EQ(line.b, hoop ? HOOP_PRICES[start + already] : CHARACTER_PRICES[start + already])
        << "unlock " << i;
    ASSERT_GT(i, 0u);
    EXPECT_EQ(lines[i - 1].event, "diamonds");
    EXPECT_EQ(lines[i - 1].frame, line.frame);
    EXPECT_EQ(lines[i - 1].a, -line.b) << "paid exactly the price, once";
    const auto chosen =
        std::find_if(lines.begin() + static_cast<long>(i) + 1, lines.end(),
                     [](const Line& l) { return l.event == "select" || l.event == "unlock"; });
    ASSERT_NE(chosen, lines.end());
    EXPECT_EQ(chosen->event, "select") << "each unlock is played with before the next";
    EXPECT_EQ(chosen->kind, line.kind);
    EXPECT_EQ(chosen->a, line.a);
    EXPECT_TRUE(hoop ? game.store.GetInt("hoopUnlockedStatuses_" + std::to_string(line.a)) == 1
                     : game.store.GetInt("characterUnlockedStatuses_" + std::to_string(line.a)) == 1);
  }
  EXPECT_GE(unlocks, 8);
  EXPECT_EQ(videos, 3) << "watched while offered";
  EXPECT_EQ(game.store.GetInt("currentDiamonds", -1), START + sum);
  EXPECT_EQ(game.store.GetInt("CustomizationTutorialStatus", -1), 100);
  // Nothing left it could pay for: the cheapest offer of each panel costs more than what is left.
  const int left = game::GameStateManager::instance->GetCurrentDiamonds();
  for (bool hoop : {false, true}) {
    const std::vector<int> groups = hoop ? std::vector<int>{0, 6, 10, 12} : std::vector<int>{0, 6, 12, 16};
    for (size_t g = 0; g + 1 < groups.size(); ++g) {
      int unlocked = 0;
      for (int i = groups[g]; i < groups[g + 1]; ++i)
        unlocked += game.store.GetInt((hoop ? "hoopUnlockedStatuses_" : "characterUnlockedStatuses_") +
                                      std::to_string(i)) == 1;
      if (unlocked == groups[g + 1] - groups[g]) continue;
      EXPECT_LT(left, hoop ? HOOP_PRICES[groups[g] + unlocked] : CHARACTER_PRICES[groups[g] + unlocked]);
      break;
    }
  }
  EXPECT_TRUE(game::MenuController::instance->IsOnTop(game::MenuType::MainMenuScreen));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rr
