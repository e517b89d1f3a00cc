#pragma once
// The command line of `rimrivals`.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PushMessagingService.h"
#include "game/menus/MenuType.h"

namespace rr {

/// What the desktop ad service does when a rewarded video is asked for.
enum class AdsMode { Available, None, Fail };

/// A screen opened over the arena at start-up: its MenuType name and the arguments it is given.
struct OpenScreen {
  std::string type;
  std::string arguments;
};

struct AppOptions {
  bool headless = false;
  std::optional<long long> frames;
  std::optional<double> seconds;
  uint32_t seed = 0;
  bool seedGiven = false;
  std::filesystem::path dataDir;
  bool direct = false;
  bool printStore = false;
  std::optional<std::filesystem::path> checkCsv;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::optional<std::filesystem::path> screenshot;
  std::vector<double> screenshotTimes;
  std::optional<std::string> deepLink;
  bool printNotifications = false;
  bool printLeaderboard = false;
  /// False: every sign-in to the game services is refused.
  bool gameServices = true;
  /// The data of one remote message to deliver once the cloud services are ready.
  std::optional<engine::PushData> pushMessage;
  bool startMatch = false;
  bool autoplay = false;
  std::optional<std::filesystem::path> trace;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
  /// Stop after this many finished tournaments.
  std::optional<int> tournaments;
  AdsMode ads = AdsMode::Available;
  /// A development run: rewarded videos succeed at once.
  bool dev = false;
  std::optional<OpenScreen> openScreen;
};

/// The screen of a MenuType name, as --open-screen names it; nothing for any other text.
std::optional<game::MenuType> ScreenType(const std::string& type);
/// Reads "TYPE[:ARGS]"; false with `error` set for an unknown type or arguments that screen refuses.
bool ParseOpenScreen(const std::string& text, OpenScreen& screen, std::string& error);

/// Parses the command line. Returns an exit code when the program should stop right away (after
/// --help or --version: 0; a bad option or value: 2, with a one-line error on `err`).
std::optional<int> ParseOptions(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                std::ostream& err);

/// $XDG_DATA_HOME/rimrivals, else ~/.local/share/rimrivals.
std::filesystem::path DefaultDataDir();
/// $XDG_STATE_HOME/rimrivals, else ~/.local/state/rimrivals: where the log file goes.
std::filesystem::path DefaultStateDir();

}  // namespace rr
