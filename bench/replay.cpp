// What the instant replay costs a headless autoplayed match, frame by frame: the typical and the
// longest frame of play while it keeps its snapshots (against the longest with replays switched off),
// the frame the replay starts in (the rewind and the frames before its window), the longest frame
// while it plays, and the memory its snapshots hold.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/MatchSession.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/MemoryStore.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchReplay.h"
#include "game/progression/GameStateManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// Carries one match's measurements from PlayOneMatch to Report; fields keep their zeros when no
// replay plays.
struct Costs {
  std::vector<double> playFrames;  // milliseconds
  double startFrame = 0;
  double longestReplayFrame = 0;
  size_t snapshotBytes = 0;
  bool replayed = false;
};

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Builds a fresh store, physics, audio and engine for each match, so the seed and the replay
// switch are what differ between calls.
Costs PlayOneMatch(uint32_t seed, bool replays) {
  Costs costs;
  engine::MemoryStore store;
  engine::PhysicsWorld physics;
  engine::AudioDevice audio({true, "", 32});
  rr::MatchToolsOptions options;
  options.startMatch = true;
  options.autoplay = true;
  options.seed = seed;
  rr::MatchSession session(options);
  std::string error;
  session.Open(error);
  engine::Engine engine(seed);
  engine.SetService<engine::KeyValueStore>(&store);
  engine.AddSystemAndService(&physics);
  engine.AddSystemAndService(&audio);
  content::RegisterScenes(engine.GetScene());
  session.Install(engine.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
  engine.GetScene().LoadSceneNow(content::MAIN_SCENE);
  // Set after the scene load, which precedes every use of the game singletons here, and before the
  // first frame, so the whole match runs under one setting.
  game::GameStateManager::instance->SetReplaysEnabled(replays);
  const game::MatchReplay& replay = *game::MatchReplay::instance;
  const game::GameplayManager& match = *game::GameplayManager::instance;
  bool wasPlaying = false;
  // Up to the end screen's three seconds after the match.
  double endAt = 1e9;
  // Runs on engine time, not wall time; the 80 second cap ends the loop even if the match doesn't
  // finish.
  while (engine.GetTime().GetTime() < std::min(80.0, endAt)) {
    const auto start = Clock::now();
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    const double ms = Milliseconds(start, Clock::now());
    // Checked after the frame has run, so the frame that begins playback already counts as a
    // replay frame, and wasPlaying, still false from the frame before, marks it as the start.
    if (replay.IsPlaying()) {
      if (!wasPlaying)
        costs.startFrame = ms;
      else
        costs.longestReplayFrame = std::max(costs.longestReplayFrame, ms);
      costs.replayed = true;
    } else if (match.GetGameplayStarted() && !match.GetGameFinished()) {
      // Frames before the start and after the finish are left out, so the end screen doesn't
      // dilute the median.
      costs.playFrames.push_back(ms);
      costs.snapshotBytes = std::max(costs.snapshotBytes, replay.GetSnapshotBytes());
    }
    wasPlaying = replay.IsPlaying();
    // The 1e8 test lets this happen once: a match finished at 60 s sets endAt to 63, and later
    // frames can't push it further.
    if (match.GetGameFinished() && endAt > 1e8) endAt = engine.GetTime().GetTime() + 3;
  }
  // The scene is emptied while audio and physics are still registered; the systems then leave in
  // reverse order of adding.
  engine.GetScene().Clear();
  engine.RemoveSystem(&audio);
  engine.RemoveSystem(&physics);
  return costs;
}

void Report(benchmark::State& state, bool replays) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warn);
  std::vector<double> play;
  double longestPlay = 0;
  double start = 0;
  double longestReplay = 0;
  double bytes = 0;
  int replayed = 0;
  // Restarts at 7 on each call, so with three iterations both benchmarks play seeds 7, 8 and 9 and
  // their frame times compare like with like.
  uint32_t seed = 7;
  for (auto _ : state) {
    const Costs c = PlayOneMatch(seed++, replays);
    play.insert(play.end(), c.playFrames.begin(), c.playFrames.end());
    // max_element on an empty vector returns end(), which must not be dereferenced.
    if (!c.playFrames.empty())
      longestPlay = std::max(longestPlay, *std::max_element(c.playFrames.begin(), c.playFrames.end()));
    start = std::max(start, c.startFrame);
    longestReplay = std::max(longestReplay, c.longestReplayFrame);
    bytes = std::max(bytes, static_cast<double>(c.snapshotBytes));
    // Counts matches with at least one replay frame, not replays.
    replayed += c.replayed ? 1 : 0;
  }
  std::sort(play.begin(), play.end());
  // Taken over the pooled frames of all matches; an even count gives the upper middle, so 4 frames
  // pick index 2.
  state.counters["play_frame_median_ms"] = play.empty() ? 0 : play[play.size() / 2];
  state.counters["play_frame_longest_ms"] = longestPlay;
  if (replays) {
    state.counters["replay_start_frame_ms"] = start;
    state.counters["replay_frame_longest_ms"] = longestReplay;
    state.counters["snapshot_kilobytes"] = bytes / 1024;
    state.counters["matches_replayed"] = replayed;
  }
}

void BM_MatchWithReplays(benchmark::State& state) { Report(state, true); }
BENCHMARK(BM_MatchWithReplays)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MatchWithoutReplays(benchmark::State& state) { Report(state, false); }
BENCHMARK(BM_MatchWithoutReplays)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
