// The menu stack and the screens' entry animation, on a small canvas of test screens.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/match/GameplayManager.h"
#include "game/menus/BaseMenu.h"
#include "game/menus/MenuController.h"

namespace game {
namespace {

// Records what the controller asks of a screen, so a test can tell a screen that was opened
// (enables) from one that was only refreshed (updates).
class TestMenu : public engine::ComponentT<TestMenu, BaseMenu> {
 public:
  // The base version still runs, so a test screen goes through the real opening. The argument is
  // kept in call order for the tests to compare.
  void Enable(const std::string& arguments) override {
    BaseMenu::Enable(arguments);
    enables.push_back(arguments);
  }
  void UpdateValues() override { ++updates; }
  void HandleBackButton() override { ++backs; }
  std::vector<std::string> enables;
  int updates = 0;
  int backs = 0;
};

class MenuStack : public ::testing::Test {
 protected:
  // The notch flag is static and outlives a test, so it is reset here before any screen exists.
  // The controller is added first, but it starts up only in the first Frame, after a test has
  // listed its screens.
  MenuStack() {
    GameplayManager::notch = false;
    canvas = engine.GetScene().CreateNode("Canvas");
    controller = canvas->AddComponent<MenuController>();
  }
  // A destructor's body runs before the members are destroyed, so the nodes are cleared while the
  // engine they belong to is still whole.
  ~MenuStack() override { engine.GetScene().Clear(); }

  // Call it before the first Frame if the screen should take part in the controller's start-up.
  // The type's number in the node name keeps screens of different types apart under the canvas.
  // The node belongs to the scene, so the returned pointer is good until the scene is cleared.
  TestMenu* AddMenu(MenuType type, bool popup) {
    engine::Node* node = canvas->CreateChild("Menu" + std::to_string(static_cast<int>(type)));
    auto* menu = node->AddComponent<TestMenu>();
    menu->type = type;
    menu->isPopup = popup;
    controller->menusList.push_back(menu);
    return menu;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  }
  static bool Shown(const TestMenu* m) { return m->GetNode().IsActiveSelf(); }
  // Bottom entry first: the screen on top is the last element.
  std::vector<BaseMenu*> Stack() const { return controller->GetCurrentMenus(); }

