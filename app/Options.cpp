#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdlib>
#include <ostream>

#include "game/menus/MenuType.h"
#include "game/rewards/DiamondScreen.h"

namespace rr {

namespace {

std::filesystem::path XdgDir(const char* variable, const char* fallback) {
  if (const char* v = std::getenv(variable); v && *v && std::filesystem::path(v).is_absolute())
    return std::filesystem::path(v) / "rimrivals";
  const char* home = std::getenv("HOME");
  std::filesystem::path base =
      (home && *home) ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
  return base / fallback / "rimrivals";
}

// "WxH" with two to five digits a side.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto side = [](std::string_view digits, int& out) {
    if (digits.size() < 2 || digits.size() > 5) return false;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return ec == std::errc() && end == digits.data() + digits.size() && digits.front() != '-' &&
           digits.front() != '+';
  };
  const std::string_view all(text);
  return side(all.substr(0, x), width) && side(all.substr(x + 1), height);
}

// "KEY=VALUE[,KEY=VALUE...]": keys not empty and not repeated; a value may be empty or hold '='.
bool ParsePushData(const std::string& text, engine::PushData& data, std::string& why) {
  std::string_view rest(text);
  for (;;) {
    const size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const size_t equals = item.find('=');
    if (equals == std::string_view::npos || equals == 0) {
      why = "expected KEY=VALUE pairs separated by commas";
      return false;
    }
    std::string key(item.substr(0, equals));
    for (const auto& [existing, value] : data) {
      if (existing == key) {
        why = "a key may appear only once";
        return false;
      }
    }
    data.emplace_back(std::move(key), std::string(item.substr(equals + 1)));
    if (comma == std::string_view::npos) return true;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace

std::optional<game::MenuType> ScreenType(const std::string& type) { return game::MenuTypeFromName(type); }

bool ParseOpenScreen(const std::string& text, OpenScreen& screen, std::string& error) {
  const size_t colon = text.find(':');
  OpenScreen parsed{text.substr(0, colon), colon == std::string::npos ? "" : text.substr(colon + 1)};
  if (!ScreenType(parsed.type)) {
    error =
        "--open-screen: unknown screen (expected a screen name such as TournamentScreen or "
        "DiamondScreen:0,4)";
    return false;
  }
  if (parsed.type == "DiamondScreen") {
    int previous = 0, diamonds = 0;
    if (!game::DiamondScreen::ParseArguments(parsed.arguments, previous, diamonds)) {
      error = "--open-screen: DiamondScreen takes P,N (P 0 or 1, N 0 to " +
              std::to_string(game::DiamondScreen::MAX_DIAMONDS) + "), such as DiamondScreen:0,4";
      return false;
    }
  } else if (colon != std::string::npos) {
    error = "--open-screen: " + parsed.type + " takes no arguments";
    return false;
  }
  screen = std::move(parsed);
  return true;
}

std::filesystem::path DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path DefaultStateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }

std::optional<int> ParseOptions(int argc, const char* const* argv, AppOptions& o, std::ostream& out,
                                std::ostream& err) {
  CLI::App app{"Rim Rivals: a one-versus-one ragdoll dunk game.", "rimrivals"};
  app.set_version_flag("--version", std::string("rimrivals ") + RR_VERSION);

  long long frames = 0;
  double seconds = 0;
  std::string size;
  std::string dataDir;
  std::string checkCsv;
  std::string screenshot;
  std::vector<std::string> at;

  app.add_flag("--headless", o.headless, "Run without window, GL context or audio device");
  auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames")->type_name("N");
  auto* secondsOpt =
      app.add_option("--seconds", seconds, "Stop after S seconds of game time")->type_name("S");
  auto* seedOpt = app.add_option("--seed", o.seed, "Seed of the random generator (default: from the clock)");
  app.add_option("--data-dir", dataDir, "Folder of the save (default: $XDG_DATA_HOME/rimrivals)");
  app.add_flag("--direct", o.direct, "Open the main scene without the boot scene");
  app.add_flag("--print-store", o.printStore, "Print every stored key as key=value, sorted, and exit");
  app.add_flag("--print-notifications", o.printNotifications,
               "Print the scheduled notifications (id, due local time, title, text) and exit");
  app.add_flag("--print-leaderboard", o.printLeaderboard,
               "Print the kept leaderboard scores (leaderboard, rank, score, player) and exit");
  auto* csvOpt = app.add_option("--check-csv", checkCsv, "Print how the CSV reader sees FILE, and exit")
                     ->check(CLI::ExistingFile);
  auto* sizeOpt = app.add_option("--size", size, "Window size WxH in pixels (default 540x960)");
  app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
  auto* shotOpt = app.add_option("--screenshot", screenshot, "Write PNG screenshots of the frame to FILE");
  app.add_option("--at", at, "Game times in seconds for --screenshot (repeatable, or a comma list)")
      ->delimiter(',');
  std::string deepLink;
  auto* deepLinkOpt =
      app.add_option("--deep-link", deepLink, "Deliver a deep link URL to the game at start-up");
  std::string pushMessage;
  auto* pushOpt = app.add_option("--push-message", pushMessage,
                                 "Deliver a remote message with this data once the cloud services are ready")
                      ->type_name("KEY=VALUE[,...]");
  std::string gameServices = "on";
  app.add_option("--game-services", gameServices, "Game services sign-in: on (default) or off")
      ->type_name("on|off")
      ->check(CLI::IsMember({"on", "off"}).description(""));

  app.add_flag("--start-match", o.startMatch, "Start a match right after start-up, skipping the screens");
  app.add_flag("--autoplay", o.autoplay,
               "A bot plays whole tournaments through the screens (with --start-match: that match only)");
  std::string trace;
  std::string record;
  std::string replay;
  auto* traceOpt =
      app.add_option("--trace", trace,
                     "Write every match and screen event and 10 samples a second to FILE (JSON lines)")
          ->type_name("FILE");
  auto* recordOpt =
      app.add_option("--record", record,
                     "Write the human's taps, keys and typed text with their frame numbers, each "
                     "frame's time and the screen's size to FILE")
          ->type_name("FILE");
  auto* replayOpt =
      app.add_option(
             "--replay", replay,
             "Feed the inputs and frame times recorded in FILE back in (headless: its screen sizes too)")
          ->type_name("FILE");
  int tournaments = 0;
  auto* tournamentsOpt =
      app.add_option("--tournaments", tournaments, "Stop after N finished tournaments")->type_name("N");
  std::string ads = "available";
  app.add_option("--ads", ads,
                 "Rewarded videos: available (default), none (none loaded) or fail (showing fails)")
      ->type_name("available|none|fail");
  app.add_flag("--dev", o.dev, "A development run: rewarded videos succeed at once");
  std::string openScreen;
  auto* openScreenOpt = app.add_option("--open-screen", openScreen,
                                       "Open one screen over the arena at start-up, e.g. DiamondScreen:0,4")
                            ->type_name("TYPE[:ARGS]");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    out << app.version() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "rimrivals: " << e.what() << " (see --help)\n";
    return 2;
  }

  if (*framesOpt) {
    if (frames < 1) {
      err << "rimrivals: --frames: expected a whole number of at least 1\n";
      return 2;
    }
    o.frames = frames;
  }
  if (*secondsOpt) {
    if (!(seconds > 0) || seconds > 1e7) {
      err << "rimrivals: --seconds: expected a positive number of seconds\n";
      return 2;
    }
    o.seconds = seconds;
  }
  o.seedGiven = seedOpt->count() > 0;
  o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  if (*csvOpt) o.checkCsv = checkCsv;
  if (*sizeOpt) {
    if (!ParseSize(size, o.width, o.height)) {
      err << "rimrivals: --size: expected WxH such as 540x960, got '" << size << "'\n";
      return 2;
    }
    if (o.width < 64 || o.height < 64 || o.width > 16384 || o.height > 16384) {
      err << "rimrivals: --size: each side must be between 64 and 16384 pixels\n";
      return 2;
    }
  }
  if (*shotOpt) o.screenshot = screenshot;
  if (*deepLinkOpt) o.deepLink = deepLink;
  if (*pushOpt) {
    engine::PushData data;
    if (std::string why; !ParsePushData(pushMessage, data, why)) {
      err << "rimrivals: --push-message: " << why << "\n";
      return 2;
    }
    o.pushMessage = std::move(data);
  }
  o.gameServices = gameServices == "on";
  if (*traceOpt) o.trace = trace;
  if (*recordOpt) o.record = record;
  if (*replayOpt) o.replay = replay;
  if (*tournamentsOpt) {
    if (tournaments < 1) {
      err << "rimrivals: --tournaments: expected a whole number of at least 1\n";
      return 2;
    }
    o.tournaments = tournaments;
  }
  if (ads == "available")
    o.ads = AdsMode::Available;
  else if (ads == "none")
    o.ads = AdsMode::None;
  else if (ads == "fail")
    o.ads = AdsMode::Fail;
  else {
    err << "rimrivals: --ads: expected available, none or fail\n";
    return 2;
  }
  if (*openScreenOpt) {
    OpenScreen screen;
    if (std::string error; !ParseOpenScreen(openScreen, screen, error)) {
      err << "rimrivals: " << error << "\n";
      return 2;
    }
    o.openScreen = screen;
  }
  if (o.record && o.replay && std::filesystem::path(*o.record) == std::filesystem::path(*o.replay)) {
    err << "rimrivals: --record and --replay must name different files\n";
    return 2;
  }
  for (const std::string& s : at) {
    char* end = nullptr;
    double t = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !(t >= 0)) {
      err << "rimrivals: --at: '" << s << "' is not a time in seconds\n";
      return 2;
    }
    o.screenshotTimes.push_back(t);
  }
  if (o.screenshot && o.screenshotTimes.empty()) o.screenshotTimes.push_back(1.0);
  if (!o.screenshotTimes.empty() && !o.screenshot) {
    err << "rimrivals: --at needs --screenshot FILE\n";
    return 2;
  }
  if (o.screenshot && o.headless) {
    err << "rimrivals: --screenshot needs a window (use SDL_VIDEODRIVER=offscreen instead of --headless)\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace rr
