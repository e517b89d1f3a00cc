// The real game drawn offscreen through the real renderer, as a player sees it: the main scene in an
// autoplayed match (the HUD, effects, the crowd, both characters, every icon made in the frames after
// the first)
// and on the main menu. Per case: frames per second, the 99th-percentile frame time, CPU time of a
// frame over every thread, draw calls and triangles (the most in one frame), page faults and C++ heap
// allocations per frame, and those and the draw calls of a steady (median) frame. Then the program itself,
// offscreen: the time from starting it to the end of its first main-menu frame, with Mesa's shader cache warm
// and empty, and the resident heap and anonymous memory during a match. Each case runs five times; the min,
// median and max over the runs follow the runs. Run with LP_NUM_THREADS=2.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "app/MatchSession.h"
#include "bench/BenchMain.h"
#include "bench/ChildProgram.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DesktopAdMediation.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/storage/MemoryStore.h"
#include "game/match/GameplayManager.h"
#include "game/progression/StoreKeys.h"

namespace {
std::atomic<long> allocations{0};
}

// Counting replacement of the global allocator. GCC's check pairs the builtin new with free() here
// and cannot see that this new is malloc underneath.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
// Eight seconds of play at the fixed frame time.
constexpr int FRAMES = 480;

// CPU time of every thread in the process, the software rasteriser's workers included: steadier than
// wall time on a shared machine, and it shows the work a frame costs whatever the scheduling.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// The program's resources, beside it in the build tree.
std::filesystem::path ResourcesDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "resources";
}

// The game as the program builds it in a window, with the services a match and the menu use.
class WindowedGame {
 public:
  // With `match`, the bot starts and plays a match at once; otherwise the main menu opens as it does
  // for a returning player (the privacy question answered, no tutorial pending).
  WindowedGame(bool match, std::string& error) : engine(7) {
    engine::WindowSettings settings;
    settings.width = WIDTH;
    settings.height = HEIGHT;
    settings.vsync = false;
    window = engine::Window::Create(settings, error);
    if (!window) return;
    engine.SetHeadless(false);
    engine.GetResources().AddRoot(ResourcesDir());
    if (!match) {
      store.SetInt(std::string(game::StoreKeys::FIRST_AD_SHOWN.name), 0);
      store.SetInt(std::string(game::StoreKeys::CUSTOMIZATION_TUTORIAL_STATUS.name),
                   game::StoreKeys::CUSTOMIZATION_TUTORIAL_DISMISSED);
    }
    engine.SetService<engine::KeyValueStore>(&store);
    engine.AddSystem(&ads);
    engine.SetService<engine::AdMediationService>(&ads);
    backend = std::make_unique<engine::GlesBackend>(*window);
    renderer = std::make_unique<engine::Renderer>(*backend, engine);
    engine.AddSystemAndService(&physics);
    engine.AddSystemAndService(&audio);
    content::RegisterScenes(engine.GetScene());
    if (match) {
      session.emplace(rr::MatchToolsOptions{true, true, 7, {}, {}, {}, {}, {}});
      if (!session->Open(error)) return;
      session->Install(engine.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
    }
    engine.GetScene().LoadSceneNow(content::MAIN_SCENE);
    // The first frame as the program runs it, then start-up's scratch memory let go.
    Frame();
    engine::ReleaseFreedMemory();
  }
  ~WindowedGame() {
    engine.GetScene().Clear();
    engine.RemoveSystem(&audio);
    engine.RemoveSystem(&physics);
    engine.RemoveSystem(&ads);
  }
  bool IsReady() const { return renderer != nullptr; }

  // One frame as the program runs it offscreen, waited for until the rasteriser has finished it.
  void Frame() {
    window->PumpEvents(engine);
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    window->Present();
    renderer->Finish();
  }
  engine::Engine& GetEngine() { return engine; }
  const engine::RenderStats& GetStats() const { return renderer->GetStats(); }

 private:
  engine::MemoryStore store;
  engine::PhysicsWorld physics;
  engine::AudioDevice audio{{true, "", 32}};
  engine::DesktopAdMediation ads;
  std::optional<rr::MatchSession> session;
  engine::Engine engine;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::GlesBackend> backend;
  std::unique_ptr<engine::Renderer> renderer;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(double(values.size()) * p))];
}

