#pragma once
// Where a rewarded video is asked for. The name of a value is the placement name the ad service
// receives; the numbers stay inside the game.

#include <string_view>

namespace game {

enum class AdPlacement {
  DiamondScreenRewardedAd,
  OpenTrophyRewardedAd,
  CustomizationScreenRewardedAd,
  None,
  // Placements of the ad network's set-up that no screen asks for.
  Continue,
  MysteryBoxDoubler,
  MainMenu,
  DeathMenu,
};

/// The placement name sent to the ad service, e.g. "DiamondScreenRewardedAd".
std::string_view AdPlacementName(AdPlacement placement);

}  // namespace game
