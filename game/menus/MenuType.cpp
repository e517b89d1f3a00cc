/*
 * Translates screen identifiers to text and back through one constant table, so the two directions
 * cannot disagree. Both lookups walk the table from the front and stop at the first match; a miss
 * gives a placeholder text one way and an empty optional the other.
 */
#include "game/menus/MenuType.h"

#include <array>
#include <utility>

namespace game {

namespace {

// The size is spelled out, so a new screen needs a row and a larger size together: a row too many
// does not compile, while a row too few leaves a nameless entry of value 0.
constexpr std::array<std::pair<MenuType, std::string_view>, 20> NAMES = {{
    {MenuType::MainMenuScreen, "MainMenuScreen"},
    {MenuType::EndScreen, "EndScreen"},
    {MenuType::PauseScreen, "PauseScreen"},
    {MenuType::SettingsScreen, "SettingsScreen"},
    {MenuType::CustomizationScreen, "CustomizationScreen"},
    {MenuType::ShopScreen, "ShopScreen"},
    {MenuType::GameplayHUD, "GameplayHUD"},
    {MenuType::Leaderboard, "Leaderboard"},
    {MenuType::LoadingScreen, "LoadingScreen"},
    {MenuType::DiamondScreen, "DiamondScreen"},
    {MenuType::TournamentScreen, "TournamentScreen"},
    {MenuType::TrophyScreen, "TrophyScreen"},
    {MenuType::NameScreen, "NameScreen"},
    {MenuType::Reserved13, "Reserved13"},
    {MenuType::NotEnoughDiamondsPopup, "NotEnoughDiamondsPopup"},
    {MenuType::NoAdsAvailablePopup, "NoAdsAvailablePopup"},
    {MenuType::RatePopupScreen, "RatePopupScreen"},
    {MenuType::PersonalizedAdScreen, "PersonalizedAdScreen"},
    {MenuType::QuitScreen, "QuitScreen"},
    {MenuType::QuitTournamentScreen, "QuitTournamentScreen"},
}};

}  // namespace

std::string_view MenuTypeName(MenuType type) {
  for (const auto& [t, name] : NAMES) {
    if (t == type) return name;
  }
  // No row carries this text, so feeding it back to MenuTypeFromName gives nothing, not a type.
  return "Unknown";
}

std::optional<MenuType> MenuTypeFromName(std::string_view name) {
  for (const auto& [t, n] : NAMES) {
    if (n == name) return t;
  }
  return std::nullopt;
}

}  // namespace game
