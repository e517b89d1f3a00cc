/*
 * Turns the command line into an AppOptions. One static table describes the options: name, help
 * text, the flag to set and a reader that checks and stores a value. ParseOptions declares the
 * table's rows to CLI11, lets it split the arguments, then runs the readers itself, checks the
 * rules between options and fills in defaults that depend on other values. Readers report failure
 * by returning false with a text, to which ParseOptions adds the option's name. File readers look
 * at the disk but create nothing, and the folder lookups at the end use the environment first and
 * the user database second.
 */
#include "app/Options.h"

#include <pwd.h>
#include <spdlog/fmt/fmt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>

#include "engine/core/Engine.h"
#include "game/menus/MenuType.h"
#include "game/rewards/DiamondScreen.h"

namespace rr {

namespace fs = std::filesystem;

namespace {

// The longest run a time option may ask for (about 116 days).
constexpr double MAX_SECONDS = 1e7;

// False for an empty text. The plain range test does not depend on the locale and accepts no sign
// or space.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// `value` and `flag` together decide the kind of a row: no value name is a plain flag, a value
// name alone is an option that needs a value, and both make a flag with an optional value.
// ParseOptions tests these two pointers, so a new row must set them to match its kind.
struct OptionRow {
  const char* name;
  /// The value's name in --help; null for a flag.
  const char* value;
  const char* help;
  /// Reads each value of an option; unused for a flag.
  OptionReader read;
  /// The field a flag sets; unused for an option with a value. An option with both is a flag that
  /// may be given a value: the flag is set either way, and the value is read when there is one.
  bool AppOptions::*flag = nullptr;
  /// May be given more than once and as a comma list.
  bool repeatable = false;
};

OptionRow Flag(const char* name, bool AppOptions::*field, const char* help) {
  return {name, nullptr, help, nullptr, field};
}

// The value name makes the parser accept a value, and the field is set whether or not one comes.
// `read` runs only for a value that is not empty.
OptionRow FlagWithValue(const char* name, bool AppOptions::*field, const char* value, const char* help,
                        OptionReader read) {
  return {name, value, help, std::move(read), field};
}

OptionRow Valued(const char* name, const char* value, const char* help, OptionReader read) {
  return {name, value, help, std::move(read)};
}

// ParseOptions splits the text at commas before reading, so `read` gets one piece at a time and
// must add to its field, not replace it.
OptionRow Repeated(const char* name, const char* value, const char* help, OptionReader read) {
  return {name, value, help, std::move(read), nullptr, true};
}

// "WxH" with two to five digits a side, each side within what a window can be.
bool ReadSize(const std::string& text, AppOptions& o, std::string& error) {
  // Set ahead of the checks because all the failing paths share this text; the caller looks at it
  // only after a false result.
  error = "expected WxH such as 540x960, each side from 64 to 16384 pixels";
  // Splits at the first x. In "540x960x2" the second side is then "960x2", which fails the digit
  // test.
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto side = [](std::string_view digits, int& out) {
    // Five digits reach 99999 at most, which fits an int, so the result of from_chars needs no
    // check for overflow.
    if (digits.size() < 2 || digits.size() > 5 || !AllDigits(digits)) return false;
    std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return out >= 64 && out <= 16384;
  };
  const std::string_view all(text);
  // The width is stored before the height is checked, so a failure can leave `o` half changed.
  // ParseOptions gives up on the first failure, so those values go no further.
  return side(all.substr(0, x), o.width) && side(all.substr(x + 1), o.height);
}

// "KEY=VALUE[,KEY=VALUE...]": keys not empty and not repeated; a value may be empty or hold '='.
bool ReadPushData(const std::string& text, AppOptions& o, std::string& why) {
  // Collected apart and moved into `o` only at the end, so a bad pair leaves the options as they
  // were.
  engine::PushData data;
  std::string_view rest(text);
  for (;;) {
    const size_t comma = rest.find(',');
    // Without a comma the length is npos, and substr then takes all that is left.
    const std::string_view item = rest.substr(0, comma);
    const size_t equals = item.find('=');
    // Only the first '=' separates, so "a=1,b=x=y" gives a with "1" and b with "x=y". A trailing
    // comma leaves an empty last item, which is refused here for having no '='.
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
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  o.pushMessage = std::move(data);
  return true;
}

// Wraps ParseOpenScreen as a table reader. That function starts its errors with the option's name,
// which ParseOptions would put in front a second time.
bool ReadOpenScreen(const std::string& text, AppOptions& o, std::string& error) {
  OpenScreen screen;
  if (!ParseOpenScreen(text, screen, error)) {
    // The table names the option itself.
    if (error.starts_with("--open-screen: ")) error.erase(0, std::string_view("--open-screen: ").size());
    return false;
  }
  o.openScreen = std::move(screen);
  return true;
}

// Every option of the program, in the order --help lists them.
const std::vector<OptionRow>& OptionTable() {
  using namespace readers;
  // Built on the first call and kept for the whole run, so ParseOptions can hold pointers to its
  // rows.
  static const std::vector<OptionRow> table = {
      Flag("--headless", &AppOptions::headless, "Run without window, GL context or audio device"),
      Valued("--frames", "N", "Stop after N frames",
             WholeNumber(&AppOptions::frames, 1, std::numeric_limits<long long>::max())),
      Valued("--seconds", "S", "Stop after S seconds of game time",
             Seconds(&AppOptions::seconds, 0, false, MAX_SECONDS)),
      Valued("--seed", "N", "Seed of the random generator, 0 to 2^64-1 (default: from the clock)",
             Unsigned64(&AppOptions::seed, &AppOptions::seedGiven)),
      Valued("--data-dir", "DIR", "Folder of the save (default: $XDG_DATA_HOME/rimrivals)",
             Folder(&AppOptions::dataDir, &AppOptions::dataDirGiven)),
      Flag("--direct", &AppOptions::direct, "Open the main scene without the boot scene"),
      Flag("--print-store", &AppOptions::printStore,
           "Print every stored key as key=value, sorted, and exit; changes nothing on disk"),
      Flag("--print-notifications", &AppOptions::printNotifications,
           "Print the scheduled notifications (id, due local time, title, text) and exit"),
      Flag("--print-leaderboard", &AppOptions::printLeaderboard,
           "Print the kept leaderboard scores (leaderboard, rank, score, player) and exit"),
      Valued("--check-csv", "FILE", "Print how the CSV reader sees FILE, and exit",
             InputFile(&AppOptions::checkCsv)),
      Valued("--size", "WxH", "Window size in pixels (default 540x960)", ReadSize),
      Flag("--fullscreen", &AppOptions::fullscreen, "Start in fullscreen (F11 toggles)"),
      Valued("--screenshot", "FILE", "Write PNG screenshots of the frame to FILE",
             OutputFile(&AppOptions::screenshot)),
      Repeated("--at", "S", "Game times in seconds for --screenshot (repeatable, or a comma list)",
               SecondsList(&AppOptions::screenshotTimes, 0, MAX_SECONDS)),
      Valued("--deep-link", "URL", "Deliver a deep link URL to the game at start-up",
             Text(&AppOptions::deepLink)),
      Valued("--push-message", "KEY=VALUE[,...]",
             "Deliver a remote message with this data once the cloud services are ready", ReadPushData),
      Valued("--game-services", "on|off", "Game services sign-in: on (default) or off",
             Choice<bool>(&AppOptions::gameServices, {{"on", true}, {"off", false}})),
      Flag("--start-match", &AppOptions::startMatch,
           "Start a match right after start-up, skipping the screens"),
      FlagWithValue("--autoplay", &AppOptions::autoplay, "[both]",
                    "A bot plays whole tournaments through the screens and spends its diamonds on the "
                    "customization screen after each (with --start-match: that match only); both: two "
                    "bots play one friendly match for two, then the run ends",
                    Choice<bool>(&AppOptions::autoplayBoth, {{"both", true}})),
      Flag("--two-players", &AppOptions::twoPlayers,
           "Start a friendly match for two on this device right after start-up (it stores nothing; with "
           "--autoplay a bot plays the first player and the run ends after the match)"),
      Valued("--trace", "FILE",
             "Write every match, screen and customization event and 10 samples a second to FILE "
             "(JSON lines)",
             OutputFile(&AppOptions::trace)),
      Valued("--record", "FILE",
             "Write the human's taps, keys and typed text with their frame numbers, each frame's time "
             "and the screen's size to FILE",
             OutputFile(&AppOptions::record)),
      Valued("--replay", "FILE",
             "Feed the inputs and frame times recorded in FILE back in (headless: its screen sizes too)",
             InputFile(&AppOptions::replay)),
      Valued("--frame-stats", "FILE",
             "Write one line per frame to FILE: wall time, CPU time, draw calls, triangles, page faults",
             OutputFile(&AppOptions::frameStats)),
      Valued("--tournaments", "N", "Stop after N finished tournaments",
             WholeNumber(&AppOptions::tournaments, 1, 1000000)),
      Valued("--ads", "available|none|fail",
             "Rewarded videos: available (default), none (none loaded) or fail (showing fails)",
             Choice<AdsMode>(
                 &AppOptions::ads,
                 {{"available", AdsMode::Available}, {"none", AdsMode::None}, {"fail", AdsMode::Fail}})),
      Flag("--dev", &AppOptions::dev, "A development run: rewarded videos succeed at once"),
      Valued("--open-screen", "TYPE[:ARGS]",
             "Open one screen over the arena at start-up, e.g. DiamondScreen:0,4", ReadOpenScreen),
  };
  return table;
}

// Compares device and inode, so two names of one file match through a symbolic or hard link. False
// when either path cannot be looked up, which includes a file that does not exist yet.
bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Whether two paths name one file, whether or not it exists yet.
bool SamePlace(const fs::path& a, const fs::path& b) {
  if (SameFile(a, b)) return true;
  std::error_code ea, eb;
  // Resolves links in the part of the path that exists and tidies the rest. Thus "out.txt" and
  // "./out.txt" match before the file is there, and so do two routes to one folder through a link.
  const auto ca = fs::weakly_canonical(fs::absolute(a, ea), ea);
  const auto cb = fs::weakly_canonical(fs::absolute(b, eb), eb);
  // If either path could not be resolved, only the written forms are compared, after removing "."
  // and ".." steps.
  return ea || eb ? a.lexically_normal() == b.lexically_normal() : ca == cb;
}

// Rules between options, checked once every value is read: an error text, or nothing.
std::optional<std::string> CheckCombination(const AppOptions& o) {
  // InputFile has already found the replay file on disk, so a record path that does not exist yet
  // must be another file. That is why SameFile is enough here, where the statistics file below
  // needs SamePlace.
  if (o.record && o.replay && (SameFile(*o.record, *o.replay) || *o.record == *o.replay))
    return "--record and --replay must be different files";
  // The statistics file is emptied at start-up: it must not be a file the run reads or writes too.
  if (o.frameStats) {
    // Holds pointers to the optionals, so no path is copied; the loop skips the ones that were not
    // given.
    const std::pair<const char*, const std::optional<fs::path>*> others[] = {{"--trace", &o.trace},
                                                                             {"--record", &o.record},
                                                                             {"--replay", &o.replay},
                                                                             {"--screenshot", &o.screenshot}};
    for (const auto& [name, other] : others) {
      if (*other && SamePlace(*o.frameStats, **other))
        return std::string("--frame-stats and ") + name + " must name different files";
    }
  }
  if (!o.screenshotTimes.empty() && !o.screenshot) return "--at needs --screenshot FILE";
  if (o.screenshot && o.headless)
    return "--screenshot needs a window (use SDL_VIDEODRIVER=offscreen instead of --headless)";
  // Either option alone asks for a friendly match. When both are given, the messages below name
  // --two-players.
  const bool friendly = o.twoPlayers || o.autoplayBoth;
  if (friendly && o.startMatch)
    return std::string(o.twoPlayers ? "--two-players" : "--autoplay both") +
           " plays a friendly match; --start-match starts a tournament's";
  if (friendly && o.tournaments)
    return std::string(o.twoPlayers ? "--two-players" : "--autoplay both") +
           " plays a friendly match, which finishes no tournament (drop --tournaments)";
  return std::nullopt;
}

// A variable that is unset, empty or relative is passed over, as the XDG base directory rules ask.
// With XDG_DATA_HOME=/data the result is /data/rimrivals; without it and with a home of /home/u it
// is /home/u/.local/share/rimrivals. Nothing is returned when no home is known either.
std::optional<fs::path> XdgDir(const char* variable, const char* fallback) {
  if (const char* v = std::getenv(variable); v && *v && fs::path(v).is_absolute())
    return fs::path(v) / "rimrivals";
  const auto home = HomeFolder();
  if (!home) return std::nullopt;
  return *home / fallback / "rimrivals";
}

}  // namespace

namespace readers {

namespace {

// Accepts an optional minus and digits, then checks `low` and `high`, both included. With a range
// from 1 to 1000000, "0" and "-5" are well formed but out of range, and "5x" fails because
// from_chars stops before the end. `value` may have been changed even when the result is false, so
// callers store it only on success.
bool ReadWhole(const std::string& text, long long low, long long high, long long& value, std::string& error) {
  const char* end = text.data() + text.size();
  const bool digits = AllDigits(text) || (text[0] == '-' && AllDigits(std::string_view(text).substr(1)));
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (!digits || ec != std::errc() || ptr != end || value < low || value > high) {
    error = "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    return false;
  }
  return true;
}

}  // namespace

OptionReader WholeNumber(std::optional<long long> AppOptions::*field, long long low, long long high) {
  // Captures by copy, because the reader is kept in the static table long after this call has
  // returned.
  return [=](const std::string& text, AppOptions& o, std::string& error) {
    long long value = 0;
    if (!ReadWhole(text, low, high, value, error)) return false;
    o.*field = value;
    return true;
  };
}

OptionReader WholeNumber(std::optional<int> AppOptions::*field, int low, int high) {
  return [=](const std::string& text, AppOptions& o, std::string& error) {
    long long value = 0;
    if (!ReadWhole(text, low, high, value, error)) return false;
    // The cast loses nothing: ReadWhole has kept the value between two bounds that are ints
    // themselves.
    o.*field = static_cast<int>(value);
    return true;
  };
}

// Separate from WholeNumber because the upper half of this range does not fit a long long. `given`
// records that a value was stated, so that an explicit 0 can be told from no value at all.
OptionReader Unsigned64(uint64_t AppOptions::*field, bool AppOptions::*given) {
  return [=](const std::string& text, AppOptions& o, std::string& error) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (!AllDigits(text) || ec != std::errc() || ptr != end) {
      error = "expected a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max());
      return false;
    }
    o.*field = value;
    o.*given = true;
    return true;
  };
}

namespace {

// Reads one time in seconds; `lowIncluded` says whether `low` itself is allowed. An empty text has
// to be refused beforehand, as ParseOptions does: strtod makes 0 of it and stops at the
// terminator, which looks like a complete number.
bool ReadSeconds(const std::string& text, double low, bool lowIncluded, double high, double& value,
                 std::string& error) {
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
  // fail a good number.
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  const bool inRange = (lowIncluded ? value >= low : value > low) && value <= high;
  // strtod also takes hexadecimal, "inf" and "nan"; a time is written in plain decimals.
  const bool plain = text.find_first_not_of("0123456789.eE+-") == std::string::npos;
  // The test of `end` catches text that strtod read only in part, such as "1-2", which has only
  // allowed characters. ERANGE covers values too small for a double as well as too large.
  if (!plain || *end != '\0' || errno == ERANGE || !std::isfinite(value) || !inRange) {
    // For --seconds this reads "above 0 to 1e+07", since 0 is excluded there and {:g} shortens
    // large numbers.
    error = std::string("expected a number of seconds ") + (lowIncluded ? "from " : "above ") +
            fmt::format("{:g} to {:g}", low, high);
    return false;
  }
  return true;
}

}  // namespace

OptionReader Seconds(std::optional<double> AppOptions::*field, double low, bool lowIncluded, double high) {
  return [=](const std::string& text, AppOptions& o, std::string& error) {
    double value = 0;
    if (!ReadSeconds(text, low, lowIncluded, high, value, error)) return false;
    o.*field = value;
    return true;
  };
}

// Adds one time per call, in the order given and without sorting or removing duplicates. The lower
// bound is included, so --at 0 is valid.
OptionReader SecondsList(std::vector<double> AppOptions::*field, double low, double high) {
  return [=](const std::string& text, AppOptions& o, std::string& error) {
    double value = 0;
    if (!ReadSeconds(text, low, true, high, value, error)) return false;
    (o.*field).push_back(value);
    return true;
  };
}

// Takes the text as it is and cannot fail, so the error parameter has no name.
OptionReader Text(std::optional<std::string> AppOptions::*field) {
  return [=](const std::string& text, AppOptions& o, std::string&) {
    o.*field = text;
    return true;
  };
}

// A path that does not exist yet is accepted; only something other than a folder in its place is
// refused. `given` stops ParseOptions from putting the default folder over it.
OptionReader Folder(fs::path AppOptions::*field, bool AppOptions::*given) {
  return [=](const std::string& text, AppOptions& o, std::string& error) {
    std::error_code ec;
    if (fs::exists(text, ec) && !fs::is_directory(text, ec)) {
      error = "'" + text + "' is not a folder";
      return false;
    }
    o.*field = text;
    o.*given = true;
    return true;
  };
}

// Only checks and stores the path. The file is not created here, so a later failing option leaves
// no empty file behind.
OptionReader OutputFile(std::optional<fs::path> AppOptions::*field) {
  return [=](const std::string& text, AppOptions& o, std::string& error) {
    if (auto why = CheckOutputFile(text)) {
      error = *why;
      return false;
    }
    o.*field = text;
    return true;
  };
}

OptionReader InputFile(std::optional<fs::path> AppOptions::*field) {
  return [=](const std::string& text, AppOptions& o, std::string& error) {
    // With an error code the status call does not throw; a failed lookup is judged by the returned
    // status.
    std::error_code ec;
    const auto status = fs::status(text, ec);
    if (!fs::exists(status)) {
      error = "cannot read " + text + ": no such file";
    } else if (fs::is_directory(status)) {
      error = "cannot read " + text + ": it is a folder";
    } else if (::access(text.c_str(), R_OK) != 0) {
      error = "cannot read " + text + ": " + std::strerror(errno);
    } else {
      o.*field = text;
      return true;
    }
    return false;
  };
}

}  // namespace readers

std::optional<game::MenuType> ScreenType(const std::string& type) { return game::MenuTypeFromName(type); }

// Splits "TYPE[:ARGS]" at the first colon, so "DiamondScreen:0,4" gives the type "DiamondScreen"
// and the arguments "0,4". `screen` changes only on success. The errors start with "--open-screen:
// ", and ReadOpenScreen removes exactly that text, so the two must change together.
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
    // The two numbers are read only to check the arguments; the screen is handed on with its
    // arguments as text.
    int previous = 0, diamonds = 0;
    if (!game::DiamondScreen::ParseArguments(parsed.arguments, previous, diamonds)) {
      error = "--open-screen: DiamondScreen takes P,N (P 0 or 1, N 0 to " +
              std::to_string(game::DiamondScreen::MAX_DIAMONDS) + "), such as DiamondScreen:0,4";
      return false;
    }
  } else if (colon != std::string::npos) {
    // Decided by the colon and not by the arguments, so "TournamentScreen:" with nothing after it
    // is refused too.
    error = "--open-screen: " + parsed.type + " takes no arguments";
    return false;
  }
  screen = std::move(parsed);
  return true;
}

