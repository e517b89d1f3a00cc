#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <system_error>

#include "app/Options.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/SqliteStore.h"

namespace rr {

namespace {

std::atomic<bool> interrupted = false;

void OnSignal(int) { interrupted.store(true); }

void OpenLogFile() {
  std::error_code ec;
  const auto dir = DefaultStateDir();
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    engine::Log::Warn("Log folder {} could not be created: {}", dir.string(), ec.message());
    return;
  }
  engine::Log::AddFileSink((dir / "rimrivals.log").string());
}

int PrintStore(const AppOptions& o) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warn);
  engine::SqliteStore store({o.dataDir});
  for (const auto& [key, value] : store.AllEntries()) std::cout << key << "=" << value << "\n";
  return 0;
}

bool ShouldStop(engine::Engine& engine, const AppOptions& o, const engine::Device& device) {
  if (interrupted.load() || device.QuitRequested()) return true;
  if (o.frames && engine.GetTime().GetFrameCount() >= *o.frames) return true;
  if (o.seconds && engine.GetTime().GetTime() >= *o.seconds - 1e-9) return true;
  return false;
}

}  // namespace

int RunApp(int argc, char** argv) {
  AppOptions o;
  if (auto code = ParseOptions(argc, argv, o, std::cout, std::cerr)) return *code;
  if (o.printStore) return PrintStore(o);

  OpenLogFile();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  const uint32_t seed =
      o.seedGiven ? o.seed
                  : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine::Engine engine(seed);
  engine.SetHeadless(o.headless);
  engine::Device device;
  engine.SetService(&device);
  engine::SqliteStore store({o.dataDir});
  engine.SetService<engine::KeyValueStore>(&store);
  engine::Log::Info("Rim Rivals {} starting (seed {}, data in {})", RR_VERSION, seed, o.dataDir.string());

  content::RegisterScenes(engine.GetScene());
  engine.GetScene().LoadSceneNow(content::MAIN_SCENE);

  while (!ShouldStop(engine, o, device)) engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);

  engine.GetScene().Clear();
  store.Flush();
  engine::Log::Info("Rim Rivals stopped after {} frames", engine.GetTime().GetFrameCount());
  return 0;
}

}  // namespace rr
