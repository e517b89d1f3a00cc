#pragma once
// Signs the player in to the game services at start-up and reports scores to a leaderboard.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class SocialManager : public engine::ComponentT<SocialManager> {
 public:
  /// The scores leaderboard's id (build configuration).
  static const char* const leaderboard_scores;

  /// Signs in as Authenticate does.
  void Start() override;

  /// Asks the game services to sign the local player in; the outcome goes to ProcessAuthentication.
  void Authenticate();
  /// Reports `_score` to the leaderboard `_leaderboard`; `callback` hears whether the service took it
  /// (false when there is no game-services client).
  void SetLeaderboardScore(int _score, const std::string& _leaderboard, std::function<void(bool)> callback);

 private:
  void ProcessAuthentication(bool success);
  void OnAuthenticate();
};

}  // namespace game
