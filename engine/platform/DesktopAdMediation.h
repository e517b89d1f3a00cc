#pragma once
// Desktop stand-in for the ad-mediation service: a rewarded video is a short in-game film that runs in
// game time on the view the game registered (RewardedVideoView), with the reports a phone service
// gives. Whether a video is loaded, and whether showing it works, is set up front (the program's
// --ads option). Every report arrives on a later frame, as from a real service.

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/AdMediationService.h"

namespace engine {

class DesktopAdMediation : public AdMediationService, public EngineSystem {
 public:
  /// A video is loaded and plays; none is loaded; one is loaded but fails to show.
  enum class Availability { Available, None, Fail };
  /// Seconds a video runs before the reward is earned.
  static constexpr float VIDEO_SECONDS = 6.0f;
  /// Seconds the end card stays after the reward unless the player closes it first.
  static constexpr float END_CARD_SECONDS = 2.0f;

  explicit DesktopAdMediation(Availability availability = Availability::Available);

  void SetConsent(bool consent) override { this->consent = consent; }
  void Init(const std::string& appKey, const std::vector<std::string>& adUnits) override;
  void SetNetworkTracking(bool track) override { networkTracking = track; }
  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedVideo(const std::string& placement) override;
  void SetPaused(bool paused) override { this->paused = paused; }
  void SetListener(AdMediationListener listener) override { this->listener = std::move(listener); }

  /// Runs the video in game time and sends the reports that are due.
  void FrameUpdate(float deltaTime) override;
  /// The player closes the video: before its end that forfeits the reward.
  void Close();

  bool IsShowing() const { return state != State::Idle && state != State::FailPending; }
  bool IsInitialised() const { return initialised; }
  bool GetConsent() const { return consent; }
  bool IsTrackingNetwork() const { return networkTracking; }
  bool IsPaused() const { return paused; }
  /// The placement of the video showing or last shown.
  const std::string& GetPlacement() const { return placement; }

 private:
  enum class State { Idle, FailPending, Opening, Playing, EndCard };

  Availability availability;
  AdMediationListener listener;
  State state = State::Idle;
  std::string placement;
  std::string failure;
  float elapsed = 0;
  bool consent = false;
  bool initialised = false;
  bool networkTracking = false;
  bool paused = false;
};

}  // namespace engine
