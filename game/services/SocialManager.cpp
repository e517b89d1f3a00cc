/*
 * Asks the game-services client to sign the player in at start-up and hands scores to it. Each
 * sign-in outcome, including an absent client, ends in ProcessAuthentication, which logs it. No
 * signed-in state is kept, so SetLeaderboardScore makes no check of its own.
 */
#include "game/services/SocialManager.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/GameServicesClient.h"

namespace game {

const char* const SocialManager::leaderboard_scores = RR_LEADERBOARD_ID;

void SocialManager::Start() { Authenticate(); }

void SocialManager::Authenticate() {
  auto* client = engine::Engine::Get().GetService<engine::GameServicesClient>();
  if (!client) {
    ProcessAuthentication(false);
    return;
  }
  // The answer may come after this component is gone; then nobody is left to hear it.
  client->Authenticate([self = engine::Ref<SocialManager>(this)](bool success) {
    // Get is tested when the answer arrives, not when the request is made.
    if (SocialManager* manager = self.Get()) manager->ProcessAuthentication(success);
  });
}

void SocialManager::ProcessAuthentication(bool success) {
  if (!success) {
    engine::Log::Info("Failed to authenticate");
    return;
  }
  engine::Log::Info("Social Authenticated");
  OnAuthenticate();
}

void SocialManager::OnAuthenticate() { engine::Log::Debug("DEBUG:: OnAuthenticate()"); }

void SocialManager::SetLeaderboardScore(int _score, const std::string& _leaderboard,
                                        std::function<void(bool)> callback) {
  auto* client = engine::Engine::Get().GetService<engine::GameServicesClient>();
  if (!client) {
    // With no client the callback hears false before this method returns. It may be empty, and
    // calling an empty std::function would throw.
    if (callback) callback(false);
    return;
  }
  client->ReportScore(static_cast<std::int64_t>(_score), _leaderboard, std::move(callback));
}

}  // namespace game
