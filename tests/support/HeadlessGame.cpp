/*
 * Loads the game's scenes into a test engine and plays them by running frames and injecting input.
 * Load connects two listeners to the menu stack, which keep the list of opened screens and the set
 * of those that have settled; PressButton waits on that set before it taps. The listeners are
 * connected only if the menu controller exists right after the scene is loaded, and without them
 * no screen ever counts as settled.
 */
#include "tests/support/HeadlessGame.h"

#include <algorithm>

#include "app/MatchDriver.h"
#include "content/scenes/Scenes.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boot/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/menus/BaseMenu.h"
#include "game/menus/MenuController.h"

namespace game::testing {

// Setup runs before the base class exists, so it is static and works from the options alone. The
// scenes must be registered before Load can open one by name.
HeadlessGame::HeadlessGame(const HeadlessGameOptions& o) : TestEngine(Setup(o)), throughBoot(o.throughBoot) {
  // The program starts with these; an earlier test in the same process may have changed them.
  GameController::splashScreenInFront = true;
  GameController::splashScreenTime = 0;
  GameplayManager::aspectRatio = 1.778f;
  GameplayManager::notch = false;

  content::RegisterScenes(GetScene());
  if (o.loadNow) Load();
}

engine::test::TestEngineOptions HeadlessGame::Setup(const HeadlessGameOptions& o) {
  engine::test::TestEngineOptions setup;
  setup.Seed(o.seed)
      .Screen(o.width, o.height)
      .WithStore()
      .WithPhysics()
      .WithSilentAudio()
      .WithMeasurements()
      .WithPhoneServices()
      .WithAds()
      .WithCloud()
      .WithDevice();
  if (o.window) setup.WithWindow();
  return setup;
}

void HeadlessGame::Load() {
  GetScene().LoadSceneNow(throughBoot ? content::BOOT_SCENE : content::MAIN_SCENE);
  // Joined before the first frame, in which the stack opens the main menu.
  if (MenuController* menus = MenuController::instance) {
    // The connections are declared after `shown` and `settled`, so they are dropped first and no
    // handler can write to a container that is gone.
    shownConnection = menus->MenuShown().Connect([this, menus](MenuType type, const std::string& arguments) {
      shown.emplace_back(type, arguments);
      // A hidden screen that opens plays its entry animation again.
      for (const BaseMenu* menu : menus->menusList) {
        // The node's state is read during the event, so this works only while MenuShown is raised
        // before the screen is activated. A screen already active keeps its mark.
        if (menu->Type() == type && !menu->GetNode().IsActiveSelf()) settled.erase(type);
      }
    });
    readyConnection = menus->MenuReady().Connect(
        [this](MenuType type, const std::vector<MenuButtonSpot>&) { settled.insert(type); });
  }
  RunFrames(1);
}

bool HeadlessGame::IsOnTop(MenuType type) const {
  return MenuController::instance && MenuController::instance->IsOnTop(type);
}

bool HeadlessGame::RunUntilOnTop(MenuType type, double maxSeconds) {
  return RunUntil([this, type] { return IsOnTop(type); }, maxSeconds);
}

// The search runs as the wait's condition and leaves the button's position in `pixel`. If several
// buttons share the name, the last one listed wins. On a screen 960 pixels high, a spot 100 from
// the top is tapped at 860 from the bottom. True means that the tap was made, not that the button
// did anything.
bool HeadlessGame::PressButton(const std::string& name, double maxSeconds) {
  std::optional<glm::vec2> pixel;
  const auto find = [&] {
    const MenuController* menus = MenuController::instance;
    if (!menus || menus->GetCurrentMenus().empty()) return false;
    // A screen still playing its entry animation may be moving, and a tap at a spot read now could
    // miss.
    if (!settled.contains(menus->GetCurrentMenus().back()->Type())) return false;
    for (const MenuButtonSpot& spot : MenuController::GetButtonSpots(*menus->GetCurrentMenus().back())) {
      if (spot.name == name) pixel = spot.pixel;
    }
    return pixel.has_value();
  };
  if (!RunUntil(find, maxSeconds)) return false;
  // Spots are from the top-left, taps from the bottom-left.
  engine.GetInput().InjectTap({pixel->x, static_cast<float>(engine.GetScreen().GetHeight()) - pixel->y});
  // Pressed in one frame, released (and so clicked) in the next.
  RunFrames(2);
  return true;
}

// Only queues the tap, so the caller must run a frame for it to count. At 540 by 960 the point is
// (135, 480); TapRight uses x = 405.
void HeadlessGame::TapLeft() {
  const auto& screen = engine.GetScreen();
  engine.GetInput().InjectTap({screen.GetWidth() * 0.25f, screen.GetHeight() * 0.5f});
}

void HeadlessGame::TapRight() {
  const auto& screen = engine.GetScreen();
  engine.GetInput().InjectTap({screen.GetWidth() * 0.75f, screen.GetHeight() * 0.5f});
}

void HeadlessGame::PressKey(engine::Key key) { engine.GetInput().InjectKeyPress(key); }

// Needs the main scene loaded, and returns false at once without a GameplayManager. The condition
// looks the instance up again each time, so it holds no pointer across frames. The wait gives up
// after 10 seconds.
bool HeadlessGame::StartMatchAndWaitForPlay() {
  if (!GameplayManager::instance) return false;
  rr::MatchDriver::StartMatch();
  return RunUntil([] { return GameplayManager::instance && GameplayManager::instance->GetGameplayStarted(); },
                  10);
}

std::vector<std::string> HeadlessGame::AnalyticsEvents() const {
  std::vector<std::string> names;
  // The double records other measurement calls in the same list, so only the logged events are
  // picked out.
  for (const auto& call : measurements.calls) {
    if (call.operation == "analytics.LogEvent") names.push_back(call.name);
  }
  return names;
}

int HeadlessGame::CountAnalyticsEvent(const std::string& name) const {
  const auto names = AnalyticsEvents();
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

}  // namespace game::testing
