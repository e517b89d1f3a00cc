/*
 * Checks the tuning values with name files written by the tests as well as the shipped one,
 * covering parsing, random draws, trophy rewards and fixed prices. A name file must be in place
 * and its folder added as a root before the tuning boots, which the fixture's helper takes care
 * of. Random results are drawn hundreds of times and collected in sets, so that a stray value or
 * one that never turns up shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/game/progression/ProgressionWorld.h"

namespace game::testing {
namespace {

class GameTuningValuesTest : public ::testing::Test {
 protected:
  // Tuning values that read `names` as their AI name file.
  GameTuningValues& BootWithNames(const std::string& names) {
    resources.Write("CSVs/AINames.csv", names);
    world.engine.GetResources().AddRoot(resources.root);
    return world.BootTuning();
  }

  // Declared before the world so the folder outlives it: members are destroyed in reverse order.
  TempResources resources;
  ProgressionWorld world;
};

TEST_F(GameTuningValuesTest, TheShippedNameListHoldsEnoughNamesForATournament) {
  // No test file is written here, so the names come from the shipped resources.
  const auto& names = world.BootTuning().GetAllAINames();
  EXPECT_GE(names.size(), 3u);
  for (const auto& name : names) EXPECT_FALSE(name.empty());
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "duplicate names";
}

TEST_F(GameTuningValuesTest, OnlyNonEmptyFirstCellsBecomeNames) {
  // Further columns are ignored; an empty line or first cell and the trailing
  // line feed add none.
  auto& tuning = BootWithNames("Ace,ignored\nBlaze\n\n,NoName\n\"Comet, Jr.\"\nDash\n");
  EXPECT_EQ(tuning.GetAllAINames(), (std::vector<std::string>{"Ace", "Blaze", "Comet, Jr.", "Dash"}));
  EXPECT_EQ(GameTuningValues::instance, &tuning);
}

TEST_F(GameTuningValuesTest, ByteOrderMarkOfTheNameFileIsNotPartOfTheFirstName) {
  // The literal is split because a hex escape takes in every hex digit that follows, and "Ace"
  // consists of nothing else.
  auto& tuning = BootWithNames(
      "\xEF\xBB\xBF"
      "Ace\nBlaze\nComet\n");
  EXPECT_EQ(tuning.GetAllAINames(), (std::vector<std::string>{"Ace", "Blaze", "Comet"}));
}

TEST_F(GameTuningValuesTest, ThreeRandomNamesComeFromThreeDifferentPlaces) {
  auto& tuning = BootWithNames("Ace\nBlaze\nComet\nDash\nEcho\n");
  const std::set<std::string> all{"Ace", "Blaze", "Comet", "Dash", "Echo"};
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) {
    const auto names = tuning.GetThreeRandomAINames();
    // A set drops repeats, so a size of 3 means no name came twice in one call.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
    for (const auto& name : names) {
      EXPECT_TRUE(all.contains(name)) << name;
      drawn.insert(name);
    }
  }
  EXPECT_EQ(drawn, all);
}

TEST_F(GameTuningValuesTest, ExactlyThreeNamesComeBackInRandomOrders) {
  auto& tuning = BootWithNames("Ace\nBlaze\nComet\n");
  std::set<Tournament::Names> orders;
  for (int i = 0; i < 200; ++i) {
    auto names = tuning.GetThreeRandomAINames();
    // Stored before sorting; afterwards all orders would look alike and the set would end with 1
    // entry instead of 3! = 6.
    orders.insert(names);
    std::ranges::sort(names);
    EXPECT_EQ(names, (Tournament::Names{"Ace", "Blaze", "Comet"}));
  }
  EXPECT_EQ(orders.size(), 6u);
}

TEST_F(GameTuningValuesTest, AShortNameListIsDrawnFromAgainAndAnEmptyOneGivesEmptyNames) {
  auto& shortList = BootWithNames("Ace\nBlaze\n");
  const auto names = shortList.GetThreeRandomAINames();
  // The first two draws use the list up; the third starts on it again.
  EXPECT_NE(names[0], names[1]);
  for (const auto& name : names) EXPECT_TRUE(name == "Ace" || name == "Blaze") << name;

  // The old node is destroyed and a frame run before booting again on the rewritten file. The
  // shortList reference must not be used after that, while names is a copy.
  resources.Write("CSVs/AINames.csv", "\n");
  world.engine.GetScene().Destroy(&shortList.GetNode());
  world.Frame();
  auto& empty = world.BootTuning();
  EXPECT_TRUE(empty.GetAllAINames().empty());
  EXPECT_EQ(empty.GetThreeRandomAINames(), (Tournament::Names{"", "", ""}));
}

TEST_F(GameTuningValuesTest, TrophyDiamondsCoverTheirWholeRangesAndNothingElse) {
  auto& tuning = world.BootTuning();
  const std::map<int, std::pair<int, int>> ranges{{1, {1, 3}}, {2, {5, 10}}, {3, {15, 20}}};
  for (const auto& [trophy, range] : ranges) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(tuning.GetTrophyDiamonds(trophy));
    EXPECT_EQ(*seen.begin(), range.first) << trophy;
    EXPECT_EQ(*seen.rbegin(), range.second) << trophy;
    // With the smallest and largest amounts fixed above, the count rules out gaps: trophy 2 must
    // give 10 - 5 + 1 = 6 different ones.
    EXPECT_EQ(static_cast<int>(seen.size()), range.second - range.first + 1) << trophy;
  }
  for (int other : {0, 4, -1}) EXPECT_EQ(tuning.GetTrophyDiamonds(other), 0) << other;
}

TEST_F(GameTuningValuesTest, PriceTablesRiseWithinEachRarityGroup) {
  auto& tuning = world.BootTuning();
  // Whole tables are compared, so a changed price or an added item has to be entered here too.
  EXPECT_EQ(tuning.GetCharacterPrices(), (std::vector<int>{0, 75, 125, 175, 225, 275, 300, 500, 700, 900,
                                                           1100, 1300, 1500, 2500, 3500, 4500}));
  EXPECT_EQ(tuning.GetHoopPrices(),
            (std::vector<int>{0, 75, 125, 175, 225, 275, 300, 500, 700, 900, 1000, 1675}));
  EXPECT_EQ(tuning.GetDiamond5xRate(), 4);
  EXPECT_EQ(tuning.GetCustomizationScreenAdReward(), 30);
  EXPECT_EQ(tuning.GetCustomizationScreenAdLimit(), 3);
  EXPECT_EQ(tuning.GetCustomizationScreenAdCooldown(), 1800);
  EXPECT_EQ(tuning.GetDiamondSpawnTimeFirst(), 5.0f);
  EXPECT_EQ(tuning.GetDiamondSpawnTime(), 10.0f);
}

}  // namespace
}  // namespace game::testing
