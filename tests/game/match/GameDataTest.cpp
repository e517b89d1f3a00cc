// The item catalog on the real main scene: global indices over the rarity groups and the prices.

#include <gtest/gtest.h>

#include "game/progression/GameData.h"
#include "game/progression/GameTuningValues.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

// Global indices run through common, rare and legendary in that order. Characters are 6 + 6 + 4 =
// 16, so 6 is the first rare one, 15 is legendary 15 - 12 = 3, and 16 or -1 gives null. Hoops are
// 6 + 4 + 2 = 12, so 10 is the first legendary one.
TEST(GameData, MapsGlobalIndicesOntoTheGroups) {
  testing::HeadlessGame game;
  const GameData& data = *GameData::instance;
  EXPECT_EQ(data.GetCommonCharactersLength(), 6);
  EXPECT_EQ(data.GetRareCharactersLength(), 6);
  EXPECT_EQ(data.GetLegendaryCharactersLength(), 4);
  EXPECT_EQ(data.GetCommonHoopsLength(), 6);
  EXPECT_EQ(data.GetRareHoopsLength(), 4);
  EXPECT_EQ(data.GetLegendaryHoopsLength(), 2);
  EXPECT_EQ(data.GetCharacter(0), data.charactersCommon[0]);
  EXPECT_EQ(data.GetCharacter(6), data.charactersRare[0]);
  EXPECT_EQ(data.GetCharacter(15), data.charactersLegendary[3]);
  EXPECT_EQ(data.GetCharacter(16), nullptr);
  EXPECT_EQ(data.GetCharacter(-1), nullptr);
  EXPECT_EQ(data.GetHoop(10), data.hoopsLegendary[0]);
  EXPECT_EQ(data.GetHoop(12), nullptr);
  // The pick is random, so twenty draws only sample it.
  for (int i = 0; i < 20; ++i) EXPECT_NE(data.GetRandomCharacter(), nullptr);
}

TEST(GameData, SharesThePriceTablesOfTheTuningValues) {
  testing::HeadlessGame game;
  const GameData& data = *GameData::instance;
  // Comparing addresses demands the very same table; a copy with equal prices would fail.
  EXPECT_EQ(&data.GetCharacterPrices(), &GameTuningValues::instance->GetCharacterPrices());
  EXPECT_EQ(&data.GetHoopPrices(), &GameTuningValues::instance->GetHoopPrices());
  EXPECT_EQ(data.GetHoopPriceByIndex(11), 1675);
  // Twelve hoops end at index 11, and -1 stands for no price.
  EXPECT_EQ(data.GetHoopPriceByIndex(12), -1);
  EXPECT_EQ(data.GetCharacterPriceByIndex(12), 1500);
  EXPECT_EQ(data.GetCharacterPriceByIndex(-1), -1);
}

}  // namespace
}  // namespace game
