#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <system_error>
#include <thread>

#include "app/FrameStats.h"
#include "app/InputFile.h"
#include "app/MatchSession.h"
#include "app/Options.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/device/Device.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DesktopAdMediation.h"
#include "engine/platform/DesktopAnalytics.h"
#include "engine/platform/DesktopAttribution.h"
#include "engine/platform/DesktopCloudServices.h"
#include "engine/platform/DesktopEngineAnalytics.h"
#include "engine/platform/DesktopGameServices.h"
#include "engine/platform/DesktopLocalNotifications.h"
#include "engine/platform/DesktopPushMessaging.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/SqliteStore.h"
#include "engine/ui/Notice.h"
#include "engine/ui/WindowTextInput.h"
#include "game/progression/CSVReader.h"

namespace rr {

namespace {

std::atomic<bool> interrupted = false;

void OnSignal(int) { interrupted.store(true); }

// One running copy per data folder: a second one would write over the first one's results.
constexpr const char* DATA_LOCK = "rimrivals.lock";
constexpr const char* LOG_FILE = "rimrivals.log";
// A --check-csv grid larger than this is only measured: printed it would take gigabytes.
constexpr size_t MAX_PRINTED_CELLS = 50'000'000;

// The log of this run goes to the state folder, the previous run's is kept beside it as .1. Another
// copy of the game (on another data folder) may be writing there: then this one logs to stderr only.
void OpenLogFile(std::unique_ptr<engine::FolderLock>& lock) {
  const auto dir = DefaultStateDir();
  if (!dir) {
    engine::Log::Warn("There is no home folder: the log goes to standard error only");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(*dir, ec);
  if (ec) {
    engine::Log::Warn("Log folder {} could not be created: {}", dir->string(), ec.message());
    return;
  }
  std::string detail;
  if (engine::FolderLock::Take(*dir / (std::string(LOG_FILE) + ".lock"), lock, detail) !=
      engine::FolderLock::Result::Taken) {
    engine::Log::Warn(
        "The log in {} is in use by another copy of the game; this one logs to standard error only",
        dir->string());
    return;
  }
  const auto file = *dir / LOG_FILE;
  std::filesystem::rename(file, file.string() + ".1", ec);
  engine::Log::AddFileSink(file.string());
}

// False when another copy of the game runs on the data folder (said in one line). A folder that cannot
// be made or locked is left to the store, which says what it can do.
bool TakeDataFolder(const std::filesystem::path& dir, std::unique_ptr<engine::FolderLock>& lock) {
  if (dir.empty()) {
    std::cerr << "rimrivals: there is no home folder (HOME is unset and the user database names none); "
                 "progress is kept in memory only\n";
    return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return true;
  std::string detail;
  switch (engine::FolderLock::Take(dir / DATA_LOCK, lock, detail)) {
    case engine::FolderLock::Result::Taken: return true;
    case engine::FolderLock::Result::Held:
      std::cerr << "rimrivals: another copy of the game" << (detail.empty() ? "" : " (" + detail + ")")
                << " is running on " << dir.string() << "; only one copy can use a data folder\n";
      return false;
    case engine::FolderLock::Result::Failed:
      engine::Log::Warn("The data folder {} cannot be locked ({}); another copy could use it too",
                        dir.string(), detail);
      return true;
  }
  return true;
}

int PrintStore(const AppOptions& o) {
  // A missing folder or store has nothing to print; nothing is made to find that out.
  if (o.dataDir.empty()) return 0;
  std::vector<std::pair<std::string, std::string>> entries;
  std::string why;
  const bool inUse = engine::FolderLock::Holder(o.dataDir / DATA_LOCK).has_value();
  switch (engine::SqliteStore::ReadSaved(o.dataDir, inUse, entries, why)) {
    case engine::SqliteStore::ReadResult::Missing: return 0;
    case engine::SqliteStore::ReadResult::Read: break;
    case engine::SqliteStore::ReadResult::Broken:
      std::cerr << "rimrivals: --print-store: the store in " << o.dataDir.string() << " is broken (" << why
                << "); the game keeps what it can read of it at its next start\n";
      return 1;
    case engine::SqliteStore::ReadResult::Failed:
      std::cerr << "rimrivals: --print-store: cannot read the store in " << o.dataDir.string() << " (" << why
                << ")\n";
      return 1;
  }
  for (const auto& [key, value] : entries) std::cout << key << "=" << value << "\n";
  if (!std::cout.flush()) {
    std::cerr << "rimrivals: --print-store: cannot write the output\n";
    return 1;
  }
  return 0;
}

// Lines that are not what the file should hold are named on stderr; the ones that are still print.
int ReportListingProblems(const char* option, const std::filesystem::path& file, bool readable,
                          const std::string& why, const std::vector<std::string>& problems) {
  if (!readable) {
    std::cerr << "rimrivals: " << option << ": cannot read " << file.string() << ": " << why << "\n";
    return 1;
  }
  for (const auto& problem : problems)
    std::cerr << "rimrivals: " << option << ": " << file.string() << " " << problem << "\n";
  return problems.empty() ? 0 : 1;
}

int PrintNotifications(const AppOptions& o) {
  if (o.dataDir.empty()) return 0;
  const auto listing = engine::DesktopLocalNotifications::List(o.dataDir);
  for (const auto& n : listing.notifications)
    std::cout << engine::DesktopLocalNotifications::FormatLine(n) << "\n";
  return ReportListingProblems("--print-notifications",
                               o.dataDir / engine::DesktopLocalNotifications::FILE_NAME, listing.readable,
                               listing.why, listing.problems);
}

int PrintLeaderboard(const AppOptions& o) {
  if (o.dataDir.empty()) return 0;
  const auto listing = engine::DesktopGameServices::List(o.dataDir);
  for (const auto& line : engine::DesktopGameServices::FormatLines(listing)) std::cout << line << "\n";
  return ReportListingProblems("--print-leaderboard", o.dataDir / engine::DesktopGameServices::FILE_NAME,
                               listing.readable, listing.why, listing.problems);
}

// A designer's check of a CSV file: how the reader sizes and splits it.
int CheckCsv(const std::filesystem::path& file) {
  std::string text, error;
  if (!ReadInputFile(file, INPUT_FILE_CAP, text, error)) {
    std::cerr << "rimrivals: --check-csv: " << error << "\n";
    return 2;
  }
  // Read as the game reads its tables.
  engine::Resources::DropByteOrderMark(text);
  const auto grid = game::CSVReader::SplitCsvGrid(text);
  std::cout << "size = " << grid.GetColumnCount() << "," << grid.GetRowCount() << "\n";
  const double cells =
      static_cast<double>(grid.GetColumnCount() - 1) * static_cast<double>(grid.GetRowCount() - 1);
  if (cells > static_cast<double>(MAX_PRINTED_CELLS)) {
    std::cerr << "rimrivals: --check-csv: the grid has " << fmt::format("{:g}", cells)
              << " cells; only its size is shown\n";
  } else {
    game::CSVReader::WriteDebugText(grid, std::cout);
  }
  if (!std::cout.flush()) {
    std::cerr << "rimrivals: --check-csv: cannot write the output\n";
    return 1;
  }
  return 0;
}

// The engine's generator takes 32 bits: a 64-bit seed is folded, so seeds below 2^32 stay as they are.
uint32_t EngineSeed(uint64_t seed) { return static_cast<uint32_t>(seed ^ (seed >> 32)); }

// Tells the player, in a window, when saving stops working and when it works again.
class SaveWatch {
 public:
  void Update(const engine::SqliteStore& store, engine::Notice* notice) {
    const bool saving = store.GetSaveState() == engine::SaveState::Saving;
    if (saving == wasSaving) return;
    wasSaving = saving;
    if (notice) notice->Show(saving ? "Progress is saved again" : "Progress is not being saved");
  }

 private:
  bool wasSaving = true;
};

bool ShouldStop(engine::Engine& engine, const AppOptions& o, const engine::Device& device,
                const MatchSession& match) {
  if (interrupted.load() || device.QuitRequested()) return true;
  if (match.IsDone()) return true;
  if (o.frames && engine.GetTime().GetFrameCount() >= *o.frames) return true;
  if (o.seconds && engine.GetTime().GetTime() >= *o.seconds - 1e-9) return true;
  return false;
}

std::string ScreenshotName(const AppOptions& o, size_t index) {
  if (o.screenshotTimes.size() == 1) return o.screenshot->string();
  std::filesystem::path p = *o.screenshot;
  std::string stem = p.stem().string() + "-" + fmt::format("{:g}", o.screenshotTimes[index]);
  return (p.parent_path() / (stem + p.extension().string())).string();
}

}  // namespace

int RunApp(int argc, char** argv) {
  AppOptions o;
  if (auto code = ParseOptions(argc, argv, o, std::cout, std::cerr)) return *code;
  // A write past the file size limit then fails like one on a full disk, instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  if (o.printStore) return PrintStore(o);
  if (o.printNotifications) return PrintNotifications(o);
  if (o.printLeaderboard) return PrintLeaderboard(o);
  if (o.checkCsv) return CheckCsv(*o.checkCsv);

  FrameStats frameStats;
  if (std::string error; o.frameStats && !frameStats.Open(*o.frameStats, error)) {
    std::cerr << "rimrivals: " << error << "\n";
    return 2;
  }
  engine::KeepFreedMemoryForNextFrame();
  std::unique_ptr<engine::FolderLock> dataLock;
  if (!TakeDataFolder(o.dataDir, dataLock)) return 1;
  std::unique_ptr<engine::FolderLock> logLock;
  OpenLogFile(logLock);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  const uint32_t seed =
      o.seedGiven ? EngineSeed(o.seed)
                  : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // The services outlive the engine: components still unsubscribe from them while the scene is torn down.
  // Without a data folder the measurement files have nowhere to go and are not written.
  const auto analyticsDir = o.dataDir.empty() ? std::filesystem::path() : o.dataDir / "analytics";
  engine::DesktopEngineAnalytics engineAnalytics(analyticsDir);
  engine::DesktopAnalytics analytics(analyticsDir);
  engine::DesktopAttribution attribution(analyticsDir);
  engine::DesktopCloudServices cloud;
  const auto availability = o.ads == AdsMode::None   ? engine::DesktopAdMediation::Availability::None
                            : o.ads == AdsMode::Fail ? engine::DesktopAdMediation::Availability::Fail
                                                     : engine::DesktopAdMediation::Availability::Available;
  engine::DesktopAdMediation ads(availability);
  engine::DesktopLocalNotifications notifications(o.dataDir);
  engine::DesktopPushMessaging push(o.dataDir);
  if (o.pushMessage) push.Queue({*o.pushMessage});
  engine::DesktopGameServices gameServices(
      {.folder = o.dataDir, .available = o.gameServices, .playerName = {}});
  engine::Device device;
  engine::SqliteStore store({o.dataDir});

  engine::Engine engine(seed);
  engine.SetHeadless(o.headless);
  engine.SetDevelopmentRun(o.dev);
  engine.SetService<engine::AdMediationService>(&ads);
  engine.AddSystem(&ads);
  engine.SetService(&device);
  engine.SetService<engine::KeyValueStore>(&store);
  engine.SetService<engine::EngineAnalyticsService>(&engineAnalytics);
  engine.SetService<engine::AnalyticsService>(&analytics);
  engine.SetService<engine::AttributionService>(&attribution);
  engine.SetService<engine::CloudServices>(&cloud);
  engine.SetService<engine::LocalNotificationService>(&notifications);
  engine.SetService<engine::PushMessagingService>(&push);
  engine.SetService<engine::GameServicesClient>(&gameServices);
  engine::Log::Info("Rim Rivals {} starting (seed {}, data in {})", RR_VERSION, o.seedGiven ? o.seed : seed,
                    o.dataDir.empty() ? "memory only" : o.dataDir.string());

  // The one place that knows whether there is a window: the backend it picks.
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::RenderBackend> backend;
  std::unique_ptr<engine::WindowTextInput> textInput;
  if (o.headless) {
    backend = std::make_unique<engine::HeadlessBackend>();
  } else {
    std::string error;
    window = engine::Window::Create({o.width, o.height, o.fullscreen, true, "Rim Rivals"}, error);
    if (!window) {
      std::cerr << "rimrivals: " << error << "\n";
      return 1;
    }
    backend = std::make_unique<engine::GlesBackend>(*window);
    textInput = std::make_unique<engine::WindowTextInput>(*window);
    engine.SetService<engine::TextInputSource>(textInput.get());
    // The desktop's vibration: an attached game controller's motor, when it has one.
    device.SetRumble(
        [w = window.get()](float strength, int milliseconds) { return w->Rumble(strength, milliseconds); });
  }
  // The renderer registers itself as the frame's drawing system and as a service.
  engine::Renderer renderer(*backend, engine);
  engine::PhysicsWorld physics;
  engine.AddSystemAndService(&physics);
  engine::AudioDevice audio({o.headless, "", 32});
  engine.AddSystemAndService(&audio);

  content::RegisterScenes(engine.GetScene());
  std::optional<std::pair<std::string, std::string>> openScreen;
  if (o.openScreen) openScreen.emplace(o.openScreen->type, o.openScreen->arguments);
  MatchSession match({o.startMatch, o.autoplay, seed, o.trace, o.record, o.replay, o.tournaments, openScreen,
                      o.autoplayBoth, o.twoPlayers});
  if (std::string error; !match.Open(error)) {
    std::cerr << "rimrivals: " << error << "\n";
    return 2;
  }
  if (match.IsActive()) match.Install(engine.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
  engine.GetScene().LoadSceneNow(o.direct ? content::MAIN_SCENE : content::BOOT_SCENE);
  if (o.deepLink) cloud.DeliverDeepLink(*o.deepLink);
  // Said on screen only where someone can see it; the log says it everywhere.
  engine::Notice* notice = window ? engine::Notice::Create() : nullptr;
  SaveWatch saveWatch;

  // Offscreen and headless runs use the fixed frame time, so they replay exactly.
  const bool fixedTime = !backend->IsWatched();
  auto last = std::chrono::steady_clock::now();
  size_t nextShot = 0;
  int status = 0;
  while (!ShouldStop(engine, o, device, match)) {
    frameStats.BeginFrame();
    if (!backend->PumpEvents(engine)) break;
    auto now = std::chrono::steady_clock::now();
    float dt =
        fixedTime ? engine::Engine::HEADLESS_FRAME_TIME : std::chrono::duration<float>(now - last).count();
    last = now;
    if (engine.IsApplicationPaused()) {
      // Minimised or in the background: game time stands still until the window is back.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    // Push messages arrive with the frame's other outside events, on this thread.
    push.DeliverPending();
    // A replay brings its recorded frame times back, so a run made in a window replays exactly.
    engine.Frame(match.BeginFrame(engine, dt));
    store.Update();
    saveWatch.Update(store, notice);
    while (status == 0 && o.screenshot && nextShot < o.screenshotTimes.size() &&
           engine.GetTime().GetTime() >= o.screenshotTimes[nextShot] - 1e-6) {
      const std::string name = ScreenshotName(o, nextShot++);
      if (!renderer.SaveScreenshot(name)) {
        std::cerr << "rimrivals: --screenshot: could not write " << name << "\n";
        status = 1;
      }
    }
    // An output file that can no longer be written ends the run: what it holds would be incomplete.
    if (std::string error; status == 0 && !match.Flush(error)) {
      std::cerr << "rimrivals: " << error << "\n";
      status = 1;
    }
    if (status != 0) break;
    backend->Present();
    frameStats.EndFrame(engine.GetTime().GetFrameCount(), renderer.GetStats());
    // The scene's build and the first frame leave scratch memory no later frame uses.
    if (engine.GetTime().GetFrameCount() == 1) engine::ReleaseFreedMemory();
    if (o.screenshot && nextShot == o.screenshotTimes.size() && !o.frames && !o.seconds) break;
  }

  engine.GetScene().Clear();
  engine.RemoveSystem(&ads);
  if (std::string error; status == 0 && !match.Flush(error)) {
    std::cerr << "rimrivals: " << error << "\n";
    status = 1;
  }
  if (!frameStats.Close()) {
    std::cerr << "rimrivals: could not write the frame statistics to " << o.frameStats->string() << "\n";
    status = 1;
  }
  if (const size_t unsaved = store.Close()) {
    std::cerr << "rimrivals: " << unsaved << " change(s) of this session could not be saved ("
              << store.GetProblem() << ")\n";
    if (status == 0) status = 1;
  }
  engine::Log::Info("Rim Rivals stopped after {} frames", engine.GetTime().GetFrameCount());
  return status;
}

}  // namespace rr
