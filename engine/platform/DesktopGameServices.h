#pragma once
// Desktop stand-in for the game-services client. Sign-in succeeds as the local player (the account
// the game runs under) unless the services are switched off (`--game-services off`); scores are kept
// in <folder>/leaderboard.tsv (leaderboard id, score, player), the best MAX_SCORES_PER_BOARD of each
// leaderboard, and `rimrivals --print-leaderboard` lists them. Used from the main thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/GameServicesClient.h"
#include "engine/platform/RecordFile.h"

namespace engine {

struct GameServicesDef {
  /// The folder that holds the leaderboard file.
  std::filesystem::path folder;
  /// False: every sign-in is refused, as when the player has no game-services account.
  bool available = true;
  /// The signed-in player's name; empty: the name of the account the game runs under.
  std::string playerName;
};

struct LeaderboardScore {
  std::string leaderboardId;
  std::int64_t score = 0;
  std::string player;
  bool operator==(const LeaderboardScore&) const = default;
};

class DesktopGameServices : public GameServicesClient {
 public:
  static constexpr const char* FILE_NAME = "leaderboard.tsv";
  static constexpr std::size_t MAX_SCORES_PER_BOARD = 100;

  struct Listing {
    /// False when the file exists but cannot be read; `why` says why.
    bool readable = true;
    std::string why;
    /// By leaderboard id, then best score first; equal scores in the order they were reported.
    std::vector<LeaderboardScore> scores;
    std::vector<std::string> problems;
  };

  explicit DesktopGameServices(GameServicesDef def);

  /// Succeeds at once unless the services are off; the outcome is not logged here.
  void Authenticate(ResultHandler done) override;
  /// Keeps the score and writes the file; false when no player is signed in, the id is empty, or the
  /// file cannot be read or written (a file that cannot be read is never overwritten).
  void ReportScore(std::int64_t score, const std::string& leaderboardId, ResultHandler done) override;

  static Listing List(const std::filesystem::path& folder);
  /// The listing one score a line: leaderboard id, rank on that leaderboard, score and player,
  /// tab-separated, with control characters escaped so text from the file cannot break a line.
  static std::vector<std::string> FormatLines(const Listing& listing);

 private:
  GameServicesDef def;
  bool signedIn = false;
};

}  // namespace engine
