#pragma once
// An engine context for tests, built from one set of options: a fixed frame time and seed, a screen
// of a chosen size, a log capture, and on request the services a scene reaches for (an in-memory
// store, physics, an audio device, recording measurement, phone and ad services, a scripted cloud
// double, a device on a test clock) and an offscreen window that renders every frame. Runs frames by
// count, by game time or until a condition holds. Scene fixtures derive from it; HeadlessGame is the
// whole game on it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/RecordingAdMediation.h"
#include "engine/platform/RecordingMeasurementServices.h"
#include "engine/platform/RecordingPhoneServices.h"
#include "engine/platform/ScriptedCloudServices.h"
#include "engine/storage/MemoryStore.h"
#include "tests/support/OffscreenRender.h"

namespace engine::test {

/// What a test engine brings, set by chained calls:
/// `TestEngineOptions().Seed(11).Screen(540, 960).WithStore().WithPhysics()`.
struct TestEngineOptions {
  /// The engine's own default seed.
  uint32_t seed = 1;
  /// Screen pixels and density; with a window, also the window's size.
  int width = 540;
  int height = 960;
  float dpi = 0;
  /// Game seconds per frame of RunFrames.
  float frameTime = Engine::HEADLESS_FRAME_TIME;
  bool store = false;
  KeyValueStore* storeOverride = nullptr;
  bool physics = false;
  std::optional<AudioDeviceDef> audio;
  bool measurements = false;
  bool phone = false;
  bool ads = false;
  bool cloud = false;
  bool device = false;
  bool window = false;

  TestEngineOptions& Seed(uint32_t value);
  TestEngineOptions& Screen(int pixelsWide, int pixelsHigh, float dotsPerInch = 0);
  TestEngineOptions& FrameTime(float seconds);
  /// `store`, an in-memory store, as the KeyValueStore.
  TestEngineOptions& WithStore();
  /// This store as the KeyValueStore instead (a file store under test); it must outlive the engine.
  TestEngineOptions& WithStore(KeyValueStore& other);
  /// A physics world as service and system.
  TestEngineOptions& WithPhysics();
  /// An audio device as service and system: the silent backend of headless runs...
  TestEngineOptions& WithSilentAudio();
  /// ...or a real one (OpenAL Soft's null or wave driver in tests), which plays in real time.
  TestEngineOptions& WithAudioDevice(const AudioDeviceDef& def);
  /// `measurements` as the three measurement services.
  TestEngineOptions& WithMeasurements();
  /// `phone` as the local notifications, push messaging and game services.
  TestEngineOptions& WithPhoneServices();
  /// `ads` as the ad-mediation service.
  TestEngineOptions& WithAds();
  /// `cloud` as the CloudServices.
  TestEngineOptions& WithCloud();
  /// `device`, on the test clock, as the Device service.
  TestEngineOptions& WithDevice();
  /// An offscreen window and renderer (`render`) of the screen's size, made before anything is
  /// built; the engine is then not headless.
  TestEngineOptions& WithWindow();
};

/// The scene is cleared first when it goes, while every service is still there; a derived fixture
/// whose own members are reached by components clears it in its own destructor.
class TestEngine {
 public:
  /// Where the device's clock starts: 2025-06-10 12:00:00 UTC, a Tuesday.
  static constexpr std::chrono::sys_seconds START_TIME{std::chrono::seconds(1749556800)};

  explicit TestEngine(const TestEngineOptions& options = {});
  ~TestEngine();
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  Engine& GetEngine() { return engine; }
  Scene& GetScene() { return engine.GetScene(); }
  Input& GetInput() { return engine.GetInput(); }
  /// The store served as the KeyValueStore (the override or `store`); null if none is.
  KeyValueStore* GetStore();
  const TestEngineOptions& GetOptions() const { return options; }

  /// Frames of the options' frame time; a window's events are pumped before each.
  void RunFrames(int count);
  /// Whole frames covering `seconds` of game time.
  void RunSeconds(double seconds);
  /// Runs frame by frame until `condition` holds or `maxSeconds` of game time pass; returns the
  /// condition.
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds);
  /// Runs frames until `condition` holds or `cap` of wall-clock time passes, for what follows a real
  /// device's clock rather than the frames (a sound on OpenAL Soft's null driver); returns the
  /// condition.
  bool RunUntilInRealTime(const std::function<bool()>& condition, std::chrono::milliseconds cap);

  // Declared before the engine: components still reach the services while the scene is torn down.
  LogCapture log;
  MemoryStore store;
  RecordingMeasurementServices measurements;
  RecordingPhoneServices phone;
  /// The ad service: a recording double whose reports the test sends.
  RecordingAdMediation ads;
  ScriptedCloudServices cloud;
  /// What the device's clock reads; tests move it, nothing else does.
  std::chrono::system_clock::time_point now = START_TIME;
  /// Web addresses go to `true`, which opens nothing; OpenUrl still logs each one it hands over.
  Device device{DeviceDef{"true", [this] { return now; }}};
  std::optional<PhysicsWorld> physics;
  std::optional<AudioDevice> audio;
  Engine engine;
  /// With `window`: always made; check IsReady() before drawing.
  std::unique_ptr<OffscreenRender> render;

 private:
  TestEngineOptions options;
};

}  // namespace engine::test
