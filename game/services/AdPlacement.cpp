/*
 * Maps each placement to its text with a switch that has no default, so compilers that warn about
 * unhandled enumerators can point at a new value without a name.
 */
#include "game/services/AdPlacement.h"

namespace game {

std::string_view AdPlacementName(AdPlacement placement) {
  switch (placement) {
    case AdPlacement::DiamondScreenRewardedAd: return "DiamondScreenRewardedAd";
    case AdPlacement::OpenTrophyRewardedAd: return "OpenTrophyRewardedAd";
    case AdPlacement::CustomizationScreenRewardedAd: return "CustomizationScreenRewardedAd";
    case AdPlacement::None: return "None";
    case AdPlacement::Continue: return "Continue";
    case AdPlacement::MysteryBoxDoubler: return "MysteryBoxDoubler";
    case AdPlacement::MainMenu: return "MainMenu";
    case AdPlacement::DeathMenu: return "DeathMenu";
  }
  // Reached only by a value outside the enumerators.
  return "None";
}

}  // namespace game
