// Settings: the sound, vibration, replay and reduce-motion switches as rows that flip when tapped, the
// ads-privacy button, and the links to the terms of service and the privacy policy. The sound and
// vibration rows, the ads-privacy button and the links are laid out where the screen's own layout step
// starts from: it moves them to their final places when the screen starts.

#include "game/menus/SettingsScreen.h"

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content::screens {

namespace {

// Final heights of the rows on the panel; the layout step moves the sound and vibration switches down
// by 40 and the links by 60, so they are built that much higher. The replay and motion rows stand
// where they are built.
constexpr glm::vec2 PANEL_SIZE{312, 526};
constexpr float SOUND_Y = 168;
constexpr float VIBRATION_Y = 104;
constexpr float REPLAYS_Y = 40;
constexpr float REDUCE_MOTION_Y = -24;
constexpr float ADS_PRIVACY_Y = -90;
constexpr float TERMS_Y = -154;
constexpr float PRIVACY_Y = -206;

// A switch: a pill with its knob at the right and "ON" (shown when on) or at the left and "OFF".
engine::Node* Switch(engine::Node& row, const std::string& name) {
  engine::Node* group = Box(row, name, {76, 34}, {-10, 0}, {1, 0.5f});
  group->GetComponent<engine::UiRect>()->pivot = {1, 0.5f};
  struct Look {
    const char* child;
    glm::vec4 color;
    const char* text;
    float knobX;
    float textX;
  };
  const Look looks[] = {{"Active", palette::TEAL, "ON", 21, -13},
                        {"Inactive", palette::GREY, "OFF", -21, 13}};
  for (const Look& look : looks) {
    engine::Node* state = Fill(*group, look.child);
    auto* track = state->AddComponent<engine::Image>();
    track->color = look.color;
    track->cornerRadius = 17;
    track->outlineWidth = 2.5f;
    track->outlineColor = palette::INK;
    track->raycastTarget = false;
    engine::Node* knob = Box(*state, "Knob", {26, 26}, {look.knobX, 0});
    auto* dot = knob->AddComponent<engine::Image>();
    dot->color = palette::WHITE;
    dot->cornerRadius = 13;
    dot->shadowSize = 3;
    dot->shadowOffset = {0, -2};
    dot->raycastTarget = false;
    Label(*state, "Text", look.text, 14, {40, 24}, {look.textX, 0});
  }
  return group;
}

// A row of the panel that is one button: its icon, its name and its switch.
engine::Node* SwitchRow(engine::Node& panel, const std::string& name, const std::string& label, Icon icon,
                        float y, std::function<void()> onClick) {
  engine::Node* row = Box(panel, name, {268, 54}, {0, y});
  auto* well = row->AddComponent<engine::Image>();
  well->color = palette::WELL;
  well->cornerRadius = 16;
  well->outlineWidth = 2;
  well->outlineColor = {1, 1, 1, 0.12f};
  row->AddComponent<engine::Button>()->onClick = std::move(onClick);
  IconImage(*row, "Icon", icon, 40, {-108, 0});
  Label(*row, "Label", label, 20, {140, 30}, {-20, 0}, CENTER, engine::TextAnchor::MiddleLeft);
  return row;
}

}  // namespace

game::BaseMenu* BuildSettingsScreen(engine::Node& canvas) {
  auto* menu =
      AddScreen<game::SettingsScreen>(canvas, "SettingsScreen", game::MenuType::SettingsScreen, true);
  engine::Node* panel = PopupPanel(menu->GetNode(), "SETTINGS", PANEL_SIZE);
  menu->panelHolder.Set(panel);

  engine::Node* sound =
      SwitchRow(*panel, "SoundButton", "SOUND", Icon::Sound, SOUND_Y - game::SettingsScreen::SWITCH_SHIFT,
                [menu] { menu->SoundsButtonCallback(); });
  menu->soundsGroup.Set(Switch(*sound, "SoundSwitch"));
  engine::Node* vibration = SwitchRow(*panel, "VibrationButton", "VIBRATION", Icon::Vibration,
                                      VIBRATION_Y - game::SettingsScreen::SWITCH_SHIFT,
                                      [menu] { menu->VibrationsButtonCallback(); });
  menu->vibrationsGroup.Set(Switch(*vibration, "VibrationSwitch"));
  engine::Node* replays = SwitchRow(*panel, "ReplaysButton", "REPLAYS", Icon::Replay, REPLAYS_Y,
                                    [menu] { menu->ReplaysButtonCallback(); });
  menu->replaysGroup.Set(Switch(*replays, "ReplaysSwitch"));
  engine::Node* motion = SwitchRow(*panel, "ReduceMotionButton", "REDUCE MOTION", Icon::Motion,
                                   REDUCE_MOTION_Y, [menu] { menu->ReduceMotionButtonCallback(); });
  menu->reduceMotionGroup.Set(Switch(*motion, "ReduceMotionSwitch"));

  // The ads-privacy button takes the hidden anchor's place.
  Box(*panel, "AdsPrivacyAnchor", {10, 10}, {0, ADS_PRIVACY_Y - game::SettingsScreen::SWITCH_SHIFT});
  const Icon shield = Icon::Shield;
  BigButton(
      *panel, "AdsPrivacyButton", "ADS PRIVACY", Accent::Teal, {250, 50}, {0, 0},
      [menu] { menu->AdsPrivacyButtonCallback(); }, CENTER, &shield);

  const Icon document = Icon::Document;
  BigButton(
      *panel, "TOSButton", "TERMS OF SERVICE", Accent::Grey, {250, 42},
      {0, TERMS_Y - game::SettingsScreen::LINK_SHIFT}, [menu] { menu->TOSButtonCallback(); }, CENTER,
      &document);
  BigButton(
      *panel, "PrivacyPolicyButton", "PRIVACY POLICY", Accent::Grey, {250, 42},
      {0, PRIVACY_Y - game::SettingsScreen::LINK_SHIFT}, [menu] { menu->PrivacyPolicyButtonCallback(); },
      CENTER, &shield);

  IconButton(
      *panel, "BackButton", Icon::Close, Accent::Grey, 40, {-6, -6}, [menu] { menu->BackButtonCallback(); },
      TOP_RIGHT);
  GrowIn(*menu, panel);
  return menu;
}

}  // namespace content::screens
