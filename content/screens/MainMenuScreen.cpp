// The main menu over the arena: counters and the settings cog along the top, the title, the centre
// left open so the court and its hoop show, and at the bottom the player's name beside the friendly
// match for two, the play prompt and the customization button with its red dot and the tutorial's
// pointing hand.

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/HandAnimator.h"
#include "game/menus/MainMenu.h"

namespace content::screens {

namespace {

// The customization button: where it stands above the bottom edge and how large it is.
constexpr glm::vec2 CUSTOMIZATION_AT{0, 92};
constexpr float CUSTOMIZATION_SIZE = 86;

engine::Node* BuildTitle(engine::Node& root) {
  // Compact, so the hoop shows between it and the buttons below.
  engine::Node* logo = Box(root, "Logo", {300, 124}, {0, -130}, TOP);
  Heading(*logo, "Rim", "RIM", 60, {180, 62}, {-16, 30}, CENTER, palette::ORANGE);
  IconImage(*logo, "Ball", Icon::Ball, 48, {74, 34});
  Heading(*logo, "Rivals", "RIVALS", 46, {280, 50}, {0, -16});
  engine::Node* ribbon = Box(*logo, "Tagline", {184, 26}, {0, -52});
  auto* band = ribbon->AddComponent<engine::Image>();
  band->color = palette::TEAL;
  band->cornerRadius = 14;
  band->outlineWidth = 2;
  band->outlineColor = palette::TEAL_DARK;
  band->raycastTarget = false;
  Label(*ribbon, "Text", "1 VS 1 DUNK BATTLE", 14, {176, 22});
  AddSparkle(*logo, "SparkleLeft", 28, {-112, 44}, 0.0f);
  AddSparkle(*logo, "SparkleRight", 20, {118, -10}, 1.3f);
  AddSparkle(*logo, "SparkleLow", 16, {-100, -34}, 2.1f);
  return logo;
}

// The prompt is part of the full-screen play button: a tap anywhere outside the other buttons plays.
engine::Node* BuildPlayPrompt(engine::Node& tapArea) {
  const glm::vec2 size{236, 62};
  engine::Node* prompt = Panel(tapArea, "PlayPrompt", size, {0, 196}, BOTTOM);
  auto* pill = prompt->GetComponent<engine::Image>();
  pill->color = palette::ORANGE_LIGHT;
  pill->gradientBottom = palette::ORANGE;
  pill->cornerRadius = 31;
  pill->outlineWidth = 3;
  pill->outlineColor = palette::ORANGE_DARK;
  pill->raycastTarget = false;
  Heading(*prompt, "Label", "TAP TO PLAY", 30, {220, 50});
  AddShine(*prompt, size);
  return prompt;
}

engine::Node* BuildTutorial(engine::Node& root, game::MainMenu& menu) {
  engine::Node* tutorial = Fill(root, "TutorialGroup");
  // The hint on the button's right, the hand on its left: both point at it.
  engine::Node* hint =
      Panel(*tutorial, "Hint", {124, 54}, {CUSTOMIZATION_SIZE * 0.5f + 70, CUSTOMIZATION_AT.y + 6}, BOTTOM);
  hint->GetComponent<engine::Image>()->raycastTarget = false;
  Label(*hint, "Text", "NEW LOOKS!\nTAP HERE", 16, {116, 48});
  // The hand's fingertip rests just left of the button's edge; its node sits at the button's place.
  engine::Node* hand = Box(*tutorial, "Hand", {62, 62}, CUSTOMIZATION_AT, BOTTOM);
  auto* rect = hand->GetComponent<engine::UiRect>();
  rect->pivot = {(62 * 0.95f + CUSTOMIZATION_SIZE * 0.5f + 4) / 62, 0.6f};
  auto* picture = hand->AddComponent<engine::Image>();
  picture->texture = IconTexture(Icon::Hand);
  picture->raycastTarget = false;
  hand->AddComponent<game::HandAnimator>()->mainMenu.Set(&menu);
  tutorial->SetActive(false);
  return tutorial;
}

}  // namespace

game::BaseMenu* BuildMainMenuScreen(engine::Node& canvas) {
  auto* menu = AddScreen<game::MainMenu>(canvas, "MainMenu", game::MenuType::MainMenuScreen, false);
  engine::Node& root = menu->GetNode();

  // First, so every other button lies over it.
  engine::Node* tapArea = Fill(root, "TapToPlay");
  auto* tapButton = tapArea->AddComponent<engine::Button>();
  tapButton->onClick = [menu] { menu->TapToPlayCallback(); };
  // The whole screen is this button: it must not shrink or darken under the finger.
  tapButton->pressedScale = 1;
  tapButton->pressedTint = palette::WHITE;
  tapArea->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
  SlideIn(*menu, BuildPlayPrompt(*tapArea));

  engine::Node* topBar = Box(root, "TopBar", {340, 64}, {0, -40}, TOP);
  menu->diamondValue.Set(Counter(*topBar, "Diamonds", Icon::Diamond, {-104, 0}, CENTER));
  menu->trophiesValue.Set(Counter(*topBar, "Trophies", Icon::Trophy, {26, 0}, CENTER));
  IconButton(*topBar, "SettingsButton", Icon::Cog, Accent::Teal, 50, {140, 0},
             [menu] { menu->SettingsCallback(); });
  SlideIn(*menu, topBar);
  ShiftForNotch(*menu, topBar);

  engine::Node* logo = BuildTitle(root);
  GrowIn(*menu, logo);
  ShiftForNotch(*menu, logo);

  const Icon pencil = Icon::Pencil;
  // Low, with the other buttons: the middle of the screen belongs to the hoop. The name button keeps
  // the width of the widest name.
  ButtonParts name = BigButton(
      root, "NameButton", "", Accent::Teal, {196, 48}, {-74, 278}, [menu] { menu->NameCallback(); }, BOTTOM,
      &pencil);
  name.label->minFontSize = 12;
  menu->nameValue.Set(name.label);
  GrowIn(*menu, &name.button->GetNode());
  ButtonParts friendly = BigButton(
      root, "FriendlyButton", "2 PLAYERS", Accent::Orange, {140, 48}, {102, 278},
      [menu] { menu->FriendlyMatchCallback(); }, BOTTOM);
  GrowIn(*menu, &friendly.button->GetNode());

  BuildTutorial(root, *menu);

  engine::Button* customization = IconButton(
      root, "Customization", Icon::Jersey, Accent::Orange, CUSTOMIZATION_SIZE, CUSTOMIZATION_AT,
      [menu] { menu->CustomizationCallback(); }, BOTTOM);
  engine::Node& button = customization->GetNode();
  Label(button, "Caption", "CUSTOMIZE", 16, {140, 22}, {0, -CUSTOMIZATION_SIZE * 0.5f - 12});
  engine::Node* dot =
      Box(button, "RedDot", {26, 26}, {CUSTOMIZATION_SIZE * 0.36f, CUSTOMIZATION_SIZE * 0.36f});
  auto* dotImage = dot->AddComponent<engine::Image>();
  dotImage->texture = RedDotTexture();
  dotImage->raycastTarget = false;
  dot->SetActive(false);
  menu->redDot.Set(dot);
  SlideIn(*menu, &button);
  return menu;
}

}  // namespace content::screens
