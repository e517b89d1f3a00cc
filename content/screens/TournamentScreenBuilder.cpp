#include "content/screens/LoopScreens.h"
#include "content/screens/Pictures.h"
#include "content/screens/RewardScreenParts.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/TournamentScreen.h"

namespace content {

namespace {

using namespace parts;

constexpr const char* ROUND_NAMES[3] = {"QUARTER", "SEMI", "FINAL"};
// Column centres of the 320-unit page of three 100-unit columns.
constexpr float COLUMN_X[3] = {-110, 0, 110};

// One side of a round: a framed face, the name under it and the cross that marks a loser.
void IconGroup(engine::Scene& scene, engine::Node& holder, const char* name, float y, const glm::vec4& frame,
               const std::shared_ptr<engine::Texture>& cross) {
  engine::Node* group = Box(scene, holder, name, {0.5f, 0.5f}, {100, 110}, {0, y});
  Panel(*Box(scene, *group, "Frame", {0.5f, 0.5f}, {84, 84}, {0, 12}), frame, 18, 6)->raycastTarget = false;
  engine::Node* face = Box(scene, *group, "Icon", {0.5f, 0.5f}, {80, 80}, {0, 12});
  Picture(*face, nullptr);
  Label(*Box(scene, *group, "Name", {0.5f, 0.5f}, {104, 24}, {0, -44}), "", 15);
  engine::Node* x = Box(scene, *group, "X", {0.5f, 0.5f}, {74, 74}, {0, 12});
  Picture(*x, cross);
  x->SetActive(false);
}

engine::Node* Holder(engine::Scene& scene, engine::Node& panel, int round,
                     const std::shared_ptr<engine::Texture>& cross) {
  const std::string name = "Holder" + std::to_string(round + 1);
  engine::Node* holder = Box(scene, panel, name.c_str(), {0.5f, 0.5f}, {100, 290}, {COLUMN_X[round], 0});
  Label(*Box(scene, *holder, "Round", {0.5f, 0.5f}, {104, 24}, {0, 122}), ROUND_NAMES[round], 16, GOLD);
  IconGroup(scene, *holder, "AIIconGroup", 50, TEAL, cross);
  Label(*Box(scene, *holder, "VS", {0.5f, 0.5f}, {60, 24}, {0, -12}), "VS", 18, {1, 1, 1, 0.7f});
  IconGroup(scene, *holder, "PlayerIconGroup", -82, ORANGE, cross);
  return holder;
}

}  // namespace

game::TournamentScreen* BuildTournamentScreen(engine::Scene& scene, engine::Node& canvas) {
  engine::Node* root = Root(scene, canvas, "TournamentScreen", 0.72f);
  auto* screen = root->AddComponent<game::TournamentScreen>();
  screen->type = game::MenuType::TournamentScreen;

  const Counter diamonds = MakeCounter(scene, *root, "Diamonds", -100, DiamondPicture());
  const Counter trophies = MakeCounter(scene, *root, "Trophies", 100, TrophyPicture(TrophyKind::Gold));
  screen->diamondValue = diamonds.value;
  screen->trophiesValue = trophies.value;
  engine::Node* title = Box(scene, *root, "Title", {0.5f, 0.5f}, {330, 50}, {0, 232});
  screen->title = Label(*title, "", 36, ORANGE);

  engine::Node* panel = Box(scene, *root, "Panel", {0.5f, 0.5f}, {344, 300}, {0, 55});
  Panel(*panel, NAVY, 24, 14)->outlineWidth = 2;
  panel->GetComponent<engine::Image>()->outlineColor = {1, 1, 1, 0.15f};
  const auto cross = CrossPicture();
  screen->panel = panel;
  screen->holder1 = Holder(scene, *panel, 0, cross);
  screen->holder2 = Holder(scene, *panel, 1, cross);
  screen->holder3 = Holder(scene, *panel, 2, cross);

  // The trophy at the end of the bracket, centred under the panel.
  engine::Node* trophy =
      Box(scene, *screen->holder3.Get(), "TrophyGroup", {0.5f, 0.5f}, {120, 130}, {-COLUMN_X[2], -225});
  Picture(*Box(scene, *trophy, "TrophyGold", {0.5f, 0.5f}, {76, 95}, {0, 12}),
          TrophyPicture(TrophyKind::Gold));
  Picture(*Box(scene, *trophy, "TrophySilver", {0.5f, 0.5f}, {76, 95}, {0, 12}),
          TrophyPicture(TrophyKind::Silver));
  Picture(*Box(scene, *trophy, "TrophyBronze", {0.5f, 0.5f}, {76, 95}, {0, 12}),
          TrophyPicture(TrophyKind::Bronze));
  Label(*Box(scene, *trophy, "TrophyName", {0.5f, 0.5f}, {140, 28}, {0, -50}), "GOLD", 22, GOLD);

  const ButtonParts next =
      MakeButton(scene, *root, "ContinueButton", {0.5f, 0.5f}, {210, 60}, {0, -272}, "CONTINUE", ORANGE,
                 ORANGE_DARK, [screen] { screen->ContinueButtonCallback(); });
  screen->continueButton = next.node;

  screen->animatedElements = {title};
  screen->animatedScaledElements = {next.node};
  screen->elementsAffectedByNotch = {diamonds.node, trophies.node, title};
  return screen;
}

}  // namespace content