  engine::Engine engine{3};
  engine::Node* canvas = nullptr;
  MenuController* controller = nullptr;
};

TEST_F(MenuStack, StartUpHidesEveryScreenThenOpensTheMainMenu) {
  TestMenu* main = AddMenu(MenuType::MainMenuScreen, false);
  TestMenu* settings = AddMenu(MenuType::SettingsScreen, true);
  Frame();
  EXPECT_EQ(MenuController::instance, controller);
  EXPECT_TRUE(Shown(main));
  EXPECT_FALSE(Shown(settings));
  EXPECT_EQ(Stack(), (std::vector<BaseMenu*>{main}));
  // The main menu is opened once, with an empty argument, and that opening refreshes its values
  // once.
  EXPECT_EQ(main->enables, (std::vector<std::string>{""}));
  EXPECT_EQ(main->updates, 1);
}

TEST_F(MenuStack, PopupsLayOverFullScreensReplaceOnlyTheTop) {
  TestMenu* main = AddMenu(MenuType::MainMenuScreen, false);
  TestMenu* settings = AddMenu(MenuType::SettingsScreen, true);
  TestMenu* name = AddMenu(MenuType::NameScreen, true);
  TestMenu* custom = AddMenu(MenuType::CustomizationScreen, false);
  Frame();

  controller->ShowMenu(MenuType::SettingsScreen, "x");
  EXPECT_TRUE(Shown(main));
  EXPECT_TRUE(Shown(settings));
  EXPECT_EQ(Stack(), (std::vector<BaseMenu*>{main, settings}));
  EXPECT_EQ(settings->enables, (std::vector<std::string>{"x"}));
  EXPECT_TRUE(controller->IsOnTop(MenuType::SettingsScreen));

  // A full screen over a popup closes the popup only; the screen beneath stays shown and stacked.
  controller->ShowMenu(MenuType::CustomizationScreen, "");
  EXPECT_FALSE(Shown(settings));
  EXPECT_TRUE(Shown(main));
  EXPECT_TRUE(Shown(custom));
  EXPECT_EQ(Stack(), (std::vector<BaseMenu*>{main, custom}));

  // Back refreshes the entry beneath without showing it again, then closes the top.
  controller->ShowMenu(MenuType::NameScreen, "");
  // Both counts are read after the popup has opened, so the one extra update below can only come
  // from the back step.
  const int updatesBefore = custom->updates;
  const size_t enablesBefore = custom->enables.size();
  controller->BackButtonCallback("ignored");
  EXPECT_FALSE(Shown(name));
  EXPECT_EQ(custom->updates, updatesBefore + 1);
  EXPECT_EQ(custom->enables.size(), enablesBefore);
  EXPECT_EQ(Stack(), (std::vector<BaseMenu*>{main, custom}));
}

TEST_F(MenuStack, OpeningAShownScreenPushesItAgainWithoutReplayingIt) {
  TestMenu* main = AddMenu(MenuType::MainMenuScreen, false);
  TestMenu* popup = AddMenu(MenuType::RatePopupScreen, true);
  Frame();
  controller->ShowMenu(MenuType::RatePopupScreen, "");
  controller->ShowMenu(MenuType::RatePopupScreen, "");
  EXPECT_EQ(popup->enables.size(), 1u);
  // One update comes from the opening and one from the repeated request. The stack then holds the
  // same screen twice, so code that walks it must expect duplicates.
  EXPECT_EQ(popup->updates, 2);
  EXPECT_EQ(Stack(), (std::vector<BaseMenu*>{main, popup, popup}));
}

TEST_F(MenuStack, ClearingHidesEveryStackedScreenAndUnknownTypesDoNothing) {
  TestMenu* main = AddMenu(MenuType::MainMenuScreen, false);
  TestMenu* a = AddMenu(MenuType::QuitScreen, true);
  TestMenu* b = AddMenu(MenuType::NoAdsAvailablePopup, true);
  Frame();
  controller->ShowMenu(MenuType::QuitScreen, "");
  controller->ShowMenu(MenuType::NoAdsAvailablePopup, "");
  // No screen of this type was added, so the stack keeps its three entries: the main menu and two
  // popups, one over the other.
  controller->ShowMenu(MenuType::ShopScreen, "");
  EXPECT_EQ(Stack().size(), 3u);
  controller->ClearMenusList();
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(Shown(main) || Shown(a) || Shown(b));
  // Clearing, going back and asking for the top must all cope with an empty stack.
  controller->ClearMenusList();
  controller->BackButtonCallback("");
  EXPECT_FALSE(controller->IsOnTop(MenuType::MainMenuScreen));
}

TEST_F(MenuStack, EveryShownScreenAnswersTheBackKey) {
  TestMenu* main = AddMenu(MenuType::MainMenuScreen, false);
  TestMenu* popup = AddMenu(MenuType::QuitScreen, true);
  TestMenu* hidden = AddMenu(MenuType::TrophyScreen, false);
  Frame();
  controller->ShowMenu(MenuType::QuitScreen, "");
  engine.GetInput().InjectKeyPress(engine::Key::Escape);
  // Two frames pass after a single key press, yet each shown screen counts one back step: a press
  // must not repeat in the next frame. The test screens only count, so the stack stays as it was
  // while the key is handled.
  Frame(2);
  EXPECT_EQ(main->backs, 1);
  EXPECT_EQ(popup->backs, 1);
  EXPECT_EQ(hidden->backs, 0);
}

TEST_F(MenuStack, ElementsSlideAndGrowInWithOvershootAndEndInPlace) {
  TestMenu* main = AddMenu(MenuType::MainMenuScreen, false);
  engine::Node* slide = main->GetNode().CreateChild("Slide");
  slide->SetLocalPosition({0, 100, 0});
  engine::Node* still = main->GetNode().CreateChild("Still");
  engine::Node* grow = main->GetNode().CreateChild("Grow");
  grow->SetLocalScale({2, 2, 2});
  // The lists are filled before the first frame, because the start and end places are recorded
  // when the screen starts up.
  main->animatedElements = {slide, still};
  main->animatedScaledElements = {grow};
  Frame();
  // Slide rests at y 100 and starts 500 further out, at 600. Still rests at the origin and gets no
  // offset, so it must not move in any frame below.
  EXPECT_EQ(main->GetAnimatedElementsStartingPosition()[0], glm::vec3(0, 600, 0));
  EXPECT_EQ(main->GetAnimatedElementsStartingPosition()[1], glm::vec3(0, 0, 0));

  float largest = 0;
  for (int i = 0; i < 120; ++i) {
    Frame();
    largest = std::max(largest, grow->GetLocalScale().x);
    EXPECT_EQ(still->GetLocalPosition(), glm::vec3(0));
  }
  // Grow rests at scale 2, so a larger value on the way proves the overshoot. The end is compared
  // exactly: the animation has to land on the recorded values, not just near them.
  EXPECT_GT(largest, 2.0f);
  EXPECT_EQ(slide->GetLocalPosition(), glm::vec3(0, 100, 0));
  EXPECT_EQ(grow->GetLocalScale(), glm::vec3(2, 2, 2));
}

TEST_F(MenuStack, NotchedScreensMoveTheListedElementsDownBeforeRecordingThem) {
  TestMenu* main = AddMenu(MenuType::MainMenuScreen, false);
  engine::Node* bar = main->GetNode().CreateChild("Bar");
  bar->SetLocalPosition({0, 300, 0});
  main->elementsAffectedByNotch = {bar};
  main->animatedElements = {bar};
  // With the flag set the bar moves down by 25, from 300 to 275; the second call, with the flag
  // off, must leave it there. Init comes last because it records the final positions, and an
  // earlier call would record 300.
  GameplayManager::notch = true;
  main->AdjustElementsAffectedByNotch();
  GameplayManager::notch = false;
  main->AdjustElementsAffectedByNotch();
  main->Init();
  EXPECT_EQ(main->GetAnimatedElementsFinalPosition()[0], glm::vec3(0, 275, 0));
}

}  // namespace
}  // namespace game
