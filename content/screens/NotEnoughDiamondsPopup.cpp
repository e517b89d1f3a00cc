// Too few diamonds for an unlock: a sparkling gem, where more come from, OK.

#include "game/menus/NotEnoughDiamondsPopup.h"

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"

namespace content::screens {

game::BaseMenu* BuildNotEnoughDiamondsPopup(engine::Node& canvas) {
  auto* menu = AddScreen<game::NotEnoughDiamondsPopup>(canvas, "NotEnoughDiamondsPopup",
                                                       game::MenuType::NotEnoughDiamondsPopup, true);
  engine::Node* panel = PopupPanel(menu->GetNode(), "NEED MORE DIAMONDS", {304, 270});
  IconImage(*panel, "Icon", Icon::Diamond, 84, {0, 56});
  // Made after the gem so that both sparkles lie over it: the gem's box spans x -42 to 42 and y 14
  // to 98, which puts the larger one at its upper right and the smaller at its lower left.
  AddSparkle(*panel, "Sparkle", 26, {36, 84}, 0.4f);
  AddSparkle(*panel, "SparkleSmall", 18, {-38, 36}, 1.7f);
  Label(*panel, "Message", "Win matches and grab the\ndiamonds in the arena!", 19, {280, 58}, {0, -18});
  // The button's lower edge is at -92 - 26 = -118, 17 units above the panel's at -135.
  BigButton(*panel, "OKButton", "OK", Accent::Orange, {150, 52}, {0, -92},
            [menu] { menu->OKButtonCallback(); });
  GrowIn(*menu, panel);
  return menu;
}

}  // namespace content::screens
