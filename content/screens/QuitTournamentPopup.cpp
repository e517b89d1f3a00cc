// Leaving the tournament in the middle of a match: the cup at stake, play on or leave. The same popup
// asks about leaving a friendly match.

#include "game/menus/QuitTournamentPopup.h"

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/ui/Text.h"

namespace content::screens {

game::BaseMenu* BuildQuitTournamentPopup(engine::Node& canvas) {
  auto* menu = AddScreen<game::QuitTournamentPopup>(canvas, "QuitTournamentPopup",
                                                    game::MenuType::QuitTournamentScreen, true);
  menu->tournamentTitle = "LEAVE TOURNAMENT?";
  menu->tournamentMessage = "This tournament will be lost\nand new rivals drawn.";
  menu->friendlyTitle = "LEAVE MATCH?";
  menu->friendlyMessage = "This friendly match ends here.\nYour tournament stays as it is.";
  engine::Node* panel = PopupPanel(menu->GetNode(), menu->tournamentTitle, {310, 284});
  menu->title.Set(panel->Find("Ribbon/Title")->GetComponent<engine::Text>());
  IconImage(*panel, "Icon", Icon::Trophy, 76, {0, 62});
  menu->message.Set(Label(*panel, "Message", menu->tournamentMessage, 19, {280, 58}, {0, -10}));
  BigButton(*panel, "CancelButton", "PLAY ON", Accent::Teal, {132, 52}, {-72, -96},
            [menu] { menu->CancelButtonCallback(); });
  BigButton(*panel, "OKButton", "LEAVE", Accent::Red, {132, 52}, {72, -96},
            [menu] { menu->OKButtonCallback(); });
  GrowIn(*menu, panel);
  return menu;
}

}  // namespace content::screens
