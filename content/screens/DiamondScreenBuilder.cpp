#include "content/screens/LoopScreens.h"
#include "content/screens/Pictures.h"
#include "content/screens/RewardScreenParts.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/DiamondScreen.h"

namespace content {

game::DiamondScreen* BuildDiamondScreen(engine::Scene& scene, engine::Node& canvas) {
  using namespace parts;
  engine::Node* root = Root(scene, canvas, "DiamondScreen", 0.78f);
  auto* screen = root->AddComponent<game::DiamondScreen>();
  screen->type = game::MenuType::DiamondScreen;

  const Counter diamonds = MakeCounter(scene, *root, "Diamonds", 0, DiamondPicture());
  screen->diamondValue = diamonds.value;

  Label(*Box(scene, *root, "Title", {0.5f, 0.5f}, {330, 50}, {0, 215}), "DIAMONDS!", 40, CYAN);
  engine::Node* gem = Box(scene, *root, "Gem", {0.5f, 0.5f}, {300, 300}, {0, 75});
  Picture(*Box(scene, *gem, "Glow", {0.5f, 0.5f}, {300, 300}), ShinePicture())->color = {0.6f, 0.95f, 1,
                                                                                         0.8f};
  Picture(*Box(scene, *gem, "Diamond", {0.5f, 0.5f}, {170, 170}), DiamondPicture());

  // At the screen's centre anchor, so its flight to the balance is a plain move of its offset.
  engine::Node* amount = Box(scene, *root, "DiamondCollected", {0.5f, 0.5f}, {260, 80}, {0, -75});
  screen->diamondCollected = Label(*amount, "+0", 64, CYAN);

  const ButtonParts claim = MakeButton(scene, *root, "ClaimButton", {0.5f, 0.5f}, {280, 104}, {0, -180}, "",
                                       TEAL, TEAL_DARK, [screen] { screen->ClaimButtonCallback(); });
  // The claim button is its picture: the face and lip give way to the x2 / x5 art.
  claim.node->Find("Lip")->SetActive(false);
  claim.node->Find("Face")->SetActive(false);
  auto* art = claim.node->AddComponent<engine::Image>();
  art->texture = ClaimButtonPicture(false);
  for (const char* name : {"2xText", "5xText"}) {
    engine::Node* text = Box(scene, *claim.node, name, {0.5f, 0.5f}, {180, 90}, {38, 4});
    Label(*text, "", 24)->lineSpacing = 0.95f;
  }
  screen->claimButton = claim.node;
  screen->x2Texture = art->texture;
  screen->x5Texture = ClaimButtonPicture(true);
  screen->noThanksButton =
      MakeTextButton(scene, *root, "NoThanksButton", {0.5f, 0.5f}, {0, -262}, "NO THANKS", [screen] {
        screen->NoThanksButtonCallback();
      }).node;
  screen->continueButton =
      MakeButton(scene, *root, "ContinueButton", {0.5f, 0.5f}, {210, 60}, {0, -190}, "CONTINUE", ORANGE,
                 ORANGE_DARK, [screen] { screen->ContinueButtonCallback(); })
          .node;

  screen->animatedScaledElements = {gem};
  screen->elementsAffectedByNotch = {diamonds.node};
  return screen;
}

}  // namespace content
