/*
 * Turns a chain of option calls into a running engine and drives it frame by frame. The options
 * only record choices; the constructor reads them once to register services and systems, while the
 * run methods keep reading the frame time from the stored copy. The timed runs all go through
 * RunFrames, so events are pumped the same way in each.
 */
#include "tests/support/TestEngine.h"

#include <cmath>
#include <thread>

namespace engine::test {

TestEngineOptions& TestEngineOptions::Seed(uint32_t value) {
  seed = value;
  return *this;
}

TestEngineOptions& TestEngineOptions::Screen(int pixelsWide, int pixelsHigh, float dotsPerInch) {
  width = pixelsWide;
  height = pixelsHigh;
  dpi = dotsPerInch;
  return *this;
}

TestEngineOptions& TestEngineOptions::FrameTime(float seconds) {
  frameTime = seconds;
  return *this;
}

TestEngineOptions& TestEngineOptions::WithStore() {
  store = true;
  return *this;
}

// Takes precedence over the in-memory store whichever of the two overloads is called first,
// because GetStore checks the override before the flag.
TestEngineOptions& TestEngineOptions::WithStore(KeyValueStore& other) {
  storeOverride = &other;
  return *this;
}

TestEngineOptions& TestEngineOptions::WithPhysics() {
  physics = true;
  return *this;
}

TestEngineOptions& TestEngineOptions::WithSilentAudio() {
  AudioDeviceDef silent;
  silent.headless = true;
  return WithAudioDevice(silent);
}

TestEngineOptions& TestEngineOptions::WithAudioDevice(const AudioDeviceDef& def) {
  audio = def;
  return *this;
}

TestEngineOptions& TestEngineOptions::WithMeasurements() {
  measurements = true;
  return *this;
}

TestEngineOptions& TestEngineOptions::WithPhoneServices() {
  phone = true;
  return *this;
}

TestEngineOptions& TestEngineOptions::WithAds() {
  ads = true;
  return *this;
}

TestEngineOptions& TestEngineOptions::WithCloud() {
  cloud = true;
  return *this;
}

TestEngineOptions& TestEngineOptions::WithDevice() {
  device = true;
  return *this;
}

TestEngineOptions& TestEngineOptions::WithWindow() {
  window = true;
  return *this;
}

TestEngine::TestEngine(const TestEngineOptions& o) : engine(o.seed), options(o) {
  engine.SetHeadless(true);
  engine.GetScreen().Set(o.width, o.height, o.dpi);
  // GetStore reads `options`, which is already initialised when the body runs. The explicit type
  // registers the store under its interface, not its concrete class.
  if (KeyValueStore* served = GetStore()) engine.SetService<KeyValueStore>(served);
  if (o.device) engine.SetService(&device);
  if (o.cloud) engine.SetService<CloudServices>(&cloud);
  if (o.measurements) measurements.Register(engine);
  if (o.phone) phone.Register(engine);
  if (o.ads) engine.SetService<AdMediationService>(&this->ads);
  if (o.physics) {
    physics.emplace();
    engine.AddSystemAndService(&*physics);
  }
  if (o.audio) {
    audio.emplace(*o.audio);
    engine.AddSystemAndService(&*audio);
  }
  if (o.window) render = std::make_unique<OffscreenRender>(engine, o.width, o.height);
}

TestEngine::~TestEngine() {
  // Components let go of the renderer and the services while everything is still there.
  engine.GetScene().Clear();
  render.reset();
  // `audio` and `physics` are declared before `engine` and so outlive it; they are taken out here
  // in the reverse of the order they were added.
  if (audio) engine.RemoveSystem(&*audio);
  if (physics) engine.RemoveSystem(&*physics);
}

KeyValueStore* TestEngine::GetStore() {
  if (options.storeOverride) return options.storeOverride;
  return options.store ? &store : nullptr;
}

void TestEngine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    if (render) render->PumpEvents();
    engine.Frame(options.frameTime);
  }
}

void TestEngine::RunSeconds(double seconds) {
  // Rounds to the nearest frame, since truncation could lose one: 1 second over a float 1/60 gives
  // about 59.999996, which must become 60. The frame time must be above zero.
  RunFrames(static_cast<int>(std::lround(seconds / options.frameTime)));
}

// The condition is tested before each frame, so one that already holds runs none. It is called
// again for the result, so it should have no side effects.
bool TestEngine::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  const int limit = static_cast<int>(std::lround(maxSeconds / options.frameTime));
  for (int i = 0; i < limit && !condition(); ++i) RunFrames(1);
  return condition();
}

// Game time still advances one full frame time per pass, however little real time went by. The cap
// is checked between frames, so a slow frame can overrun it.
bool TestEngine::RunUntilInRealTime(const std::function<bool()>& condition, std::chrono::milliseconds cap) {
  const auto end = std::chrono::steady_clock::now() + cap;
  while (!condition() && std::chrono::steady_clock::now() < end) {
    RunFrames(1);
    // The device's clock moves on its own: a short pause between frames spares the processor.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

}  // namespace engine::test
