#include <string>

#include "content/screens/Pictures.h"
#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/TournamentScreen.h"

namespace content::screens {

namespace {

constexpr const char* ROUND_NAMES[3] = {"QUARTER", "SEMI", "FINAL"};
// Column centres of the 320-unit page of three 100-unit columns.
constexpr float COLUMN_X[3] = {-110, 0, 110};

engine::Image* Picture(engine::Node& node, std::shared_ptr<engine::Texture> texture) {
  auto* image = node.AddComponent<engine::Image>();
  image->texture = std::move(texture);
  image->raycastTarget = false;
  return image;
}

// One side of a round: a framed face, the name under it and the cross that marks a loser.
void IconGroup(engine::Node& holder, const char* name, float y, const glm::vec4& frame,
               const std::shared_ptr<engine::Texture>& cross) {
  engine::Node* group = Box(holder, name, {100, 110}, {0, y});
  engine::Node* well = Box(*group, "Frame", {84, 84}, {0, 12});
  auto* image = well->AddComponent<engine::Image>();
  image->color = frame;
  image->cornerRadius = 18;
  image->outlineWidth = 2;
  image->outlineColor = {1, 1, 1, 0.5f};
  image->raycastTarget = false;
  Picture(*Box(*group, "Icon", {80, 80}, {0, 12}), nullptr);
  // A long name shrinks rather than wrapping out of the bracket's frame.
  Label(*group, "Name", "", 15, {104, 24}, {0, -44})->minFontSize = 9;
  engine::Node* x = Box(*group, "X", {74, 74}, {0, 12});
  Picture(*x, cross);
  x->SetActive(false);
}

engine::Node* Holder(engine::Node& panel, int round, const std::shared_ptr<engine::Texture>& cross) {
  const std::string name = "Holder" + std::to_string(round + 1);
  engine::Node* holder = Box(panel, name, {100, 290}, {COLUMN_X[round], 0});
  Label(*holder, "Round", ROUND_NAMES[round], 16, {104, 24}, {0, 122}, CENTER,
        engine::TextAnchor::MiddleCenter, palette::GOLD);
  IconGroup(*holder, "AIIconGroup", 50, palette::TEAL, cross);
  Label(*holder, "VS", "VS", 18, {60, 24}, {0, -12}, CENTER, engine::TextAnchor::MiddleCenter,
        palette::SOFT_WHITE);
  IconGroup(*holder, "PlayerIconGroup", -82, palette::ORANGE, cross);
  return holder;
}

}  // namespace

game::BaseMenu* BuildTournamentScreen(engine::Node& canvas) {
  auto* screen =
      AddScreen<game::TournamentScreen>(canvas, "TournamentScreen", game::MenuType::TournamentScreen, false);
  engine::Node& root = screen->GetNode();
  Backdrop(root);

  engine::Node* topBar = Box(root, "TopBar", {340, 64}, {0, -40}, TOP);
  screen->diamondValue = Counter(*topBar, "Diamonds", Icon::Diamond, {-104, 0}, CENTER);
  screen->trophiesValue = Counter(*topBar, "Trophies", Icon::Trophy, {104, 0}, CENTER);
  engine::Node* titleBox = Box(root, "TitleBox", {330, 50}, {0, -100}, TOP);
  screen->title = Heading(*titleBox, "Title", "", 38, {330, 50}, {0, 0}, CENTER, palette::ORANGE);

  // On notched screens the screen itself moves the panel to (0, 30) and continue to (0, -250): the
  // panel is short enough that the trophy row still fits between them there.
  engine::Node* panel = Panel(root, "Panel", {344, 280}, {0, 55});
  const auto cross = CrossPicture();
  screen->panel = panel;
  screen->holder1 = Holder(*panel, 0, cross);
  screen->holder2 = Holder(*panel, 1, cross);
  screen->holder3 = Holder(*panel, 2, cross);

  // The trophy at the end of the bracket, under the panel, its name beside it.
  engine::Node* trophy = Box(*screen->holder3.Get(), "TrophyGroup", {220, 92}, {-COLUMN_X[2], -186});
  Picture(*Box(*trophy, "TrophyGold", {72, 90}, {-52, 0}), TrophyPicture(TrophyKind::Gold));
  Picture(*Box(*trophy, "TrophySilver", {72, 90}, {-52, 0}), TrophyPicture(TrophyKind::Silver));
  Picture(*Box(*trophy, "TrophyBronze", {72, 90}, {-52, 0}), TrophyPicture(TrophyKind::Bronze));
  Heading(*trophy, "TrophyName", "GOLD", 28, {130, 40}, {48, 0}, CENTER, palette::GOLD);

  const ButtonParts next = BigButton(root, "ContinueButton", "CONTINUE", Accent::Orange, {210, 62}, {0, -272},
                                     [screen] { screen->ContinueButtonCallback(); });
  screen->continueButton = &next.button->GetNode();

  SlideIn(*screen, topBar);
  ShiftForNotch(*screen, topBar);
  SlideIn(*screen, titleBox);
  ShiftForNotch(*screen, titleBox);
  GrowIn(*screen, screen->continueButton.Get());
  return screen;
}

}  // namespace content::screens
