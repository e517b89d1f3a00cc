/*
 * Lays out both outcomes of a tournament on one root: the title band and trophy for a win, a
 * picture with two lines for a loss, and the buttons. All of them are built active and share the
 * middle of the screen. Handles to the main pieces go into the screen component, whose callbacks
 * the buttons call.
 */
#include "content/screens/Pictures.h"
#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/TrophyScreen.h"

namespace content::screens {

namespace {

engine::Image* Picture(engine::Node& node, std::shared_ptr<engine::Texture> texture) {
  auto* image = node.AddComponent<engine::Image>();
  image->texture = std::move(texture);
  image->raycastTarget = false;
  return image;
}

}  // namespace

game::BaseMenu* BuildTrophyScreen(engine::Node& canvas) {
  auto* screen = AddScreen<game::TrophyScreen>(canvas, "TrophyScreen", game::MenuType::TrophyScreen, false);
  engine::Node& root = screen->GetNode();
  Backdrop(root);

  engine::Node* topBar = Box(root, "TopBar", {340, 64}, {0, -40}, TOP);
  screen->diamondValue = Counter(*topBar, "Diamonds", Icon::Diamond, {-104, 0}, CENTER);
  screen->trophiesValue = Counter(*topBar, "Trophies", Icon::Trophy, {104, 0}, CENTER);

  // Panel supplies the shape and its colours are then replaced. This relies on Panel putting its
  // Image on the node it returns; otherwise band would be null.
  engine::Node* title = Panel(root, "TitleText", {310, 70}, {0, 215});
  auto* band = title->GetComponent<engine::Image>();
  band->color = palette::ORANGE_LIGHT;
  band->gradientBottom = palette::ORANGE_DARK;
  band->outlineColor = {1, 1, 1, 0.6f};
  Heading(*title, "Text", "TOURNAMENT WON!", 30, {300, 64});
  screen->titleText = title;

  // The trophy in its rays; the sparkles sit where its metal catches the light.
  engine::Node* trophy = Box(root, "Trophy", {220, 270}, {0, 30});
  // Added before the cups so the rays lie behind them. The three cups share one size and centre,
  // so showing another one shifts nothing.
  Picture(*Box(*trophy, "ShineLine", {470, 470}, {0, 10}), ShinePicture());
  Picture(*Box(*trophy, "TrophyGold", {200, 250}), TrophyPicture(TrophyKind::Gold));
  Picture(*Box(*trophy, "TrophySilver", {200, 250}), TrophyPicture(TrophyKind::Silver));
  Picture(*Box(*trophy, "TrophyBronze", {200, 250}), TrophyPicture(TrophyKind::Bronze));
  AddSparkle(*trophy, "Sparkle1", 56, {-64, 84}, 0);
  AddSparkle(*trophy, "Sparkle2", 42, {76, 40}, 0.7f);
  AddSparkle(*trophy, "Sparkle3", 48, {-30, -62}, 1.3f);
  screen->trophyGroup = trophy;

  // Heights stack without overlap: the picture ends at 50 - 130 = -80, the title spans -85 to
  // -135, and the line starts at -135.
  engine::Node* lost = Box(root, "YouLost", {340, 420}, {0, 40});
  Picture(*Box(*lost, "Picture", {260, 260}, {0, 50}), LossPicture());
  Heading(*lost, "Title", "TOURNAMENT LOST", 34, {340, 50}, {0, -110}, CENTER, palette::TEAL_LIGHT);
  Label(*lost, "Line", "WIN A MATCH TO TAKE A TROPHY HOME", 16, {340, 30}, {0, -150}, CENTER,
        engine::TextAnchor::MiddleCenter, palette::SOFT_WHITE);

  // A named constant because BigButton takes the icon by pointer.
  const Icon video = Icon::Star;
  const ButtonParts look = BigButton(
      root, "LookInside", "LOOK INSIDE", Accent::Orange, {250, 66}, {0, -190},
      [screen] { screen->LookInsideCallback(); }, CENTER, &video);
  screen->lookInside = &look.button->GetNode();
  const ButtonParts noThanks = BigButton(root, "NoThanks", "NO THANKS", Accent::Grey, {170, 46}, {0, -264},
                                         [screen] { screen->NoThanksCallback(); });
  screen->noThanks = &noThanks.button->GetNode();
  // Spans -251 to -189, overlapping both LOOK INSIDE (-223 to -157) and NO THANKS (-287 to -241),
  // so it is an alternative to that pair.
  const ButtonParts next = BigButton(root, "ContinueButton", "CONTINUE", Accent::Teal, {210, 62}, {0, -220},
                                     [screen] { screen->BackButtonCallback(); });
  screen->continueButton = &next.button->GetNode();

  SlideIn(*screen, topBar);
  ShiftForNotch(*screen, topBar);
  SlideIn(*screen, title);
  // Reads the handle stored above, so this must come after lookInside is assigned.
  GrowIn(*screen, screen->lookInside.Get());
  return screen;
}

}  // namespace content::screens
