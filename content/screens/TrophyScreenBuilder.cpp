#include "content/screens/LoopScreens.h"
#include "content/screens/Pictures.h"
#include "content/screens/RewardScreenParts.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/TrophyScreen.h"

namespace content {

game::TrophyScreen* BuildTrophyScreen(engine::Scene& scene, engine::Node& canvas) {
  using namespace parts;
  engine::Node* root = Root(scene, canvas, "TrophyScreen", 0.78f);
  auto* screen = root->AddComponent<game::TrophyScreen>();
  screen->type = game::MenuType::TrophyScreen;

  const Counter diamonds = MakeCounter(scene, *root, "Diamonds", -100, DiamondPicture());
  const Counter trophies = MakeCounter(scene, *root, "Trophies", 100, TrophyPicture(TrophyKind::Gold));
  screen->diamondValue = diamonds.value;
  screen->trophiesValue = trophies.value;

  engine::Node* title = Box(scene, *root, "TitleText", {0.5f, 0.5f}, {320, 70}, {0, 215});
  Panel(*Box(scene, *title, "Lip", {0.5f, 0.5f}, {320, 70}, {0, -6}), ORANGE_DARK, 24, 12)->raycastTarget =
      false;
  Panel(*title, ORANGE, 24, 0)->raycastTarget = false;
  Label(*Box(scene, *title, "Text", {0.5f, 0.5f}, {320, 70}), "TOURNAMENT WON!", 32);
  screen->titleText = title;

  // The trophy in its rays; the sparkles sit where its metal catches the light.
  engine::Node* trophy = Box(scene, *root, "Trophy", {0.5f, 0.5f}, {220, 270}, {0, 30});
  Picture(*Box(scene, *trophy, "ShineLine", {0.5f, 0.5f}, {470, 470}, {0, 10}), ShinePicture());
  Picture(*Box(scene, *trophy, "TrophyGold", {0.5f, 0.5f}, {200, 250}), TrophyPicture(TrophyKind::Gold));
  Picture(*Box(scene, *trophy, "TrophySilver", {0.5f, 0.5f}, {200, 250}), TrophyPicture(TrophyKind::Silver));
  Picture(*Box(scene, *trophy, "TrophyBronze", {0.5f, 0.5f}, {200, 250}), TrophyPicture(TrophyKind::Bronze));
  const auto sparkle = SparklePicture();
  Picture(*Box(scene, *trophy, "Sparkle1", {0.5f, 0.5f}, {54, 54}, {-62, 82}), sparkle);
  Picture(*Box(scene, *trophy, "Sparkle2", {0.5f, 0.5f}, {40, 40}, {74, 40}), sparkle);
  Picture(*Box(scene, *trophy, "Sparkle3", {0.5f, 0.5f}, {46, 46}, {-30, -60}), sparkle);
  screen->trophyGroup = trophy;

  engine::Node* lost = Box(scene, *root, "YouLost", {0.5f, 0.5f}, {340, 420}, {0, 40});
  Picture(*Box(scene, *lost, "Picture", {0.5f, 0.5f}, {260, 260}, {0, 50}), LossPicture());
  Label(*Box(scene, *lost, "Title", {0.5f, 0.5f}, {340, 50}, {0, -110}), "TOURNAMENT LOST", 34, TEAL);
  Label(*Box(scene, *lost, "Line", {0.5f, 0.5f}, {340, 30}, {0, -150}), "WIN A MATCH TO TAKE A TROPHY HOME",
        16, {1, 1, 1, 0.9f});

  const ButtonParts look =
      MakeButton(scene, *root, "LookInside", {0.5f, 0.5f}, {250, 66}, {0, -190}, "LOOK INSIDE", GOLD,
                 ORANGE_DARK, [screen] { screen->LookInsideCallback(); });
  // The play mark of a video on the button's left.
  Picture(*Box(scene, *look.node, "Video", {0, 0.5f}, {40, 40}, {30, 0}), ClaimButtonPicture(true));
  look.label->GetNode().SetLocalPosition({18, 0, 0});
  screen->lookInside = look.node;
  screen->noThanks = MakeTextButton(scene, *root, "NoThanks", {0.5f, 0.5f}, {0, -262}, "NO THANKS", [screen] {
                       screen->NoThanksCallback();
                     }).node;
  screen->continueButton = MakeButton(scene, *root, "ContinueButton", {0.5f, 0.5f}, {210, 60}, {0, -220},
                                      "CONTINUE", TEAL, TEAL_DARK, [screen] { screen->BackButtonCallback(); })
                               .node;

  screen->animatedElements = {title};
  screen->animatedScaledElements = {look.node};
  screen->elementsAffectedByNotch = {diamonds.node, trophies.node, title};
  return screen;
}

}  // namespace content
