#pragma once
// The screen at the end of a match: the win picture (also for a draw) or the loss picture, then, three
// seconds later, the diamond reward screen (when diamonds were picked up) or the tournament screen.
// After a friendly match for two it says who won and waits for the players: a rematch or the main
// menu.

#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Object.h"
#include "game/menus/BaseMenu.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class EndScreen : public engine::ComponentT<EndScreen, BaseMenu> {
 public:
  /// Seconds before the screen moves on: a pause, then a beat more.
  static constexpr float FIRST_WAIT = 2.5f;
  static constexpr float SECOND_WAIT = 0.5f;
  /// Seconds before a friendly match's buttons show, so the last taps of play cannot press them.
  static constexpr float FRIENDLY_BUTTONS_DELAY = 0.8f;

  // Scene values.
  engine::Ref<engine::Node> winGroup;
  engine::Ref<engine::Node> lostGroup;
  /// Shown instead of both after a friendly match; its title names the winner, its line gives the
  /// score, and its buttons (children "RematchButton" and "MainMenuButton") show a moment later.
  engine::Ref<engine::Node> friendlyGroup;
  engine::Ref<engine::Text> friendlyTitle;
  engine::Ref<engine::Text> friendlyLine;
  engine::Ref<engine::Node> friendlyButtons;
  /// The title's ribbon and its top and bottom colours when the first player wins, the second, or
  /// neither.
  engine::Ref<engine::Image> friendlyRibbon;
  struct RibbonColours {
    glm::vec4 top{1, 1, 1, 1};
    glm::vec4 bottom{1, 1, 1, 1};
  };
  RibbonColours firstWinColours;
  RibbonColours secondWinColours;
  RibbonColours drawColours;

  /// The title and the line after a friendly match that ended `first` to `second`.
  static std::string FriendlyTitle(int first, int second);
  static std::string FriendlyLine(int first, int second);

  void Init() override;
  /// Shows the picture of the result and starts the way on; after a friendly match, who won.
  void Enable(const std::string& arguments) override;
  /// The end screen of a tournament match cannot be left by hand; a friendly match's, once its
  /// buttons show, leaves for the main menu.
  void BackButtonCallback();
  void HandleBackButton() override { BackButtonCallback(); }
  /// Another friendly match between the same two.
  void RematchCallback();
  /// Leaves the friendly match for the main menu.
  void MainMenuCallback();
  void RemapReferences(engine::ReferenceMap& map) override;

 private:
  engine::Coroutine ShowDiamondsScreenAfterSomeTime();
  engine::Coroutine ShowFriendlyButtons();
  MenuController* Menus() const;
};

}  // namespace game
