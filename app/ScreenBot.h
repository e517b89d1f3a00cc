#pragma once
// The screens' side of --autoplay: which button a player would tap on each screen of a tournament,
// with the choices (a multiplier or no thanks, opening the trophy or not, the ad consent, the panel to
// buy from) drawn from its own random stream, so the game's random sequence is untouched. After each
// finished tournament it goes shopping: while an unlock is affordable it unlocks in the cheapest
// rarity that has something locked and plays with what it unlocked, it watches the customization
// video while it is offered, and then it goes back to play. For a friendly match it asks for one from
// the main menu and, once it has ended, goes back there.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/menus/MenuController.h"
#include "game/menus/MenuType.h"

namespace game {
class CustomizationScreen;
}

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

  /// Back on the main menu after a tournament: shopping starts when an unlock is affordable.
  void TournamentFinished();
  /// From a finished tournament that left something affordable until the bot leaves the shop.
  bool IsShopping() const { return shopping; }
  /// The customization screen unlocked an item (the bot's or anyone's): the bot plays with it next.
  void Unlocked(bool isHoop, int index);
  /// An item was chosen on the customization screen.
  void Selected(bool isHoop, int index);

 private:
  bool Coin();
  std::optional<game::MenuButtonSpot> Shop(game::CustomizationScreen& screen,
                                           const std::vector<game::MenuButtonSpot>& buttons);
  /// The buttons that bring `panel` and `rarity` in front, or nothing when they are in front.
  std::optional<std::string> NavigateTo(const game::CustomizationScreen& screen, int panel, int rarity) const;

  std::mt19937 generator;
  Play play;
  bool shopping = false;
  // The video refused to show during this shopping: asking again would only open its popup again.
  bool noVideo = false;
  // The panel the next unlock buys from, drawn once per unlock; 0 before it is drawn.
  int buyingPanel = 0;
  struct Item {
    bool isHoop;
    int index;
  };
  std::optional<Item> toChoose;
};

}  // namespace rr
