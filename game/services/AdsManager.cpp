/*
 * Carries one video request at a time from a screen to the ad service and its result back. ShowAd
 * records the placement and sets resultPending; the listener joined in Start then reports a
 * failure, a reward or a close. A failure delivers at once, a close after RESULT_DELAY, and
 * whichever comes first clears resultPending. lastAdPlacement decides which event carries the
 * result. A development run skips the service and delivers success from within ShowAd.
 */
#include "game/services/AdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/AdMediationService.h"
#include "engine/platform/LogSafe.h"
#include "game/audio/AudioManager.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/StoreKeys.h"
#include "game/services/AnalyticsManager.h"

namespace game {

AdsManager* AdsManager::instance = nullptr;

namespace {

bool IsRewardedUnit(const std::string& adType) {
  return adType == engine::AdMediationService::REWARDED_VIDEO_UNIT;
}

bool DevelopmentRun() { return engine::Engine::Get().IsDevelopmentRun(); }

// The analytics event of each placement a screen asks for; empty for the others.
const char* PlacementEvent(AdPlacement placement) {
  // The empty string, not null, means no event: ShowAd tests the first character.
  switch (placement) {
    case AdPlacement::DiamondScreenRewardedAd: return "RewardedAd_DiamondDoubler";
    case AdPlacement::OpenTrophyRewardedAd: return "RewardedAd_OpenTrophy";
    case AdPlacement::CustomizationScreenRewardedAd: return "RewardedAd_CustomizationScreen";
    default: return "";
  }
}

}  // namespace

std::string AdsManager::GetAppKey() { return RR_AD_APP_KEY; }

engine::AdMediationService* AdsManager::Service() const {
  return engine::Engine::Get().GetService<engine::AdMediationService>();
}

void AdsManager::Awake() {
  // The screens join the events when the menu stack starts, which may come before this Start.
  if (!instance) instance = this;
}

void AdsManager::Start() {
  instance = this;
  // Any stored value but 1 reads as no consent. With no key yet, refusal is stored, so the next
  // start finds one.
  if (GameStateManager::HasKey(StoreKeys::ADS_CONSENT))
    adsConsent = GameStateManager::GetInt(StoreKeys::ADS_CONSENT) == 1;
  else
    SetConsent(false);
  lastAdPlacement = AdPlacement::None;
  engine::AdMediationService* service = Service();
  if (!service) {
    if (!DevelopmentRun()) engine::Log::Warn("AdsManager: no ad service; rewarded videos are unavailable");
    return;
  }
  // Consent goes in before Init, so the service has it when it starts up.
  service->SetConsent(adsConsent);
  service->Init(GetAppKey(), {engine::AdMediationService::REWARDED_VIDEO_UNIT});
  service->SetNetworkTracking(true);
  // The callbacks hold a bare pointer to this manager, which is why OnDestroy replaces them with
  // an empty listener.
  service->SetListener(
      {[this] { OnRewardedVideoShown(); }, [this](const std::string& error) { OnRewardedVideoFailed(error); },
       [this](const std::string&) { OnRewardedVideoRewarded(); }, [this] { OnRewardedVideoClosed(); }});
}

void AdsManager::OnDestroy() {
  // A manager that is not the live one must leave the pointer and the listener alone.
  if (instance != this) return;
  instance = nullptr;
  // The service outlives the scene: its reports must not reach a manager that is gone.
  if (engine::AdMediationService* service = Service()) service->SetListener({});
}

void AdsManager::OnApplicationPause(bool paused) {
  if (engine::AdMediationService* service = Service()) service->SetPaused(paused);
}

bool AdsManager::IsAdLoaded(const std::string& adType) const {
  if (DevelopmentRun()) return true;
  // True here does not mean a video will play: ShowAd turns such a unit away with a warning.
  if (!IsRewardedUnit(adType)) return true;
  const engine::AdMediationService* service = Service();
  return service && service->IsRewardedVideoAvailable();
}

void AdsManager::ShowAd(const std::string& adType, AdPlacement placement) {
  if (!IsRewardedUnit(adType)) {
    engine::Log::Warn("AdsManager: no videos of the ad unit {}", engine::LogSafe(adType));
    return;
  }
  // The result goes out before ShowAd returns, so a caller must have its own state ready before
  // the call.
  if (DevelopmentRun()) {
    lastAdPlacement = placement;
    OnRewardedVideoFinishedAndClosed(true);
    return;
  }
  if (!IsAdLoaded(adType)) {
    if (MenuController::instance) MenuController::instance->ShowMenu(MenuType::NoAdsAvailablePopup, "");
    return;
  }
  if (AudioManager::instance) AudioManager::instance->StopAllSounds();
  // Everything is set before the service is called, so a report arriving early finds it ready. The
  // success flag is reset so that the last video's reward cannot count for this one.
  rewardedVideoSuccess = false;
  lastAdPlacement = placement;
  resultPending = true;
  // Needs no null check: past the test above, IsAdLoaded has already found a service.
  Service()->ShowRewardedVideo(std::string(AdPlacementName(placement)));
  if (const char* event = PlacementEvent(placement); *event && AnalyticsManager::instance)
    AnalyticsManager::instance->LogCustomEvent(event, {});
}

// The choice is stored and kept even when there is no service; Start hands it over on a later run.
void AdsManager::SetConsent(bool value) {
  GameStateManager::SetInt(StoreKeys::ADS_CONSENT, value ? 1 : 0);
  adsConsent = value;
  if (DevelopmentRun()) return;
  if (engine::AdMediationService* service = Service()) service->SetConsent(value);
}

void AdsManager::OnRewardedVideoShown() { engine::Log::Info("OnRewardedVideoShown"); }

void AdsManager::OnRewardedVideoFailed(const std::string& error) {
  engine::Log::Info("OnRewardedVideoFailedToLoad");
  engine::Log::Info("Rewarded video error: {}", engine::LogSafe(error));
  // Nothing else would bring the sounds back or let the asking screen go on.
  if (resultPending) OnRewardedVideoFinishedAndClosed(false);
}

// Only notes the reward; the screen hears of it after the close.
void AdsManager::OnRewardedVideoRewarded() {
  engine::Log::Info("OnRewardedVideoFinished");
  rewardedVideoSuccess = true;
}

void AdsManager::OnRewardedVideoClosed() {
  engine::Log::Info("OnRewardedVideoClosed");
  if (resultPending) StartCoroutine("Wait", Wait());
}

// With a close at 0 s and the reward reported at 0.4 s, the result at 1 s is still true.
engine::Coroutine AdsManager::Wait() {
  co_await engine::WaitForSeconds{RESULT_DELAY};
  // Checked again because a failure reported during the wait may have delivered the result
  // already.
  if (resultPending) OnRewardedVideoFinishedAndClosed(rewardedVideoSuccess);
}

void AdsManager::OnRewardedVideoFinishedAndClosed(bool success) {
  // Cleared before the event goes out, so a screen that asks for another video from its handler
  // does not have the new request wiped.
  resultPending = false;
  if (AudioManager::instance) AudioManager::instance->ResumeAllSounds();
  // Placements without an event end here: the sounds come back but no screen is told.
  switch (lastAdPlacement) {
    case AdPlacement::CustomizationScreenRewardedAd: customizationScreenAdFinished.Invoke(success); break;
    case AdPlacement::OpenTrophyRewardedAd: trophyScreenAdFinished.Invoke(success); break;
    case AdPlacement::DiamondScreenRewardedAd: diamondsScreenAdFinished.Invoke(success); break;
    default: break;
  }
}

}  // namespace game
