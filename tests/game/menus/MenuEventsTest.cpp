// What the menu stack tells its listeners, on a small canvas: the buttons a player can tap when a
// screen settles (only shown, interactable ones on screen and inside their masks, in window pixels
// from the top-left), presses with their screen, and elements that slide in from beyond their
// parent's centre wherever they are anchored. Also the decorations that run on their own.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "game/match/GameplayManager.h"
#include "game/menus/BaseMenu.h"
#include "game/menus/ButtonEventDetector.h"
#include "game/menus/MenuController.h"
#include "game/menus/ShineLine.h"
#include "game/menus/Sparkle.h"
#include "tests/engine/ui/UiFixture.h"

namespace game {
namespace {

// Adds nothing to BaseMenu, so the tests see the shared behaviour alone. The stack reports it as
// MainMenuScreen, which is why presses below carry that name.
class PlainMenu : public engine::ComponentT<PlainMenu, BaseMenu> {};

// Builds a controller with a single menu on the fixture's canvas and records what it announces. No
// frame runs in the constructor, so each test can add its buttons before the stack starts.
class MenuEvents : public uitest::UiFixture {
 protected:
  MenuEvents() {
    // The flag is static, so a value left by another test would otherwise reach this one.
    GameplayManager::notch = false;
    controller = canvasNode->AddComponent<MenuController>();
    engine::Node* root = Box("Main", nullptr, {360, 640});
    menu = root->AddComponent<PlainMenu>();
    // The menu must be in the list before the first frame, because that is when the stack starts
    // and opens it.
    controller->menusList.push_back(menu);
    connections.push_back(controller->MenuReady().Connect(
        [this](MenuType, const std::vector<MenuButtonSpot>& s) { spots.push_back(s); }));
    connections.push_back(
        controller->ButtonPressed().Connect([this](MenuType screen, const std::string& name) {
          pressed.push_back(std::string(MenuTypeName(screen)) + ":" + name);
        }));
  }
  // Clears the scene while the fixture's members still exist, since the buttons and listeners hold
  // pointers back to it.
  ~MenuEvents() override { world.GetScene().Clear(); }

  // The position is relative to the parent's centre, in canvas units with y upwards. Without a
  // parent the button goes directly on the menu.
  engine::Button* AddButton(const std::string& name, glm::vec2 at, engine::Node* parent = nullptr) {
    engine::Node* node = Box(name, parent ? parent : &menu->GetNode(), {40, 40}, at);
    node->AddComponent<engine::Image>();
    auto* button = node->AddComponent<engine::Button>();
    // The name is captured by value, because the reference passed in may be gone by the time of
    // the click.
    button->onClick = [this, name] { clicks.push_back(name); };
    return button;
  }

