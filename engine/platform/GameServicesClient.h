#pragma once
// The game-services client: signs the local player in and takes leaderboard scores. The program
// registers one client with the engine; that registration makes it the active one.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class GameServicesClient {
 public:
  /// Runs once with the outcome, on the main thread.
  using ResultHandler = std::function<void(bool success)>;

  virtual ~GameServicesClient() = default;
  /// Signs the device's local player in.
  virtual void Authenticate(ResultHandler done) = 0;
  /// Reports `score` to the leaderboard `leaderboardId`; fails when no player is signed in.
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, ResultHandler done) = 0;
};

}  // namespace engine
