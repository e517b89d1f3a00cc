#pragma once
// The real game, headless: engine with a fixed frame time and seed, physics, a silent audio device,
// an in-memory store, recording measurement services, a scripted cloud double and a log capture.
// Loads "Main" (or "Boot", which hands over to it) and is driven by time, taps and keys.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/RecordingMeasurementServices.h"
#include "engine/platform/ScriptedCloudServices.h"
#include "engine/storage/MemoryStore.h"

namespace game::testing {

struct HeadlessGameOptions {
  uint32_t seed = 7;
  /// Start in "Boot" (the program's way) instead of opening "Main" directly.
  bool throughBoot = false;
  /// Screen pixels; the aspect ratio decides the bounds and the notch.
  int width = 540;
  int height = 960;
  /// Load the first scene in the constructor; otherwise call Load() (e.g. after seeding the store).
  bool loadNow = true;
};

class HeadlessGame {
 public:
  static constexpr float FRAME_TIME = engine::Engine::HEADLESS_FRAME_TIME;

  explicit HeadlessGame(const HeadlessGameOptions& options = {});
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  /// Loads the first scene now and runs one frame, so every component has started.
  void Load();
  engine::Engine& GetEngine() { return *engine; }
  engine::Scene& GetScene() { return engine->GetScene(); }

  void RunFrames(int count);
  /// Whole frames of FRAME_TIME covering `seconds`.
  void RunSeconds(double seconds);
  /// Runs frame by frame until `condition` holds or `maxSeconds` pass; returns the condition.
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

  /// A tap on the left or right quarter of the screen, seen on the next frame.
  void TapLeft();
  void TapRight();
  void PressKey(engine::Key key);

  /// Starts a match the way the main menu's play button does, and runs until play begins (after the
  /// slide-in and the countdown). False if play did not begin.
  bool StartMatchAndWaitForPlay();

  /// Names of the analytics events logged so far, in order.
  std::vector<std::string> AnalyticsEvents() const;
  int CountAnalyticsEvent(const std::string& name) const;

  // Declared before the engine: components still reach the services while the scene is torn down.
  engine::LogCapture log;
  engine::MemoryStore store;
  engine::RecordingMeasurementServices measurements;
  engine::ScriptedCloudServices cloud;
  /// Never a browser: the launcher `true` exits at once, and the log says what would have opened.
  engine::Device device{engine::DeviceDef{"true"}};
  engine::PhysicsWorld physics;
  engine::AudioDevice audio{engine::AudioDeviceDef{true, "", 32}};

 private:
  HeadlessGameOptions options;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace game::testing
