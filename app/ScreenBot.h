#pragma once
// The screens' side of --autoplay: which button a player would tap on each screen of a tournament,
// with the choices (a multiplier or no thanks, opening the trophy or not, the ad consent) drawn from
// its own random stream, so the game's random sequence is untouched. For a friendly match it asks for
// one from the main menu and, once it has ended, goes back there.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/menus/MenuController.h"
#include "game/menus/MenuType.h"

namespace rr {

class ScreenBot {
 public:
  /// What the bot came to play.
  enum class Play { Tournaments, FriendlyMatch };

  explicit ScreenBot(uint32_t seed, Play play = Play::Tournaments);

  /// The button to tap on a screen that has settled with these buttons; nothing to leave it be (the
  /// end screen moves on by itself, a screen with none of the buttons the bot knows is left alone).
  std::optional<game::MenuButtonSpot> Choose(game::MenuType screen,
                                             const std::vector<game::MenuButtonSpot>& buttons);

 private:
  bool Coin();

  std::mt19937 generator;
  Play play;
};

}  // namespace rr
