// The rating prompt: five gold stars, a word of thanks, rate now; the cross closes it for now.

#include "game/menus/RatePopupScreen.h"

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"

namespace content::screens {

game::BaseMenu* BuildRatePopupScreen(engine::Node& canvas) {
  auto* menu =
      AddScreen<game::RatePopupScreen>(canvas, "RatePopupScreen", game::MenuType::RatePopupScreen, true);
  engine::Node* panel = PopupPanel(menu->GetNode(), "ENJOYING THE GAME?", {310, 286});
  for (int i = 0; i < 5; ++i) {
    // A gentle arc, the middle star highest and largest.
    const int fromMiddle = i - 2;
    const float size = fromMiddle == 0 ? 50.0f : 42.0f;
    IconImage(
        *panel, "Star" + std::to_string(i + 1), Icon::Star, size,
        {static_cast<float>(fromMiddle) * 50.0f, 66.0f - static_cast<float>(fromMiddle * fromMiddle) * 4.0f});
  }
  AddSparkle(*panel, "Sparkle", 24, {-118, 92}, 0.9f);
  AddSparkle(*panel, "SparkleRight", 20, {120, 40}, 2.4f);
  Label(*panel, "Message", "Your stars help Rim Rivals\nreach more players!", 19, {280, 58}, {0, -6});
  ButtonParts rate = BigButton(*panel, "SubmitButton", "RATE NOW", Accent::Orange, {190, 56}, {0, -94},
                               [menu] { menu->SubmitButtonCallback(); });
  AddShine(*rate.face, {186, 49});
  IconButton(
      *panel, "CloseButton", Icon::Close, Accent::Grey, 40, {-6, -6}, [menu] { menu->BackButtonCallback(); },
      TOP_RIGHT);
  GrowIn(*menu, panel);
  return menu;
}

}  // namespace content::screens
