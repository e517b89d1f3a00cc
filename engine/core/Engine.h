#pragma once
// The one engine context: time, random numbers, the world, input, screen, resources, the sequence
// scheduler, and the backends (physics, rendering, audio, storage, ...) registered as services.
// Components reach it through Engine::Get().

#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

/// A backend that takes part in the frame (physics steps, rendering, audio).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// One fixed step of `dt` seconds, after the components' FixedUpdate.
  virtual void FixedStep(float) {}
  /// Once a frame, after the components' Update, with the frame's game time in seconds.
  virtual void FrameUpdate(float) {}
  /// After LateUpdate: drawing happens here.
  virtual void Render() {}
  virtual void OnApplicationPause(bool) {}
};

class Engine {
 public:
  static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

  explicit Engine(uint32_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The live context (there is exactly one while the game or a test runs).
  static Engine& Get();
  static bool Exists() { return current != nullptr; }

  Time& GetTime() { return time; }
  Random& GetRandom() { return random; }
  Scene& GetScene() { return scene; }
  Input& GetInput() { return input; }
  Screen& GetScreen() { return screen; }
  Resources& GetResources() { return resources; }
  CoroutineScheduler& GetCoroutines() { return coroutines; }

  /// Backends register themselves by type; null when absent (e.g. no physics in a render test).
  template <typename T>
  void SetService(T* service) {
    if (service)
      services[std::type_index(typeid(T))] = service;
    else
      services.erase(std::type_index(typeid(T)));
  }
  template <typename T>
  T* GetService() const {
    auto it = services.find(std::type_index(typeid(T)));
    return it == services.end() ? nullptr : static_cast<T*>(it->second);
  }

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  /// A system that is also the service of its own type (physics, audio): stepped every frame and
  /// found by GetService<T>.
  template <typename T>
  void AddSystemAndService(T* system) {
    AddSystem(system);
    SetService<T>(system);
  }

  /// Runs one frame that took `frameSeconds`: input, scene load, Start, fixed steps, Update, the
  /// systems' Update, sequences, LateUpdate, render, end-of-frame sequences, destroys.
  void Frame(float frameSeconds);
  /// The fixed frame time of headless runs.
  static constexpr float HEADLESS_FRAME_TIME = 1.0f / 60.0f;

  /// The window was hidden or lost focus (true) or came back (false). Game time stops meanwhile.
  void SetApplicationPaused(bool paused);
  bool IsApplicationPaused() const { return paused; }
  bool IsHeadless() const { return headless; }
  void SetHeadless(bool value) { headless = value; }
  /// A development run (the program's --dev): services may take shortcuts that a player never sees.
  bool IsDevelopmentRun() const { return developmentRun; }
  void SetDevelopmentRun(bool value) { developmentRun = value; }

 private:
  static Engine* current;
  Time time;
  Random random;
  Input input;
  Screen screen;
  Resources resources;
  CoroutineScheduler coroutines;
  Scene scene;
  std::vector<EngineSystem*> systems;
  std::unordered_map<std::type_index, void*> services;
  double fixedAccumulator = 0;
  double realtime = 0;
  bool paused = false;
  bool headless = true;
  bool developmentRun = false;
};

}  // namespace engine
