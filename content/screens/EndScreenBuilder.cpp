#include "content/screens/LoopScreens.h"
#include "content/screens/Pictures.h"
#include "content/screens/RewardScreenParts.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/EndScreen.h"

namespace content {

namespace {

// A picture, a ribbon with the result and a line under it; the picture grows in, the ribbon slides.
engine::Node* ResultGroup(engine::Scene& scene, engine::Node& root, const char* name,
                          std::shared_ptr<engine::Texture> picture, const char* title, const char* line,
                          const glm::vec4& ribbon, const glm::vec4& lip, game::EndScreen& screen) {
  using namespace parts;
  engine::Node* group = Box(scene, root, name, {0.5f, 0.5f}, {360, 640});
  engine::Node* art = Box(scene, *group, "Picture", {0.5f, 0.5f}, {310, 310}, {0, 70});
  Picture(*art, std::move(picture));
  engine::Node* band = Box(scene, *group, "Ribbon", {0.5f, 0.5f}, {290, 74}, {0, -130});
  Panel(*Box(scene, *band, "Lip", {0.5f, 0.5f}, {290, 74}, {0, -6}), lip, 26, 12)->raycastTarget = false;
  Panel(*band, ribbon, 26, 0)->raycastTarget = false;
  Label(*Box(scene, *band, "Title", {0.5f, 0.5f}, {290, 74}), title, 44);
  Label(*Box(scene, *group, "Line", {0.5f, 0.5f}, {330, 40}, {0, -196}), line, 20, {1, 1, 1, 0.9f});
  screen.animatedScaledElements.push_back(art);
  screen.animatedElements.push_back(band);
  return group;
}

}  // namespace

game::EndScreen* BuildEndScreen(engine::Scene& scene, engine::Node& canvas) {
  using namespace parts;
  // Light dimming: the ragdolls and the confetti of the match stay in view behind the picture.
  engine::Node* root = Root(scene, canvas, "EndScreen", 0.35f);
  auto* screen = root->AddComponent<game::EndScreen>();
  screen->type = game::MenuType::EndScreen;
  screen->winGroup = ResultGroup(scene, *root, "WinGroup", WinPicture(), "YOU WIN!", "WHAT A DUNK!", ORANGE,
                                 ORANGE_DARK, *screen);
  screen->lostGroup = ResultGroup(scene, *root, "LostGroup", LossPicture(), "YOU LOST",
                                  "SHAKE IT OFF, CHAMP!", TEAL, TEAL_DARK, *screen);
  // Until a match has ended the screen shows the win.
  screen->lostGroup->SetActive(false);
  return screen;
}

}  // namespace content
