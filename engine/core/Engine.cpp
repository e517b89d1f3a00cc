#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

Engine* Engine::current = nullptr;

Engine::Engine(uint32_t seed) : random(seed), scene(*this) {
  // A second live context would leave Engine::Get() pointing at whichever died last.
  if (current != nullptr) {
    Log::Error("A second engine context was created while one is alive");
    std::abort();
  }
  current = this;
}

Engine::~Engine() {
  scene.Clear();
  current = nullptr;
}

Engine& Engine::Get() {
  assert(current != nullptr);
  return *current;
}

void Engine::AddSystem(EngineSystem* system) {
  // Twice registered would mean stepped or drawn twice a frame.
  if (std::find(systems.begin(), systems.end(), system) == systems.end()) systems.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems, system); }

void Engine::Frame(float frameSeconds) {
  realtime += frameSeconds;
  input.BeginFrame();
  time.BeginFrame(frameSeconds, realtime);
  scene.ProcessSceneLoad();
  scene.RunStarts();

  fixedAccumulator += time.GetDeltaTime();
  // A long frame runs a bounded number of steps and drops the rest, so it cannot spiral.
  int steps = 0;
  const float fixedDt = Time::FIXED_DELTA_TIME * time.GetTimeScale();
  while (fixedDt > 0 && fixedAccumulator >= fixedDt - 1e-7 && steps < MAX_FIXED_STEPS_PER_FRAME) {
    time.SetInFixedStep(true);
    scene.RunFixedUpdate();
    for (EngineSystem* s : systems) s->FixedStep(Time::FIXED_DELTA_TIME);
    time.SetInFixedStep(false);
    fixedAccumulator -= fixedDt;
    ++steps;
  }
  if (steps == MAX_FIXED_STEPS_PER_FRAME) fixedAccumulator = std::min<double>(fixedAccumulator, fixedDt);

  scene.RunUpdate();
  for (EngineSystem* s : systems) s->FrameUpdate(time.GetDeltaTime());
  coroutines.TickAfterUpdate();
  scene.RunLateUpdate();
  for (EngineSystem* s : systems) s->Render();
  coroutines.TickEndOfFrame();
  scene.ProcessDestroys();
}

void Engine::SetApplicationPaused(bool value) {
  if (paused == value) return;
  paused = value;
  for (EngineSystem* s : systems) s->OnApplicationPause(value);
  scene.SendApplicationPause(value);
}

}  // namespace engine
