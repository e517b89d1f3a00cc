#pragma once
// The ad-mediation service: rewarded videos by placement name. Its four reports (opened, show failed,
// reward earned, closed) reach one listener on the main thread.

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Where the service's reports go; an empty function ignores that report.
struct AdMediationListener {
  std::function<void()> opened;
  std::function<void(const std::string& error)> showFailed;
  std::function<void(const std::string& placement)> rewarded;
  std::function<void()> closed;
};

class AdMediationService {
 public:
  /// The ad unit of rewarded videos.
  static constexpr const char* REWARDED_VIDEO_UNIT = "REWARDED_VIDEO";

  virtual ~AdMediationService() = default;
  /// The player's consent to personalised ads; given before Init and whenever it changes.
  virtual void SetConsent(bool consent) = 0;
  /// Starts the service with the application key for the given ad units. The key is never logged.
  virtual void Init(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
  /// Follows the network state, so videos load again when the connection comes back.
  virtual void SetNetworkTracking(bool track) = 0;
  /// True when a rewarded video is loaded and can be shown now.
  virtual bool IsRewardedVideoAvailable() const = 0;
  /// Shows a rewarded video for `placement`; the outcome arrives through the listener.
  virtual void ShowRewardedVideo(const std::string& placement) = 0;
  /// The application went to the background (true) or came back (false).
  virtual void SetPaused(bool paused) = 0;
  /// Replaces the listener; an empty one stops the reports.
  virtual void SetListener(AdMediationListener listener) = 0;
};

}  // namespace engine