  MenuController* controller = nullptr;
  PlainMenu* menu = nullptr;
  // One entry for each settling, so the size also tells how often the event came.
  std::vector<std::vector<MenuButtonSpot>> spots;
  std::vector<std::string> pressed;
  std::vector<std::string> clicks;
  std::vector<engine::ScopedConnection> connections;
};

TEST_F(MenuEvents, ASettledScreenListsOnlyTheButtonsAPlayerCanTap) {
  AddButton("Visible", {0, 100});
  AddButton("Hidden", {0, 0})->GetNode().SetActive(false);
  AddButton("Disabled", {50, 0})->interactable = false;
  // The canvas reaches 180 units to each side, while this button spans 380 to 420.
  AddButton("OffScreen", {400, 0});
  engine::Node* window = Box("Window", &menu->GetNode(), {100, 100}, {0, -200});
  window->AddComponent<engine::RectMask>();
  AddButton("InsideTheMask", {0, 0}, window);
  // The mask reaches 50 units from its centre and this button spans 60 to 100. It is still on the
  // canvas, so only the mask can rule it out.
  AddButton("OutsideTheMask", {80, 0}, window);
  Frame();  // the stack starts and opens the main menu
  ASSERT_TRUE(spots.empty()) << "not before the entry animation has settled";
  Frame(100);
  // Guards the index below, and shows that one opening settles once, not again on later frames.
  ASSERT_EQ(spots.size(), 1u);
  // 540x960 pixels for 360x640 units: 1.5 pixels a unit, y counted down from the top.
  EXPECT_EQ(spots[0], (std::vector<MenuButtonSpot>{{"Visible", {270, 480 - 150}},
                                                   {"InsideTheMask", {270, 480 + 300}}}));
}

TEST_F(MenuEvents, APressIsReportedWithItsScreenBeforeTheButtonActs) {
  AddButton("Play", {0, 0});
  Frame(100);
  // The order is checked inside the listener, at the moment of the event. The recorded press
  // further down proves that this check ran at all.
  connections.push_back(controller->ButtonPressed().Connect(
      [this](MenuType, const std::string&) { EXPECT_TRUE(clicks.empty()); }));
  Tap({0, 0});
  EXPECT_EQ(pressed, std::vector<std::string>{"MainMenuScreen:Play"});
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(MenuEvents, AnElementPinnedToTheTopSlidesInFromAbove) {
  engine::Node* bar = Box("TopBar", &menu->GetNode(), {300, 60}, {0, -40}, {0.5f, 1});
  // Added before the first frame, because the start and end positions are worked out when the menu
  // opens.
  menu->animatedElements.push_back(bar);
  Frame();
  const glm::vec3 start = menu->GetAnimatedElementsStartingPosition()[0];
  EXPECT_FLOAT_EQ(start.x, 0);
  // Positions count from the element's anchor, here the top edge, so the resting y is -40 although
  // the bar lies above the centre. The slide has to start higher than that, hence the added
  // distance.
  EXPECT_FLOAT_EQ(start.y, -40 + BaseMenu::SLIDE_DISTANCE);
  EXPECT_EQ(menu->GetAnimatedElementsFinalPosition()[0], glm::vec3(0, -40, 0));
}

TEST_F(MenuEvents, ButtonEventDetectorClearsEachPressedButtonOnceWithoutAnAudioManager) {
  auto* detector = events->GetNode().AddComponent<ButtonEventDetector>();
  AddButton("Play", {0, 0});
  Frame(100);
  // Press and release are separate here, so that the selection can be looked at while the button
  // is still held.
  Press({0, 0});
  EXPECT_EQ(events->GetSelected(), nullptr) << "the detector took the press";
  EXPECT_EQ(detector->myEventSystem.Get(), events);
  Release({0, 0});
  // Taking away the selection must not cancel the click that the release completes.
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(MenuEvents, ShineLineSweepsAcrossAndStartsOverAtOnce) {
  engine::Node* strip = Box("Shine", canvasNode, {10, 10});
  auto* shine = strip->AddComponent<ShineLine>();
  Frame();
  float previous = strip->GetLocalPosition().x;
  int restarts = 0;
  for (int i = 0; i < 120; ++i) {
    Frame();
    const glm::vec3 p = strip->GetLocalPosition();
    EXPECT_FLOAT_EQ(p.y, ShineLine::SWEEP_Y);
    EXPECT_GE(p.x, ShineLine::START_X);
    EXPECT_LE(p.x, ShineLine::END_X);
    // The line only moves right, so a smaller x means a new sweep. Two seconds make 2 x 1.3 = 2.6
    // sweeps: two finish and the third is still under way.
    if (p.x < previous) ++restarts;
    previous = p.x;
  }
  // Two seconds at 1.3 sweeps a second.
  EXPECT_EQ(restarts, 2);
  EXPECT_LE(shine->t, 1.0f);
}

TEST_F(MenuEvents, SparkleTurnsAQuarterTurnASecondAndPulses) {
  EXPECT_FLOAT_EQ(Sparkle::PulseScale(0, 0), 0.6f);
  // The two values and the limits below fit a middle of 0.6 and a reach of 0.4 either way, with
  // the first peak at an eighth of pi seconds.
  EXPECT_FLOAT_EQ(Sparkle::PulseScale(std::acos(-1.0) / 8, 0), 1.0f);
  engine::Node* star = Box("Star", canvasNode, {10, 10});
  star->AddComponent<Sparkle>()->timeOffset = 0.5f;
  Frame(60);
  // The remainder folds full turns away, so 270 and -90 degrees compare as the same angle.
  EXPECT_NEAR(std::remainder(star->GetLocalEulerAngles().z, 360.0f), -90.0f, 0.5f);
  const float scale = star->GetLocalScale().x;
  EXPECT_GE(scale, 0.2f - 1e-5f);
  EXPECT_LE(scale, 1.0f + 1e-5f);
  // Uses the engine's own clock, so the comparison does not depend on how the frame times add up.
  EXPECT_FLOAT_EQ(scale, Sparkle::PulseScale(world.GetEngine().GetTime().GetTime(), 0.5f));
}

}  // namespace
}  // namespace game
