// Leaving the tournament in the middle of a match: the cup at stake, play on or leave.

#include "game/menus/QuitTournamentPopup.h"

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"

namespace content::screens {

game::BaseMenu* BuildQuitTournamentPopup(engine::Node& canvas) {
  auto* menu = AddScreen<game::QuitTournamentPopup>(canvas, "QuitTournamentPopup",
                                                    game::MenuType::QuitTournamentScreen, true);
  engine::Node* panel = PopupPanel(menu->GetNode(), "LEAVE TOURNAMENT?", {310, 284});
  IconImage(*panel, "Icon", Icon::Trophy, 76, {0, 62});
  Label(*panel, "Message", "This tournament will be lost\nand new rivals drawn.", 19, {280, 58}, {0, -10});
  BigButton(*panel, "CancelButton", "PLAY ON", Accent::Teal, {132, 52}, {-72, -96},
            [menu] { menu->CancelButtonCallback(); });
  BigButton(*panel, "OKButton", "LEAVE", Accent::Red, {132, 52}, {72, -96},
            [menu] { menu->OKButtonCallback(); });
  GrowIn(*menu, panel);
  return menu;
}

}  // namespace content::screens
