#pragma once
// The match tools of the command line for one run: start a match (or a friendly match for two) at
// once, let a bot play the human's side (and a second bot the second player's), write a trace,
// record or replay the human's inputs. Owns the files; the MatchDriver component
// in the main scene does the per-frame work.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/AutoPlayer.h"
#include "app/InputRecord.h"
#include "app/MatchTrace.h"
#include "app/ScreenBot.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace rr {

struct MatchToolsOptions {
  /// Start a match right after start-up, skipping the screens.
  bool startMatch = false;
  /// A bot taps for the human's side.
  bool autoplay = false;
  /// Seeds the bot's own generator.
  uint32_t seed = 0;
  std::optional<std::filesystem::path> trace;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
  /// Stop the run after this many finished tournaments.
  std::optional<int> tournaments;
  /// A screen to open over the arena at start-up: a MenuType name and its arguments.
  std::optional<std::pair<std::string, std::string>> openScreen;
  /// A second bot taps for the second player of a friendly match, and the bots play one.
  bool autoplayBoth = false;
  /// Start a friendly match for two right after start-up.
  bool twoPlayers = false;
};

class MatchSession {
 public:
  explicit MatchSession(MatchToolsOptions options);
  ~MatchSession();
  MatchSession(const MatchSession&) = delete;
  MatchSession& operator=(const MatchSession&) = delete;

  /// Opens the trace and record files and reads the replay. False with `error` set when one fails.
  bool Open(std::string& error);
  /// True when any tool is asked for.
  bool IsActive() const;
  /// Registers `sceneName` again: `builder` makes the scene, then the driver is added to it.
  void Install(engine::Scene& scene, const std::string& sceneName,
               std::function<void(engine::Scene&)> builder);
  /// Before each frame, with the time the frame took by the run's clock: returns the time it takes
  /// in the game (the replay's recorded one while there is one). A run without a window also takes
  /// the replay's screen. The frame's time and any change of the screen go to the record.
  float BeginFrame(engine::Engine& engine, float measuredSeconds);
  /// Writes what is buffered. False with `error` set ("--trace: writing F failed: ...") when a file
  /// could not take it: the run cannot keep its promise of a complete file.
  bool Flush(std::string& error);

  const MatchToolsOptions& GetOptions() const { return options; }
  MatchTrace* GetTrace() { return trace.get(); }
  std::ostream* GetRecordStream() { return recordFile ? &*recordFile : nullptr; }
  const InputRecord* GetReplay() const { return replay ? &*replay : nullptr; }
  AutoPlayer* GetAutoPlayer() { return autoPlayer ? &*autoPlayer : nullptr; }
  /// The second player's bot of --autoplay both.
  AutoPlayer* GetSecondAutoPlayer() { return secondAutoPlayer ? &*secondAutoPlayer : nullptr; }
  /// True when the bots play a friendly match: with --autoplay both, or --autoplay with --two-players.
  bool PlaysFriendlyMatch() const { return options.autoplay && (options.autoplayBoth || options.twoPlayers); }
  /// The screens' bot of --autoplay when it plays whole tournaments (not with --start-match).
  ScreenBot* GetScreenBot() { return screenBot ? &*screenBot : nullptr; }
  /// Tournaments finished so far: each time the main menu opens after a trophy screen.
  int GetFinishedTournaments() const { return finishedTournaments; }
  void CountFinishedTournament() { ++finishedTournaments; }
  /// The bots' friendly match has ended and its end screen has led back to the main menu.
  void CountFinishedFriendlyMatch() { friendlyMatchDone = true; }
  /// True once the asked number of tournaments is finished, or the bots' friendly match: the program
  /// then stops.
  bool IsDone() const {
    return (options.tournaments && finishedTournaments >= *options.tournaments) || friendlyMatchDone;
  }

 private:
  MatchToolsOptions options;
  std::optional<std::ofstream> traceFile;
  std::unique_ptr<MatchTrace> trace;
  std::optional<std::ofstream> recordFile;
  std::optional<InputRecord> replay;
  std::optional<AutoPlayer> autoPlayer;
  std::optional<AutoPlayer> secondAutoPlayer;
  std::optional<ScreenBot> screenBot;
  int finishedTournaments = 0;
  bool friendlyMatchDone = false;
  // The last screen written to the record, and how far the replay's screens were taken.
  std::optional<InputRecord::Screen> recordedScreen;
  size_t replayScreenIndex = 0;
  bool toldReplayTimesEnd = false;
  bool toldScreenDiffers = false;
};

}  // namespace rr
