#pragma once
// The identifier of each screen; stored as its integer value. Some values name screens that nothing
// opens; they keep their numbers so stored values stay stable.

#include <optional>
#include <string_view>

namespace game {

enum class MenuType : int {
  MainMenuScreen = 0,
  EndScreen = 1,
  PauseScreen = 2,
  SettingsScreen = 3,
  CustomizationScreen = 4,
  ShopScreen = 5,
  GameplayHUD = 6,
  Leaderboard = 7,
  LoadingScreen = 8,
  DiamondScreen = 9,
  TournamentScreen = 10,
  TrophyScreen = 11,
  NameScreen = 12,
  Reserved13 = 13,
  NotEnoughDiamondsPopup = 14,
  NoAdsAvailablePopup = 15,
  RatePopupScreen = 16,
  PersonalizedAdScreen = 17,
  QuitScreen = 18,
  QuitTournamentScreen = 19,
};

/// The type's name as the code spells it ("MainMenuScreen"), for traces and the command line;
/// "Unknown" for a value outside the enumeration.
std::string_view MenuTypeName(MenuType type);
/// The type that MenuTypeName spells `name`, or nothing.
std::optional<MenuType> MenuTypeFromName(std::string_view name);

}  // namespace game
