#pragma once
// The economy's fixed numbers: unlock prices, trophy rewards, the five-fold rate, the customization
// screen's rewarded-ad settings, and the AI opponents' names read from "CSVs/AINames".

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/progression/Tournament.h"

namespace game {

class GameTuningValues : public engine::ComponentT<GameTuningValues> {
 public:
  /// The live tuning values; null before one is created and after it is destroyed.
  static GameTuningValues* instance;

  int ExecutionOrder() const override;
  void Awake() override;
  /// Loads the AI name list.
  void Start() override;
  void OnDestroy() override;

  /// Unlock prices by global index: a group's start plus the number of its items already unlocked.
  const std::vector<int>& GetCharacterPrices() const { return characterPrices; }
  const std::vector<int>& GetHoopPrices() const { return hoopPrices; }
  /// Seconds until the first arena diamond, and between later ones.
  float GetDiamondSpawnTimeFirst() const { return diamondSpawnTimeFirst; }
  float GetDiamondSpawnTime() const { return diamondSpawnTime; }
  /// Every this many multiplier offers, the diamond reward screen offers x5 instead of x2.
  int GetDiamond5xRate() const { return diamond5xRate; }
  /// Diamonds per rewarded video on the customization screen, videos per cooldown, cooldown seconds.
  int GetCustomizationScreenAdReward() const { return customizationScreenAdReward; }
  int GetCustomizationScreenAdLimit() const { return customizationScreenAdLimit; }
  int GetCustomizationScreenAdCooldown() const { return customizationScreenAdCooldown; }
  /// Random diamonds for a trophy: 1 bronze, 2 silver, 3 gold (both ends included); 0 for any other.
  int GetTrophyDiamonds(int trophyNumber) const;
  /// Three names from three different places of the list, in random order. A list shorter than three
  /// names is drawn from again once used up; with no names at all the names are empty.
  Tournament::Names GetThreeRandomAINames() const;
  /// The AI name list as loaded.
  const std::vector<std::string>& GetAllAINames() const { return allAINames; }

 private:
  std::vector<std::string> allAINames;
  std::vector<int> characterPrices{0,   75,  125,  175,  225,  275,  300,  500,
                                   700, 900, 1100, 1300, 1500, 2500, 3500, 4500};
  std::vector<int> hoopPrices{0, 75, 125, 175, 225, 275, 300, 500, 700, 900, 1000, 1675};
  float diamondSpawnTimeFirst = 5;
  float diamondSpawnTime = 10;
  int bronzeLow = 1;
  int bronzeHigh = 3;
  int silverLow = 5;
  int silverHigh = 10;
  int goldLow = 15;
  int goldHigh = 20;
  int diamond5xRate = 4;
  int customizationScreenAdReward = 30;
  int customizationScreenAdLimit = 3;
  int customizationScreenAdCooldown = 1800;
};

}  // namespace game
