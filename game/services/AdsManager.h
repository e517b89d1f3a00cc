#pragma once
// Rewarded videos for the screens: asks the ad-mediation service for a video, and tells the screen
// that asked whether the reward was earned, one second after the video closed. Carries the player's
// consent to personalised ads ("AdsConsent") to the service. Lives on the services object.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/AdPlacement.h"

namespace engine {
class AdMediationService;
}

namespace game {

class AdsManager : public engine::ComponentT<AdsManager> {
 public:
  /// The live manager; set at its first frame, cleared when it is destroyed.
  static AdsManager* instance;
  /// Seconds between the video's close and the result: a reward reported meanwhile still counts.
  static constexpr float RESULT_DELAY = 1.0f;

  /// The ad service's application key (a build setting; never logged).
  static std::string GetAppKey();

  /// The result of a DiamondScreenRewardedAd video: true when the reward was earned.
  engine::Sink<bool> DiamondsScreenAdFinished() { return diamondsScreenAdFinished; }
  /// The result of an OpenTrophyRewardedAd video.
  engine::Sink<bool> TrophyScreenAdFinished() { return trophyScreenAdFinished; }
  /// The result of a CustomizationScreenRewardedAd video.
  engine::Sink<bool> CustomizationScreenAdFinished() { return customizationScreenAdFinished; }

  void Awake() override;
  /// Reads the consent, hands it to the ad service, starts the service and joins its reports.
  void Start() override;
  void OnDestroy() override;
  /// Passes the pause state on to the ad service.
  void OnApplicationPause(bool paused) override;

  /// Whether a video of that ad unit can be shown now: always in a development run; for the rewarded
  /// unit the service's answer; true for a unit this manager does not know.
  bool IsAdLoaded(const std::string& adType) const;
  /// Asks for a video of the rewarded unit at `placement`. With none loaded, opens the no-video popup
  /// and reports nothing; otherwise the sounds stop until the result is delivered.
  void ShowAd(const std::string& adType, AdPlacement placement);
  /// Stores the consent (1 or 0) and hands it to the ad service.
  void SetConsent(bool value);
  bool GetConsent() const { return adsConsent; }
  AdPlacement GetLastAdPlacement() const { return lastAdPlacement; }
  bool GetRewardedVideoSuccess() const { return rewardedVideoSuccess; }

 private:
  engine::AdMediationService* Service() const;
  void OnRewardedVideoShown();
  void OnRewardedVideoFailed(const std::string& error);
  void OnRewardedVideoRewarded();
  void OnRewardedVideoClosed();
  engine::Coroutine Wait();
  /// Sounds back, then the result to the event of the last placement.
  void OnRewardedVideoFinishedAndClosed(bool success);

  AdPlacement lastAdPlacement = AdPlacement::None;
  bool rewardedVideoSuccess = false;
  bool adsConsent = false;
  // A video was shown and its result has not gone out yet: a failure or a close delivers it once.
  bool resultPending = false;
  engine::Event<bool> diamondsScreenAdFinished;
  engine::Event<bool> trophyScreenAdFinished;
  engine::Event<bool> customizationScreenAdFinished;
};

}  // namespace game
