/*
 * Builds the diamond reward screen under the given canvas and returns it as a base menu. Widgets
 * are made first, and those that change later are handed to the screen through its pointer fields.
 * Clicks come back through lambdas holding the raw screen pointer, so the screen must outlive its
 * buttons. Entrance effects are registered last, once their nodes exist.
 */
#include "content/screens/Pictures.h"
#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/DiamondScreen.h"

namespace content::screens {

namespace {

constexpr glm::vec4 CYAN{0.5f, 0.93f, 1.0f, 1};

// Returns the image so the caller can tint it; with raycasts off, the art doesn't catch taps.
engine::Image* Picture(engine::Node& node, std::shared_ptr<engine::Texture> texture) {
  auto* image = node.AddComponent<engine::Image>();
  image->texture = std::move(texture);
  image->raycastTarget = false;
  return image;
}

}  // namespace

game::BaseMenu* BuildDiamondScreen(engine::Node& canvas) {
  auto* screen =
      AddScreen<game::DiamondScreen>(canvas, "DiamondScreen", game::MenuType::DiamondScreen, false);
  engine::Node& root = screen->GetNode();
  Backdrop(root);

  engine::Node* topBar = Box(root, "TopBar", {340, 64}, {0, -40}, TOP);
  screen->diamondValue = Counter(*topBar, "Diamonds", Icon::Diamond, {0, 0}, CENTER);

  Heading(root, "Title", "DIAMONDS!", 42, {330, 56}, {0, 215}, CENTER, CYAN);
  engine::Node* gem = Box(root, "Gem", {300, 300}, {0, 75});
  Picture(*Box(*gem, "Glow", {300, 300}), ShinePicture())->color = {0.6f, 0.95f, 1, 0.8f};
  Picture(*Box(*gem, "Diamond", {170, 170}), DiamondPicture());

  // At the screen's centre, so its flight to the balance is a plain move of its offset.
  screen->diamondCollected = Heading(root, "DiamondCollected", "+0", 64, {260, 80}, {0, -75}, CENTER, CYAN);

  // The claim button is its picture: the x2 or x5 art with the label on its right.
  engine::Node* claim = Box(root, "ClaimButton", {280, 104}, {0, -180});
  auto* claimButton = claim->AddComponent<engine::Button>();
  claimButton->onClick = [screen] { screen->ClaimButtonCallback(); };
  auto* art = claim->AddComponent<engine::Image>();
  art->texture = ClaimButtonPicture(false);
  // Both captions start empty and share one box, so filling both would overprint them.
  for (const char* name : {"2xText", "5xText"}) Heading(*claim, name, "", 24, {180, 90}, {38, 4});
  screen->claimButton = claim;
  // Shares the texture already on the button, which therefore starts with the x2 art.
  screen->x2Texture = art->texture;
  screen->x5Texture = ClaimButtonPicture(true);
  const ButtonParts noThanks = BigButton(root, "NoThanksButton", "NO THANKS", Accent::Grey, {170, 46},
                                         {0, -266}, [screen] { screen->NoThanksButtonCallback(); });
  screen->noThanksButton = &noThanks.button->GetNode();
  // Sits within the claim button's area: 62 high around -190 spans -221 to -159, inside -232 to
  // -128. Showing both would overlap them.
  const ButtonParts next = BigButton(root, "ContinueButton", "CONTINUE", Accent::Orange, {210, 62}, {0, -190},
                                     [screen] { screen->ContinueButtonCallback(); });
  screen->continueButton = &next.button->GetNode();

  SlideIn(*screen, topBar);
  ShiftForNotch(*screen, topBar);
  // Scaling the parent grows glow and diamond together.
  GrowIn(*screen, gem);
  return screen;
}

}  // namespace content::screens
