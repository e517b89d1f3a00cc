#include "content/screens/Pictures.h"
#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/EndScreen.h"

namespace content::screens {

namespace {

// A picture, a ribbon with the result and a line under it; the picture grows in, the ribbon slides.
engine::Node* ResultGroup(engine::Node& root, const char* name, std::shared_ptr<engine::Texture> picture,
                          const char* title, const char* line, glm::vec4 light, glm::vec4 dark,
                          game::EndScreen& screen) {
  engine::Node* group = Fill(root, name);
  engine::Node* art = Box(*group, "Picture", {310, 310}, {0, 70});
  auto* image = art->AddComponent<engine::Image>();
  image->texture = std::move(picture);
  image->raycastTarget = false;
  engine::Node* ribbon = Panel(*group, "Ribbon", {290, 76}, {0, -128});
  auto* band = ribbon->GetComponent<engine::Image>();
  band->color = light;
  band->gradientBottom = dark;
  band->outlineColor = {1, 1, 1, 0.6f};
  band->raycastTarget = false;
  Heading(*ribbon, "Title", title, 44, {280, 70});
  Label(*group, "Line", line, 20, {330, 36}, {0, -196}, CENTER, engine::TextAnchor::MiddleCenter,
        palette::SOFT_WHITE);
  GrowIn(screen, art);
  SlideIn(screen, ribbon);
  return group;
}

// After a friendly match: the win picture, the winner's name on the ribbon, the score under it, and a
// moment later a rematch and the way back to the main menu.
void FriendlyGroup(engine::Node& root, game::EndScreen& screen) {
  engine::Node* group = Fill(root, "FriendlyGroup");
  engine::Node* art = Box(*group, "Picture", {270, 270}, {0, 96});
  auto* image = art->AddComponent<engine::Image>();
  image->texture = WinPicture();
  image->raycastTarget = false;
  engine::Node* ribbon = Panel(*group, "Ribbon", {290, 76}, {0, -84});
  auto* band = ribbon->GetComponent<engine::Image>();
  band->outlineColor = {1, 1, 1, 0.6f};
  band->raycastTarget = false;
  // In the winner's colour, as on the match screen's badges: orange on the left, teal on the right.
  screen.friendlyRibbon.Set(band);
  screen.firstWinColours = {palette::ORANGE_LIGHT, palette::ORANGE_DARK};
  screen.secondWinColours = {palette::TEAL_LIGHT, palette::TEAL_DARK};
  screen.drawColours = {palette::GOLD, palette::ORANGE_DARK};
  // Sized for the widest name of all.
  screen.friendlyTitle.Set(Heading(*ribbon, "Title", "", 34, {280, 70}));
  screen.friendlyLine.Set(Label(*group, "Line", "", 22, {330, 36}, {0, -148}, CENTER,
                                engine::TextAnchor::MiddleCenter, palette::SOFT_WHITE));
  engine::Node* buttons = Box(*group, "Buttons", {320, 64}, {0, -222});
  game::EndScreen* end = &screen;
  BigButton(*buttons, "RematchButton", "REMATCH", Accent::Orange, {160, 56}, {-86, 0},
            [end] { end->RematchCallback(); });
  BigButton(*buttons, "MainMenuButton", "MAIN MENU", Accent::Teal, {160, 56}, {86, 0},
            [end] { end->MainMenuCallback(); });
  screen.friendlyGroup.Set(group);
  screen.friendlyButtons.Set(buttons);
  GrowIn(screen, art);
  SlideIn(screen, ribbon);
  GrowIn(screen, buttons);
  group->SetActive(false);
}

}  // namespace

game::BaseMenu* BuildEndScreen(engine::Node& canvas) {
  auto* screen = AddScreen<game::EndScreen>(canvas, "EndScreen", game::MenuType::EndScreen, false);
  engine::Node& root = screen->GetNode();
  // Light dimming: the ragdolls and the confetti of the match stay in view behind the picture.
  root.AddComponent<engine::Image>()->color = {0.01f, 0.02f, 0.07f, 0.35f};
  screen->winGroup = ResultGroup(root, "WinGroup", WinPicture(), "YOU WIN!", "WHAT A DUNK!",
                                 palette::ORANGE_LIGHT, palette::ORANGE_DARK, *screen);
  screen->lostGroup = ResultGroup(root, "LostGroup", LossPicture(), "YOU LOST", "SHAKE IT OFF, CHAMP!",
                                  palette::TEAL_LIGHT, palette::TEAL_DARK, *screen);
  // Until a match has ended the screen shows the win.
  screen->lostGroup->SetActive(false);
  FriendlyGroup(root, *screen);
  return screen;
}

}  // namespace content::screens
