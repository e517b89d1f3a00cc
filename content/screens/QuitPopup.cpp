// Leaving the game: a door, the question, stay or quit.

#include "game/menus/QuitPopup.h"

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"

namespace content::screens {

// Returns the menu that AddScreen put on the canvas. Both callbacks capture it as a raw pointer,
// so it has to outlive the buttons built on its panel.
game::BaseMenu* BuildQuitPopup(engine::Node& canvas) {
  auto* menu = AddScreen<game::QuitPopup>(canvas, "QuitPopup", game::MenuType::QuitScreen, true);
  engine::Node* panel = PopupPanel(menu->GetNode(), "LEAVING ALREADY?", {300, 264});
  IconImage(*panel, "Icon", Icon::Exit, 72, {0, 54});
  Label(*panel, "Message", "Do you want to quit\nRim Rivals?", 21, {260, 58}, {0, -14});
  // The two buttons mirror each other: 122 wide with centres at -68 and 68, they leave 14 units
  // between them.
  BigButton(*panel, "CancelButton", "STAY", Accent::Teal, {122, 52}, {-68, -88},
            [menu] { menu->CancelButtonCallback(); });
  BigButton(*panel, "OKButton", "QUIT", Accent::Red, {122, 52}, {68, -88},
            [menu] { menu->OKButtonCallback(); });
  GrowIn(*menu, panel);
  return menu;
}

}  // namespace content::screens
