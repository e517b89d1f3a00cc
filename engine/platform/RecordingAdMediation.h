#pragma once
// A test double for the ad-mediation service: records every call in order and sends the reports a
// test asks for, on the calling thread.

#include <string>
#include <vector>

#include "engine/platform/AdMediationService.h"

namespace engine {

class RecordingAdMediation : public AdMediationService {
 public:
  /// Calls in order: "SetConsent true", "Init REWARDED_VIDEO", "SetNetworkTracking true",
  /// "ShowRewardedVideo <placement>", "SetPaused true", ... (the app key is not recorded).
  std::vector<std::string> calls;
  /// What IsRewardedVideoAvailable answers.
  bool available = true;
  /// The key Init was given, so a test can check it without anything writing it elsewhere.
  std::string appKey;

  void SetConsent(bool consent) override;
  void Init(const std::string& key, const std::vector<std::string>& adUnits) override;
  void SetNetworkTracking(bool track) override;
  bool IsRewardedVideoAvailable() const override { return available; }
  void ShowRewardedVideo(const std::string& placement) override;
  void SetPaused(bool paused) override;
  void SetListener(AdMediationListener value) override { listener = std::move(value); }

  /// The reports of a phone service, sent now.
  void ReportOpened();
  void ReportShowFailed(const std::string& error);
  void ReportRewarded(const std::string& placement);
  void ReportClosed();
  bool HasListener() const { return static_cast<bool>(listener.closed); }
  /// How many calls start with `prefix`.
  int Count(const std::string& prefix) const;

 private:
  AdMediationListener listener;
};

}  // namespace engine
