// The consent question for personalised ads, in the words of the string table: a shield, the
// question, a link to the ad service's privacy policy, a note that settings can change it, no or yes.

#include "game/menus/PersonalizedAdScreen.h"

#include <algorithm>

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "game/progression/Localization.h"

namespace content::screens {

namespace {

// The table's text, or the same words when the table could not be read. The table's line breaks
// were set for a narrower panel; the labels here wrap at their own width.
std::string Text(const std::string& key, const char* fallback) {
  if (!game::Localization::GetInitCalled()) game::Localization::Init();
  std::string text = game::Localization::GetText(key);
  if (text.empty()) text = fallback;
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

game::BaseMenu* BuildPersonalizedAdScreen(engine::Node& canvas) {
  auto* menu = AddScreen<game::PersonalizedAdScreen>(canvas, "PersonalizedAdScreen",
                                                     game::MenuType::PersonalizedAdScreen, true);
  engine::Node* panel = PopupPanel(menu->GetNode(), Text("Pelcora_Caption", "YOUR PRIVACY"), {324, 384});
  IconImage(*panel, "Icon", Icon::Shield, 64, {0, 120});
  Label(*panel, "Details",
        Text("Pelcora_Text1",
             "Ads keep Rim Rivals free. May our ad partners use your data to show you ads that "
             "suit you better?"),
        17, {292, 96}, {0, 40});
  BigButton(*panel, "LearnMoreButton", Text("Pelcora_Text2", "LEARN MORE"), Accent::Grey, {160, 38}, {0, -30},
            [menu] { menu->LearnMoreButton(); });
  Label(*panel, "Note", Text("Pelcora_Text3", "You can change your choice at any time in Settings."), 14,
        {280, 40}, {0, -80}, CENTER, engine::TextAnchor::MiddleCenter, palette::SOFT_WHITE);
  BigButton(*panel, "DisagreeButton", Text("Pelcora_No", "NO"), Accent::Grey, {128, 54}, {-72, -142},
            [menu] { menu->DisAgreeButtonCallback(); });
  BigButton(*panel, "AgreeButton", Text("Pelcora_Yes", "YES"), Accent::Teal, {128, 54}, {72, -142},
            [menu] { menu->AgreeButtonCallback(); });
  GrowIn(*menu, panel);
  return menu;
}

}  // namespace content::screens
