#pragma once
// Desktop stand-in for the cloud services: the dependency check succeeds on a worker thread, and deep
// links come from the command line through DeliverDeepLink.

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/CloudServices.h"

namespace engine {

class DesktopCloudServices : public CloudServices {
 public:
  static constexpr const char* DEFAULT_APP_NAME = "[DEFAULT]";
  /// Links that arrive before anyone listens are held, up to this many, for the first subscriber.
  static constexpr std::size_t MAX_PENDING_LINKS = 16;

  DesktopCloudServices() = default;
  /// Waits for running checks, so no completion outlives the service.
  ~DesktopCloudServices() override;
  DesktopCloudServices(const DesktopCloudServices&) = delete;
  DesktopCloudServices& operator=(const DesktopCloudServices&) = delete;

  /// Completes with DEPENDENCIES_AVAILABLE on a worker thread, as the phone service does.
  void CheckAndFixDependenciesAsync(CheckCallback done) override;
  CloudApp GetDefaultApp() const override { return {DEFAULT_APP_NAME}; }
  std::uint64_t SubscribeDeepLinks(DeepLinkHandler handler) override;
  void UnsubscribeDeepLinks(std::uint64_t id) override;

  /// A received deep link: handed to every subscriber on the calling thread, or held until the first
  /// one subscribes (the app passes `--deep-link URL` here at start-up, before the check is done).
  void DeliverDeepLink(const std::string& url);
  /// Blocks until every check started so far has completed.
  void WaitForChecks();

 private:
  std::mutex checksMutex;
  std::vector<std::thread> checks;
  std::mutex linksMutex;
  std::map<std::uint64_t, DeepLinkHandler> linkHandlers;
  std::deque<std::string> pendingLinks;
  std::uint64_t lastLinkId = 0;
};

}  // namespace engine