// Returns the reason why `path` cannot be written, or nothing when it looks writable. It judges by
// type and permissions at this moment, so opening the file later can still fail and needs its own
// check.
std::optional<std::string> CheckOutputFile(const fs::path& path) {
  const std::string name = path.string();
  // A path ending in a slash, such as "out/", has no file name, whether or not the folder exists.
  if (!path.has_filename()) return "'" + name + "' names a folder, not a file";
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (fs::is_directory(status)) return "cannot write " + name + ": it is a folder";
  // An existing file needs write permission on itself; the folder's permissions matter only when
  // the file has to be created.
  if (fs::exists(status)) {
    if (::access(path.c_str(), W_OK) != 0) return "cannot write " + name + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // A bare name such as "out.txt" has an empty parent path, which stands for the current folder.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec))
    return "cannot write " + name + ": there is no folder " + folder.string();
  // Creating a file takes both write and search permission on its folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "cannot write " + name + ": " + folder.string() + ": " + std::strerror(errno);
  return std::nullopt;
}

// Returns the exit code when the program should stop (0 after help or version, 2 after an error)
// and nothing when the run should go on. `o` comes in with its defaults and may be partly filled
// when an error is returned.
std::optional<int> ParseOptions(int argc, const char* const* argv, AppOptions& o, std::ostream& out,
                                std::ostream& err) {
  CLI::App app{"Rim Rivals: a one-versus-one ragdoll dunk game.", "rimrivals"};
  app.set_version_flag("--version", std::string("rimrivals ") + RR_VERSION);
  const auto& table = OptionTable();
  // Keeps an error on one line even if the parser's message or a value from the user holds line
  // breaks.
  auto fail = [&](const std::string& text) -> std::optional<int> {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    err << "rimrivals: " << line << "\n";
    return 2;
  };

  // A flag that is handed a value ("--headless=yes") is refused here: the parser would read it as
  // true or false.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // What follows "--" is not an option to the parser, so it is not checked as one here either.
    if (arg == "--") break;
    if (!arg.starts_with("--")) continue;
    const size_t equals = arg.find('=');
    for (const OptionRow& row : table) {
      // Compares the part before '='; without one, npos makes substr return the whole argument.
      if (arg.substr(0, equals) != row.name) continue;
      if (!row.value && equals != std::string_view::npos)
        return fail(std::string(row.name) + " takes no value (got '" + std::string(arg) + "')");
      // The parser hands a flag's absent value over as an empty one, so an empty one given is refused
      // here, where the two still differ.
      const bool emptyGiven = equals == std::string_view::npos ? i + 1 < argc && argv[i + 1][0] == '\0'
                                                               : equals + 1 == arg.size();
      // Refuses both `--autoplay=` and `--autoplay ""`, while a bare `--autoplay` passes.
      if (row.value && row.flag && emptyGiven)
        return fail(std::string(row.name) + ": needs a value, not an empty text");
    }
  }

  // Pairs each row with the parser's option so that the results can be read back after parsing.
  std::vector<std::pair<const OptionRow*, CLI::Option*>> added;
  for (const OptionRow& row : table) {
    CLI::Option* option = nullptr;
    if (!row.value) {
      option = app.add_flag(row.name, row.help);
    } else if (row.flag) {
      // Zero or one value: the option may stand alone or be followed by its value.
      option = app.add_option(row.name, row.help)->type_name(row.value)->expected(0, 1);
    } else {
      option = app.add_option(row.name, row.help)->type_name(row.value);
      if (row.repeatable) {
        // Repeats are all kept, but each --at takes just one value, so it does not swallow the
        // arguments after it.
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->allow_extra_args(false);
      } else {
        option->expected(1);
      }
    }
    added.emplace_back(&row, option);
  }

  try {
    // Help and version arrive as exceptions derived from ParseError, so their handlers have to
    // come before the general one, which would report them as errors.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    out << app.version() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    return fail(std::string(e.what()) + " (see --help)");
  }

  // Goes in table order, not in the order of the command line. With several bad values, the one
  // whose row comes first is reported.
  for (const auto& [row, option] : added) {
    // An option that was not given leaves its field at the default that AppOptions came with.
    if (option->count() == 0) continue;
    if (row->flag) o.*(row->flag) = true;
    if (!row->value) continue;
    std::vector<std::string> values;
    for (const std::string& given : option->results()) {
      // A comma list is split here, so that an empty piece ("1,,2") is refused like an empty value.
      if (!row->repeatable) {
        values.push_back(given);
        continue;
      }
      // `comma` starts at 0 only to enter the loop, which ends after the piece that no comma
      // follows. "1,,2" gives "1", "" and "2", and the empty middle piece is refused below.
      for (size_t start = 0, comma = 0; comma != std::string::npos; start = comma + 1) {
        comma = given.find(',', start);
        values.push_back(given.substr(start, comma == std::string::npos ? comma : comma - start));
      }
    }
    for (const std::string& value : values) {
      std::string error;
      // A flag given without its value shows up as an empty text. Its field is already set above,
      // so there is nothing to read; this has to come before the refusal of empty values.
      if (value.empty() && row->flag) continue;
      if (value.empty()) return fail(std::string(row->name) + ": needs a value, not an empty text");
      if (!row->read(value, o, error)) {
        // Adds the value only if the reader's text does not quote it already, as "cannot read
        // FILE" does.
        if (error.find(value) == std::string::npos) error += ", got '" + value + "'";
        return fail(std::string(row->name) + ": " + error);
      }
    }
  }
  // Needs all values in place, since a rule may concern two options from any two rows of the
  // table.
  if (auto error = CheckCombination(o)) return fail(*error);

  // The default is looked up only when no folder was given. If no home can be found either, the
  // path stays empty.
  if (!o.dataDirGiven) o.dataDir = DefaultDataDir().value_or(fs::path());
  // A screenshot file without times means one picture at 1 second of game time.
  if (o.screenshot && o.screenshotTimes.empty()) o.screenshotTimes.push_back(1.0);
  // A screenshot after the end is never taken; the run still goes on.
  std::optional<double> end = o.seconds;
  // Converts the frame limit to seconds at the fixed headless frame time. When --seconds is given
  // too, the earlier end counts.
  if (o.frames) {
    const double byFrames = static_cast<double>(*o.frames) * engine::Engine::HEADLESS_FRAME_TIME;
    end = end ? std::min(*end, byFrames) : byFrames;
  }
  for (double t : o.screenshotTimes) {
    // The small margin keeps a time equal to the end from being reported because of rounding. With
    // --seconds 2, --at 2 passes silently and --at 3 gets the warning.
    if (end && t > *end + 1e-9)
      err << "rimrivals: warning: --at " << fmt::format("{:g}", t) << " comes after the end of the run ("
          << fmt::format("{:g}", *end) << " s); no screenshot is taken then\n";
  }
  return std::nullopt;
}

// Takes HOME only when it is an absolute path, and does not check that the folder exists. The user
// database is the second choice, and its folder must exist.
std::optional<fs::path> HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home && fs::path(home).is_absolute())
    return fs::path(home);
  // Without HOME, the user database says where home is.
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r puts the strings of the entry in this buffer, and pw_dir points into it, so the
  // buffer must live until the path is copied below.
  std::vector<char> buffer(16384);
  // A user without an entry is not an error for getpwuid_r: it returns 0 and leaves `found` null,
  // so both are tested.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return std::nullopt;
  const fs::path dir = found->pw_dir;
  std::error_code ec;
  // Accounts without a home name a folder that is not there ("/nonexistent").
  if (!dir.is_absolute() || !fs::is_directory(dir, ec)) return std::nullopt;
  return dir;
}

std::optional<fs::path> DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }

std::optional<fs::path> DefaultStateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }

}  // namespace rr
