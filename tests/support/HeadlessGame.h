#pragma once
// The real game, headless: engine with a fixed frame time and seed, physics, a silent audio device,
// an in-memory store, recording measurement and phone services, a scripted cloud double, a device on a
// test clock and a log capture.
// Loads "Main" (or "Boot", which hands over to it) and is driven by time, taps and keys.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/RecordingMeasurementServices.h"
#include "engine/platform/RecordingPhoneServices.h"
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
  /// Where the device's clock starts: 2025-06-10 12:00:00 UTC, a Tuesday.
  static constexpr std::chrono::sys_seconds START_TIME{std::chrono::seconds(1749556800)};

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
  engine::RecordingPhoneServices phone;
  /// What the device's clock reads; tests move it, nothing else does.
  std::chrono::system_clock::time_point now = START_TIME;
  /// Web addresses go to `true`, which opens nothing; OpenUrl still logs each one it hands over.
  engine::Device device{engine::DeviceDef{"true", [this] { return now; }}};
  engine::PhysicsWorld physics;
  engine::AudioDevice audio{engine::AudioDeviceDef{true, "", 32}};

 private:
  HeadlessGameOptions options;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace game::testing
