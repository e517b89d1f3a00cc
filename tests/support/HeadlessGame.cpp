#include "tests/support/HeadlessGame.h"

#include <algorithm>

#include "app/MatchDriver.h"
#include "content/scenes/Scenes.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boot/GameController.h"
#include "game/match/GameplayManager.h"

namespace game::testing {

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
      .WithCloud()
      .WithDevice();
  if (o.window) setup.WithWindow();
  return setup;
}

void HeadlessGame::Load() {
  GetScene().LoadSceneNow(throughBoot ? content::BOOT_SCENE : content::MAIN_SCENE);
  RunFrames(1);
}

void HeadlessGame::TapLeft() {
  const auto& screen = engine.GetScreen();
  engine.GetInput().InjectTap({screen.GetWidth() * 0.25f, screen.GetHeight() * 0.5f});
}

void HeadlessGame::TapRight() {
  const auto& screen = engine.GetScreen();
  engine.GetInput().InjectTap({screen.GetWidth() * 0.75f, screen.GetHeight() * 0.5f});
}

void HeadlessGame::PressKey(engine::Key key) { engine.GetInput().InjectKeyPress(key); }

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
