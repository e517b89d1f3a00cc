#include "tests/support/HeadlessGame.h"

#include <algorithm>
#include <cmath>

#include "app/MatchDriver.h"
#include "content/scenes/Scenes.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boot/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/menus/BaseMenu.h"
#include "game/menus/MenuController.h"

namespace game::testing {

HeadlessGame::HeadlessGame(const HeadlessGameOptions& o)
    : options(o), engine(std::make_unique<engine::Engine>(o.seed)) {
  // The program starts with these; an earlier test in the same process may have changed them.
  GameController::splashScreenInFront = true;
  GameController::splashScreenTime = 0;
  GameplayManager::aspectRatio = 1.778f;
  GameplayManager::notch = false;

  engine->SetHeadless(true);
  engine->GetScreen().Set(o.width, o.height, 0);
  engine->SetService<engine::KeyValueStore>(&store);
  engine->SetService(&device);
  engine->SetService<engine::CloudServices>(&cloud);
  engine->SetService<engine::AdMediationService>(&ads);
  measurements.Register(*engine);
  engine->AddSystem(&physics);
  engine->SetService(&physics);
  engine->AddSystem(&audio);
  engine->SetService(&audio);
  content::RegisterScenes(engine->GetScene());
  if (o.loadNow) Load();
}

HeadlessGame::~HeadlessGame() {
  engine->GetScene().Clear();
  engine->RemoveSystem(&audio);
  engine->RemoveSystem(&physics);
  measurements.Unregister(*engine);
  engine.reset();
}

void HeadlessGame::Load() {
  engine->GetScene().LoadSceneNow(options.throughBoot ? content::BOOT_SCENE : content::MAIN_SCENE);
  // Joined before the first frame, in which the stack opens the main menu.
  if (MenuController* menus = MenuController::instance) {
    shownConnection = menus->MenuShown().Connect([this, menus](MenuType type, const std::string& arguments) {
      shown.emplace_back(type, arguments);
      // A hidden screen that opens plays its entry animation again.
      for (const BaseMenu* menu : menus->menusList) {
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

bool HeadlessGame::PressButton(const std::string& name, double maxSeconds) {
  std::optional<glm::vec2> pixel;
  const auto find = [&] {
    const MenuController* menus = MenuController::instance;
    if (!menus || menus->GetCurrentMenus().empty()) return false;
    if (!settled.contains(menus->GetCurrentMenus().back()->Type())) return false;
    for (const MenuButtonSpot& spot : MenuController::GetButtonSpots(*menus->GetCurrentMenus().back())) {
      if (spot.name == name) pixel = spot.pixel;
    }
    return pixel.has_value();
  };
  if (!RunUntil(find, maxSeconds)) return false;
  // Spots are from the top-left, taps from the bottom-left.
  engine->GetInput().InjectTap({pixel->x, static_cast<float>(engine->GetScreen().GetHeight()) - pixel->y});
  // Pressed in one frame, released (and so clicked) in the next.
  RunFrames(2);
  return true;
}

void HeadlessGame::RunFrames(int count) {
  for (int i = 0; i < count; ++i) engine->Frame(FRAME_TIME);
}

void HeadlessGame::RunSeconds(double seconds) {
  RunFrames(static_cast<int>(std::lround(seconds / FRAME_TIME)));
}

bool HeadlessGame::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  const int limit = static_cast<int>(std::lround(maxSeconds / FRAME_TIME));
  for (int i = 0; i < limit && !condition(); ++i) RunFrames(1);
  return condition();
}

void HeadlessGame::TapLeft() {
  const auto& screen = engine->GetScreen();
  engine->GetInput().InjectTap({screen.GetWidth() * 0.25f, screen.GetHeight() * 0.5f});
}

void HeadlessGame::TapRight() {
  const auto& screen = engine->GetScreen();
  engine->GetInput().InjectTap({screen.GetWidth() * 0.75f, screen.GetHeight() * 0.5f});
}

void HeadlessGame::PressKey(engine::Key key) { engine->GetInput().InjectKeyPress(key); }

bool HeadlessGame::StartMatchAndWaitForPlay() {
  if (!GameplayManager::instance) return false;
  rr::MatchDriver::StartMatch();
  return RunUntil([] { return GameplayManager::instance && GameplayManager::instance->GetGameplayStarted(); },
                  10);
}

std::vector<std::string> HeadlessGame::AnalyticsEvents() const {
  std::vector<std::string> names;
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
