#include "app/ScreenBot.h"

#include <algorithm>

namespace rr {

namespace {

// Salt so the stream differs from the match bot's and the game's for the same seed.
constexpr uint32_t SEED_SALT = 0x85ebca6bu;

using game::MenuType;

const game::MenuButtonSpot* Find(const std::vector<game::MenuButtonSpot>& buttons, const std::string& name) {
  const auto it = std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.name == name; });
  return it == buttons.end() ? nullptr : &*it;
}

}  // namespace

ScreenBot::ScreenBot(uint32_t seed, Play play) : generator(seed ^ SEED_SALT), play(play) {}

bool ScreenBot::Coin() { return (generator() >> 8) & 1u; }

std::optional<game::MenuButtonSpot> ScreenBot::Choose(MenuType screen,
                                                      const std::vector<game::MenuButtonSpot>& buttons) {
  // Each screen's wishes in order; the first one shown is tapped.
  std::vector<std::string> wishes;
  switch (screen) {
    case MenuType::MainMenuScreen:
      wishes = {play == Play::FriendlyMatch ? "FriendlyButton" : "TapToPlay"};
      break;
    // Only a friendly match's end screen has buttons; a tournament's moves on by itself.
    case MenuType::EndScreen: wishes = {"MainMenuButton"}; break;
    case MenuType::DiamondScreen:
      // After a trophy only continue is offered; after a match the bot takes the video or not.
      wishes = Find(buttons, "ContinueButton") ? std::vector<std::string>{"ContinueButton"}
               : Coin()                        ? std::vector<std::string>{"ClaimButton", "NoThanksButton"}
                                               : std::vector<std::string>{"NoThanksButton"};
      break;
    case MenuType::TournamentScreen: wishes = {"ContinueButton"}; break;
    case MenuType::TrophyScreen:
      wishes = Find(buttons, "ContinueButton") ? std::vector<std::string>{"ContinueButton"}
               : Coin()                        ? std::vector<std::string>{"LookInside"}
                                               : std::vector<std::string>{"NoThanks"};
      break;
    case MenuType::PersonalizedAdScreen: wishes = {Coin() ? "AgreeButton" : "DisagreeButton"}; break;
    case MenuType::NoAdsAvailablePopup: wishes = {"OKButton"}; break;
    case MenuType::RatePopupScreen: wishes = {"CloseButton"}; break;
    default: break;
  }
  for (const std::string& wish : wishes) {
    if (const game::MenuButtonSpot* spot = Find(buttons, wish)) return *spot;
  }
  return std::nullopt;
}

}  // namespace rr