void Measure(benchmark::State& state, bool match) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warn);
  std::string error;
  WindowedGame game(match, error);
  if (!game.IsReady()) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Until play runs (the slide-in and the countdown), or the menu has settled, and one second more
  // so effects and buffers reach their steady size.
  auto& time = game.GetEngine().GetTime();
  while (time.GetTime() < 20) {
    game.Frame();
    if (!match) {
      if (time.GetTime() > 2) break;
    } else if (game::GameplayManager::instance && game::GameplayManager::instance->GetGameplayStarted()) {
      break;
    }
  }
  for (int i = 0; i < 60; ++i) game.Frame();

  std::vector<double> wall, faults, allocs, draws;
  wall.reserve(FRAMES);
  draws.reserve(FRAMES);
  faults.reserve(FRAMES);
  allocs.reserve(FRAMES);
  int drawCalls = 0, triangles = 0;
  const double cpuBefore = ProcessCpuMs();
  for (auto _ : state) {
    const long faultsBefore = PageFaults();
    const long allocationsBefore = allocations.load();
    const auto start = std::chrono::steady_clock::now();
    game.Frame();
    wall.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    allocs.push_back(double(allocations.load() - allocationsBefore));
    faults.push_back(double(PageFaults() - faultsBefore));
    drawCalls = std::max(drawCalls, game.GetStats().drawCalls);
    draws.push_back(game.GetStats().drawCalls);
    triangles = std::max(triangles, game.GetStats().triangles);
  }
  const double frames = double(std::max<size_t>(1, wall.size()));
  double total = 0, totalFaults = 0, totalAllocs = 0;
  for (size_t i = 0; i < wall.size(); ++i) {
    total += wall[i];
    totalFaults += faults[i];
    totalAllocs += allocs[i];
  }
  state.counters["fps"] = frames / (total / 1000.0);
  state.counters["p99_ms"] = Percentile(wall, 0.99);
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / frames;
  state.counters["draw_calls"] = drawCalls;
  state.counters["steady_draw_calls"] = Percentile(draws, 0.5);
  state.counters["triangles"] = triangles;
  state.counters["faults_per_frame"] = totalFaults / frames;
  state.counters["allocs_per_frame"] = totalAllocs / frames;
  state.counters["steady_faults"] = Percentile(faults, 0.5);
  state.counters["steady_allocs"] = Percentile(allocs, 0.5);
}

void BM_RenderMatch(benchmark::State& state) { Measure(state, true); }
void BM_RenderMainMenu(benchmark::State& state) { Measure(state, false); }

// A scratch folder of this process, removed with it.
class ScratchDir {
 public:
  explicit ScratchDir(const char* name)
      : path(std::filesystem::temp_directory_path() /
             ("rr-bench-render-" + std::to_string(getpid()) + "-" + name)) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
  const std::filesystem::path path;
};

// The game's own log goes to the scratch folder too.
std::map<std::string, std::string> ChildEnvironment(const ScratchDir& dir) {
  return {{"XDG_STATE_HOME", (dir.path / "state").string()}, {"ALSOFT_DRIVERS", "null"}};
}

// From exec to the end of the first frame of the main menu, opened directly as a returning player
// sees it (the save exists); `warm`: the shaders are in Mesa's cache from an earlier run.
void StartToFirstMenuFrame(benchmark::State& state, bool warm) {
  ScratchDir dir(warm ? "warm" : "cold");
  std::map<std::string, std::string> env = ChildEnvironment(dir);
  const std::filesystem::path stats = dir.path / "frames.tsv";
  const std::vector<std::string> args = {
      "--direct", "--frames", "1", "--seed", "1", "--data-dir", dir.path / "data", "--frame-stats", stats};
  env["MESA_SHADER_CACHE_DIR"] = dir.path / "shaders";
  // The save and, when warm, the shader cache exist before the timed runs.
  if (!bench::RunProgram(args, env).ok) state.SkipWithError("the program failed");
  int run = 0;
  for (auto _ : state) {
    if (!warm) env["MESA_SHADER_CACHE_DIR"] = dir.path / ("empty" + std::to_string(run++));
    const bench::ChildRun child = bench::RunProgram(args, env);
    const auto rows = bench::ReadFrameStats(stats);
    if (!child.ok || rows.empty() || rows[0].size() < 2) {
      state.SkipWithError("the program failed");
      break;
    }
    state.SetIterationTime(rows[0][1] - child.startSeconds);
    state.counters["ms_to_first_menu_frame"] = 1000 * (rows[0][1] - child.startSeconds);
  }
}
void BM_StartToFirstMenuFrameWarm(benchmark::State& state) { StartToFirstMenuFrame(state, true); }
void BM_StartToFirstMenuFrameCold(benchmark::State& state) { StartToFirstMenuFrame(state, false); }

// The most heap and anonymous memory resident at once during eight seconds of an autoplayed match in
// a window (offscreen), and the peak resident set with the libraries' code.
void BM_WindowedMatchMemory(benchmark::State& state) {
  ScratchDir dir("memory");
  long peakAnonymous = 0, peakResident = 0;
  for (auto _ : state) {
    const bench::ChildRun child = bench::RunProgram(
        {"--direct", "--start-match", "--autoplay", "--seed", "7", "--seconds", "8", "--data-dir",
         dir.path / "data"},
        ChildEnvironment(dir),
        [&](pid_t pid) { peakAnonymous = std::max(peakAnonymous, bench::AnonymousKilobytes(pid)); });
    if (!child.ok) state.SkipWithError("the program failed");
    peakResident = std::max(peakResident, child.peakKilobytes);
  }
  state.counters["heap_and_anonymous_MB"] = double(peakAnonymous) / 1024.0;
  state.counters["resident_MB"] = double(peakResident) / 1024.0;
}

BENCHMARK(BM_RenderMatch)->Apply(bench::Repeats)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMainMenu)->Apply(bench::Repeats)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstMenuFrameWarm)
    ->Apply(bench::Repeats)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstMenuFrameCold)
    ->Apply(bench::Repeats)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowedMatchMemory)
    ->Apply(bench::Repeats)
    ->Repetitions(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::KeepFreedMemoryForNextFrame();
  return bench::Main(argc, argv);
}
