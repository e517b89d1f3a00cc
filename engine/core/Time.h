#pragma once
// Frame and game time. Headless runs feed a fixed frame time so a run is repeatable.

namespace engine {

class Time {
 public:
  static constexpr float FIXED_DELTA_TIME = 0.02f;
  static constexpr float MAX_DELTA_TIME = 1.0f / 3.0f;

  /// Seconds of game time this frame took (capped, scaled); the fixed step inside FixedUpdate.
  float GetDeltaTime() const { return inFixedStep ? FIXED_DELTA_TIME * timeScale : deltaTime; }
  float GetUnscaledDeltaTime() const { return unscaledDeltaTime; }
  /// Game time in seconds since start-up (scaled, paused time excluded).
  double GetTime() const { return time; }
  double GetRealtimeSinceStartup() const { return realtime; }
  float GetTimeScale() const { return timeScale; }
  void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
  long long GetFrameCount() const { return frameCount; }
  float GetFixedDeltaTime() const { return FIXED_DELTA_TIME; }

  /// Called by the engine at the start of a frame with the measured (or fixed) frame time.
  void BeginFrame(float frameSeconds, double realSeconds) {
    unscaledDeltaTime =
        frameSeconds > MAX_DELTA_TIME ? MAX_DELTA_TIME : (frameSeconds < 0 ? 0 : frameSeconds);
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
    realtime = realSeconds;
    ++frameCount;
  }
  void SetInFixedStep(bool value) { inFixedStep = value; }

 private:
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double realtime = 0;
  float timeScale = 1;
  long long frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
