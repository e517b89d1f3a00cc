#pragma once
// The command line of `rimrivals`.
//
// Every option is one row of the option table in Options.cpp: its name, the name of its value in
// --help (none for a flag), the help text and a value reader; a flag whose value may follow it
// ("--autoplay" or "--autoplay both") has both. The readers below do all the checking
// (whole numbers within a range, finite non-negative times, no empty texts, output files that can be
// written and input files that can be read, both checked before anything starts), so a new option is
// one row made with one of them. Flags never take a value ("--headless=yes" is refused). A bad option
// or value gives one line on the error stream and exit code 2.

#include <cstdint>
#include <filesystem>
#include <functional>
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
  uint64_t seed = 0;
  bool seedGiven = false;
  /// The data folder; empty when there is none (no usable home folder).
  std::filesystem::path dataDir;
  bool dataDirGiven = false;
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
  /// A bot plays the first player's side.
  bool autoplay = false;
  /// "--autoplay both": a second bot plays the second player's side of a friendly match.
  bool autoplayBoth = false;
  /// A friendly match for two starts right after start-up.
  bool twoPlayers = false;
  std::optional<std::filesystem::path> trace;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
  /// One line per frame: its times, draw calls and triangles.
  std::optional<std::filesystem::path> frameStats;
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

/// Reads one value of an option into the options; false with `error` saying what was expected.
/// Called once per value (a repeatable option's comma list gives several), never with an empty text.
using OptionReader = std::function<bool(const std::string& value, AppOptions& options, std::string& error)>;

namespace readers {
/// A whole number from `low` to `high` (decimal digits only).
OptionReader WholeNumber(std::optional<long long> AppOptions::*field, long long low, long long high);
OptionReader WholeNumber(std::optional<int> AppOptions::*field, int low, int high);
/// An unsigned 64-bit whole number; sets `given` too.
OptionReader Unsigned64(uint64_t AppOptions::*field, bool AppOptions::*given);
/// A finite number of seconds, above `low` (or from it, when `lowIncluded`) and at most `high`.
OptionReader Seconds(std::optional<double> AppOptions::*field, double low, bool lowIncluded, double high);
/// Like Seconds, each value appended to a list.
OptionReader SecondsList(std::vector<double> AppOptions::*field, double low, double high);
/// One of the names of `choices`, which sets the field to that name's value.
template <typename T>
OptionReader Choice(T AppOptions::*field, std::vector<std::pair<std::string, T>> choices) {
  return [=](const std::string& text, AppOptions& o, std::string& error) {
    for (const auto& [name, value] : choices) {
      if (name == text) {
        o.*field = value;
        return true;
      }
    }
    error = "expected ";
    for (size_t i = 0; i < choices.size(); ++i)
      error += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i].first;
    return false;
  };
}
/// Any text but an empty one.
OptionReader Text(std::optional<std::string> AppOptions::*field);
/// A folder (made later if missing); sets `given` too.
OptionReader Folder(std::filesystem::path AppOptions::*field, bool AppOptions::*given);
/// A file that can be written: an existing writable file, or a new name in a writable folder.
OptionReader OutputFile(std::optional<std::filesystem::path> AppOptions::*field);
/// An existing file that can be read (not a folder).
OptionReader InputFile(std::optional<std::filesystem::path> AppOptions::*field);
}  // namespace readers

/// Why `path` cannot be written as an output file, or nothing when it can.
std::optional<std::string> CheckOutputFile(const std::filesystem::path& path);

/// Parses the command line. Returns an exit code when the program should stop right away (after
/// --help or --version: 0; a bad option or value: 2, with a one-line error on `err`). Warnings that
/// do not stop the run (a screenshot time after the run's end) go to `err` too.
std::optional<int> ParseOptions(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                std::ostream& err);

/// The user's home folder: $HOME when it is an absolute path, else the user database's entry when
/// that is an existing folder; nothing when there is no usable home.
std::optional<std::filesystem::path> HomeFolder();
/// $XDG_DATA_HOME/rimrivals, else ~/.local/share/rimrivals; nothing without a home folder.
std::optional<std::filesystem::path> DefaultDataDir();
/// $XDG_STATE_HOME/rimrivals, else ~/.local/state/rimrivals, where the log file goes; nothing
/// without a home folder.
std::optional<std::filesystem::path> DefaultStateDir();

}  // namespace rr
