// The renderer under a match-like load, offscreen: the demo scene grown to 60 meshes, 1 000 particles,
// 300 glyphs of 3D text and 40 overlay quads. Reports frames per second, the 99th-percentile frame
// time, draw calls and C++ heap allocations in a steady frame. Run with LP_NUM_THREADS=2.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"
#include "examples/demo/DemoScene.h"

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

// CPU time of every thread in the process, the software rasteriser's workers included: steadier than
// wall time on a shared machine, and it shows the work a frame costs whatever the scheduling.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

void AddMatchLoad(engine::Scene& scene) {
  auto capsule = engine::Mesh::Capsule(0.2f, 0.8f);
  auto sphere = engine::Mesh::Sphere(0.35f);
  // Two ragdolls' worth of limbs and heads, and arena dressing: 48 more meshes (60 in all).
  for (int i = 0; i < 48; ++i) {
    engine::Node* n = scene.CreateNode("Load" + std::to_string(i));
    n->SetLocalPosition({-3.0f + float(i % 8) * 0.85f, 1.5f + float(i / 8) * 1.6f, 1.5f});
    n->SetLocalEulerAngles({float(i * 17), float(i * 31), float(i * 7)});
    auto m = std::make_shared<engine::Material>(glm::vec4(0.3f + 0.1f * float(i % 7), 0.5f, 0.8f, 1));
    n->AddComponent<engine::MeshRenderer>(i % 3 ? capsule : sphere, m)->castBlobShadow = i % 4 == 0;
  }
  // 1 000 live particles: four looping emitters of 250 each (the demo's confetti adds a few more).
  for (int i = 0; i < 4; ++i) {
    auto* ps = scene.CreateNode("Sparks" + std::to_string(i))->AddComponent<engine::ParticleSystem>();
    ps->GetNode().SetLocalPosition({-2.5f + float(i) * 1.7f, 2, -1});
    ps->startLifetime = 1.0f;
    ps->rateOverTime = 250;
    ps->maxParticles = 250;
    ps->startSpeed = {0.5f, 2};
    ps->startColorA = {1, 0.8f, 0.2f, 1};
    ps->startColorB = {0.2f, 0.9f, 0.8f, 1};
  }
  // 300 glyphs: ten labels of thirty characters.
  for (int i = 0; i < 10; ++i) {
    auto* t = scene.CreateNode("Words" + std::to_string(i))->AddComponent<engine::TextMesh>();
    t->GetNode().SetLocalPosition({0, 0.8f + float(i) * 1.1f, -2});
    t->text = "AMAZING DUNK 0123456789 WOW!!";  // 30 glyphs with the space and digits
    t->characterSize = 0.04f;
    t->fontSize = 90;
    t->color = {1, 1, 1, 0.8f};
  }
}

void BM_RenderMatchLoad(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warn);
  engine::Engine engine;
  engine::WindowSettings settings;
  settings.width = int(state.range(0));
  settings.height = int(state.range(1));
  settings.vsync = false;
  std::string error;
  auto window = engine::Window::Create(settings, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.SetHeadless(false);
  engine::GlesBackend backend(*window, int(state.range(2)));
  engine::Renderer renderer(backend, engine);
  engine.GetScene().Build([&] {
    examples::BuildDemoScene(engine.GetScene());
    AddMatchLoad(engine.GetScene());
  });
  renderer.SetOverlay([&] {
    for (int i = 0; i < 40; ++i) {
      float x = float(i % 8) * 60.0f, y = float(i / 8) * 40.0f + 20.0f;
      renderer.DrawRect2D({x, y}, {x + 50, y + 30}, {1, 0.55f, 0.12f, 0.8f});
    }
  });
  auto frame = [&] {
    window->PumpEvents(engine);
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    window->Present();
    renderer.Finish();
  };
  // Warm up: particles reach their steady count, every glyph and buffer exists.
  for (int i = 0; i < 90; ++i) frame();

  std::vector<double> times;
  times.reserve(100000);
  long allocationsBefore = allocations.load();
  long frames = 0;
  double cpuBefore = ProcessCpuMs();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    frame();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++frames;
  }
  double cpuMs = ProcessCpuMs() - cpuBefore;
  long allocated = allocations.load() - allocationsBefore;
  std::sort(times.begin(), times.end());
  double total = 0;
  for (double t : times) total += t;
  state.counters["fps"] = frames / (total / 1000.0);
  state.counters["p99_ms"] = times[std::min(times.size() - 1, size_t(double(times.size()) * 0.99))];
  state.counters["cpu_ms_all_threads"] = cpuMs / double(std::max(1L, frames));
  state.counters["draw_calls"] = renderer.GetStats().drawCalls;
  state.counters["triangles"] = renderer.GetStats().triangles;
  state.counters["allocs_per_frame"] = double(allocated) / double(std::max(1L, frames));
  state.counters["samples"] = backend.GetSamples();
}

// Width, height, multisampling.
BENCHMARK(BM_RenderMatchLoad)
    ->Args({540, 960, 4})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 4})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
