// A whole autoplayed match, headless: seconds of match simulated per second of wall time; a whole
// autoplayed tournament from the main menu through its screens, videos and credits: wall time per
// tournament; the time from process start to the first simulated frame; and the peak resident memory
// of a headless match. The last two run the real program as a child process. Each case runs five
// times; the min, median and max over the runs follow the runs.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MatchSession.h"
#include "bench/BenchMain.h"
#include "bench/ChildProgram.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DesktopAdMediation.h"
#include "engine/storage/MemoryStore.h"
#include "game/match/GameplayManager.h"

namespace {

namespace fs = std::filesystem;
using bench::ChildRun;
using bench::ProgramPath;
using bench::RunProgram;
using Clock = std::chrono::steady_clock;

fs::path TempData(const char* name) {
  return fs::temp_directory_path() / ("rr-bench-match-" + std::to_string(getpid()) + "-" + name);
}

void BM_AutoplayedMatch(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warn);
  double simulated = 0;
  double wall = 0;
  double frameWall = 0;
  uint32_t seed = 7;
  for (auto _ : state) {
    engine::MemoryStore store;
    engine::PhysicsWorld physics;
    engine::AudioDevice audio({true, "", 32});
    rr::MatchSession session({true, true, seed++, {}, {}, {}, {}, {}, false, false});
    std::string error;
    session.Open(error);
    engine::Engine engine(seed);
    engine.GetResources().AddRoot(ProgramPath().parent_path() / "resources");
    engine.SetService<engine::KeyValueStore>(&store);
    engine.AddSystemAndService(&physics);
    engine.AddSystemAndService(&audio);
    content::RegisterScenes(engine.GetScene());
    session.Install(engine.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
    const auto start = Clock::now();
    engine.GetScene().LoadSceneNow(content::MAIN_SCENE);
    const auto built = Clock::now();
    const double limit = 75;
    while (engine.GetTime().GetTime() < limit) {
      engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
      if (game::GameplayManager::instance && game::GameplayManager::instance->GetGameFinished()) break;
    }
    const auto end = Clock::now();
    wall += std::chrono::duration<double>(end - start).count();
    frameWall += std::chrono::duration<double>(end - built).count();
    simulated += engine.GetTime().GetTime();
    engine.GetScene().Clear();
    engine.RemoveSystem(&audio);
    engine.RemoveSystem(&physics);
  }
  // With the scene's build, and the frames alone.
  state.counters["match_seconds_per_wall_second"] = simulated / wall;
  state.counters["frames_only_per_wall_second"] = simulated / frameWall;
  state.counters["simulated_seconds"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutoplayedMatch)->Apply(bench::Repeats)->Unit(benchmark::kMillisecond)->Iterations(3);

// One tournament from a fresh start, as --autoplay --tournaments 1 plays it: tap to play, three
// matches, the end, diamond and bracket screens, the trophy, its video and the way back to the menu.
void BM_AutoplayedTournament(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warn);
  double wall = 0;
  double simulated = 0;
  uint32_t seed = 7;
  for (auto _ : state) {
    engine::MemoryStore store;
    engine::PhysicsWorld physics;
    engine::AudioDevice audio({true, "", 32});
    engine::DesktopAdMediation ads;
    rr::MatchSession session({false, true, seed, {}, {}, {}, 1, {}, false, false});
    std::string error;
    session.Open(error);
    engine::Engine engine(seed++);
    engine.GetResources().AddRoot(ProgramPath().parent_path() / "resources");
    engine.SetService<engine::KeyValueStore>(&store);
    engine.AddSystemAndService(&physics);
    engine.AddSystemAndService(&audio);
    engine.AddSystem(&ads);
    engine.SetService<engine::AdMediationService>(&ads);
    content::RegisterScenes(engine.GetScene());
    session.Install(engine.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
    const auto start = Clock::now();
    engine.GetScene().LoadSceneNow(content::MAIN_SCENE);
    // Three full matches and the screens fit well inside this much game time.
    const double limit = 600;
    while (!session.IsDone() && engine.GetTime().GetTime() < limit)
      engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    if (!session.IsDone()) state.SkipWithError("the tournament did not finish");
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    simulated += engine.GetTime().GetTime();
    engine.GetScene().Clear();
    engine.RemoveSystem(&ads);
    engine.RemoveSystem(&audio);
    engine.RemoveSystem(&physics);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["seconds_per_tournament"] = wall / runs;
  state.counters["game_seconds_per_tournament"] = simulated / runs;
}
BENCHMARK(BM_AutoplayedTournament)->Apply(bench::Repeats)->Unit(benchmark::kMillisecond)->Iterations(3);

// From exec to exit after one frame: an upper bound on the time to the first simulated frame.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  const fs::path data = TempData("start");
  double total = 0;
  for (auto _ : state) {
    const ChildRun run =
        RunProgram({"--headless", "--direct", "--frames", "1", "--seed", "1", "--data-dir", data});
    if (!run.ok) state.SkipWithError("the program failed");
    total += run.wallSeconds;
  }
  fs::remove_all(data);
  state.counters["ms_to_first_frame_and_exit"] = 1000 * total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProcessStartToFirstFrame)->Apply(bench::Repeats)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PeakMemoryOfAHeadlessMatch(benchmark::State& state) {
  const fs::path data = TempData("memory");
  long peak = 0;
  for (auto _ : state) {
    const ChildRun run = RunProgram({"--headless", "--direct", "--start-match", "--autoplay", "--seed", "7",
                                     "--seconds", "70", "--data-dir", data});
    if (!run.ok) state.SkipWithError("the program failed");
    peak = std::max(peak, run.peakKilobytes);
  }
  fs::remove_all(data);
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_PeakMemoryOfAHeadlessMatch)->Apply(bench::Repeats)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::Main(argc, argv); }
