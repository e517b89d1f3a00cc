// No rewarded video is ready: a struck-through screen, a friendly word, OK.

#include "game/menus/NoAdAvailablePopup.h"

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"

namespace content::screens {

// Offsets count from the panel's middle with y upwards, so the 258-high panel ends at -129. The
// 52-high button at -86 reaches down to -112 and leaves 17 units below it; a taller button needs a
// taller panel.
game::BaseMenu* BuildNoAdAvailablePopup(engine::Node& canvas) {
  auto* menu = AddScreen<game::NoAdAvailablePopup>(canvas, "NoAdAvailablePopup",
                                                   game::MenuType::NoAdsAvailablePopup, true);
  engine::Node* panel = PopupPanel(menu->GetNode(), "NO VIDEO", {296, 258});
  IconImage(*panel, "Icon", Icon::NoVideo, 74, {0, 52});
  Label(*panel, "Message", "No video is ready right now.\nPlease try again soon!", 19, {270, 58}, {0, -16});
  BigButton(*panel, "OKButton", "OK", Accent::Teal, {150, 52}, {0, -86},
            [menu] { menu->OKButtonCallback(); });
  GrowIn(*menu, panel);
  return menu;
}

}  // namespace content::screens
