#include "tests/support/HeadlessGame.h"

#include <algorithm>
#include <cmath>

#include "app/MatchDriver.h"
#include "content/scenes/Scenes.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boot/GameController.h"
#include "game/match/GameplayManager.h"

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
  measurements.Register(*engine);
  phone.Register(*engine);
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
  phone.Unregister(*engine);
  engine.reset();
}

void HeadlessGame::Load() {
  engine->GetScene().LoadSceneNow(options.throughBoot ? content::BOOT_SCENE : content::MAIN_SCENE);
  RunFrames(1);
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
