// The cost of a screen over the arena, drawn offscreen in a real GL context: the main menu against the
// customization screen with and without its preview, a second camera drawing one small stage into a
// picture every frame. Reports milliseconds per frame (wall and the CPU of every thread, the software
// rasteriser's included) and the draw calls of a frame. Run with LP_NUM_THREADS=2.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/storage/MemoryStore.h"
#include "game/menus/CustomizationScreen.h"
#include "game/menus/MenuController.h"

namespace {

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Arguments: the screen over the arena, as a MenuType value; 0 to switch the customization preview's
// camera off, which shows what the preview itself costs.
void BM_ScreenFrame(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warn);
  const auto screen = static_cast<game::MenuType>(state.range(0));
  const bool preview = state.range(1) != 0;
  engine::MemoryStore store;
  // A returning player: no first-run question over the screen.
  store.SetInt("FirstAdShown", 0);
  engine::PhysicsWorld physics;
  engine::AudioDevice audio({true, "", 32});
  engine::Engine engine(7);
  engine::WindowSettings settings;
  settings.width = 540;
  settings.height = 960;
  settings.vsync = false;
  std::string error;
  auto window = engine::Window::Create(settings, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.SetHeadless(false);
  engine::GlesBackend backend(*window);
  engine::Renderer renderer(backend, engine);
  engine.SetService<engine::KeyValueStore>(&store);
  engine.AddSystemAndService(&physics);
  engine.AddSystemAndService(&audio);
  content::RegisterScenes(engine.GetScene());
  engine.GetScene().LoadSceneNow(content::MAIN_SCENE);
  auto frame = [&] {
    window->PumpEvents(engine);
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    window->Present();
    renderer.Finish();
  };
  // The icons are drawn and the menu has settled; then the screen opens and settles too.
  for (int i = 0; i < 120; ++i) frame();
  if (screen != game::MenuType::MainMenuScreen) game::MenuController::instance->ShowMenu(screen, "");
  for (int i = 0; i < 120; ++i) frame();
  if (!preview) {
    for (game::BaseMenu* menu : game::MenuController::instance->menusList) {
      if (auto* shop = dynamic_cast<game::CustomizationScreen*>(menu)) shop->previewCamera->SetEnabled(false);
    }
  }

  double wallMs = 0;
  const double cpuBefore = ProcessCpuMs();
  long frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  const double n = static_cast<double>(std::max(1L, frames));
  state.counters["ms_per_frame"] = wallMs / n;
  state.counters["cpu_ms_all_threads"] = (ProcessCpuMs() - cpuBefore) / n;
  state.counters["draw_calls"] = renderer.GetStats().drawCalls;
  engine.GetScene().Clear();
  engine.RemoveSystem(&audio);
  engine.RemoveSystem(&physics);
}
BENCHMARK(BM_ScreenFrame)
    ->ArgNames({"screen", "preview"})
    ->Args({static_cast<int>(game::MenuType::MainMenuScreen), 1})
    ->Args({static_cast<int>(game::MenuType::CustomizationScreen), 1})
    ->Args({static_cast<int>(game::MenuType::CustomizationScreen), 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
