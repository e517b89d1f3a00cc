#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <system_error>
#include <thread>

#include "app/MatchSession.h"
#include "app/Options.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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
#include "engine/storage/SqliteStore.h"
#include "engine/ui/WindowTextInput.h"
#include "game/progression/CSVReader.h"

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
  const auto listing = engine::DesktopLocalNotifications::List(o.dataDir);
  for (const auto& n : listing.notifications)
    std::cout << engine::DesktopLocalNotifications::FormatLine(n) << "\n";
  return ReportListingProblems("--print-notifications",
                               o.dataDir / engine::DesktopLocalNotifications::FILE_NAME, listing.readable,
                               listing.why, listing.problems);
}

int PrintLeaderboard(const AppOptions& o) {
  const auto listing = engine::DesktopGameServices::List(o.dataDir);
  for (const auto& line : engine::DesktopGameServices::FormatLines(listing)) std::cout << line << "\n";
  return ReportListingProblems("--print-leaderboard", o.dataDir / engine::DesktopGameServices::FILE_NAME,
                               listing.readable, listing.why, listing.problems);
}

// A designer's check of a CSV file: how the reader sizes and splits it.
int CheckCsv(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "rimrivals: --check-csv: cannot read " << file.string() << "\n";
    return 2;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto grid = game::CSVReader::SplitCsvGrid(text);
  const size_t rows = grid.empty() ? 0 : grid.front().size();
  std::cout << "size = " << grid.size() << "," << rows << "\n" << game::CSVReader::GridToDebugText(grid);
  return 0;
}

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
  if (o.printStore) return PrintStore(o);
  if (o.printNotifications) return PrintNotifications(o);
  if (o.printLeaderboard) return PrintLeaderboard(o);
  if (o.checkCsv) return CheckCsv(*o.checkCsv);

  OpenLogFile();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  const uint32_t seed =
      o.seedGiven ? o.seed
                  : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());

  // The services outlive the engine: components still unsubscribe from them while the scene is torn down.
  const auto analyticsDir = o.dataDir / "analytics";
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
  engine::Log::Info("Rim Rivals {} starting (seed {}, data in {})", RR_VERSION, seed, o.dataDir.string());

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
  engine.AddSystem(&physics);
  engine.SetService(&physics);
  engine::AudioDevice audio({o.headless, "", 32});
  engine.AddSystem(&audio);
  engine.SetService(&audio);

  content::RegisterScenes(engine.GetScene());
  std::optional<std::pair<std::string, std::string>> openScreen;
  if (o.openScreen) openScreen.emplace(o.openScreen->type, o.openScreen->arguments);
  MatchSession match(
      {o.startMatch, o.autoplay, seed, o.trace, o.record, o.replay, o.tournaments, openScreen});
  if (std::string error; !match.Open(error)) {
    std::cerr << "rimrivals: " << error << "\n";
    return 2;
  }
  if (match.IsActive()) match.Install(engine.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
  engine.GetScene().LoadSceneNow(o.direct ? content::MAIN_SCENE : content::BOOT_SCENE);
  if (o.deepLink) cloud.DeliverDeepLink(*o.deepLink);

  // Offscreen and headless runs use the fixed frame time, so they replay exactly.
  const bool fixedTime = !backend->IsWatched();
  auto last = std::chrono::steady_clock::now();
  size_t nextShot = 0;
  int status = 0;
  while (!ShouldStop(engine, o, device, match)) {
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
    while (o.screenshot && nextShot < o.screenshotTimes.size() &&
           engine.GetTime().GetTime() >= o.screenshotTimes[nextShot] - 1e-6) {
      const std::string name = ScreenshotName(o, nextShot++);
      if (!renderer.SaveScreenshot(name)) {
        std::cerr << "rimrivals: could not write screenshot " << name << "\n";
        status = 1;
      }
    }
    backend->Present();
    if (o.screenshot && nextShot == o.screenshotTimes.size() && !o.frames && !o.seconds) break;
  }

  engine.GetScene().Clear();
  engine.RemoveSystem(&ads);
  store.Flush();
  engine::Log::Info("Rim Rivals stopped after {} frames", engine.GetTime().GetFrameCount());
  return status;
}

}  // namespace rr
