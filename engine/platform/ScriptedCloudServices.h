#pragma once
// A cloud-services double for tests: the check completes when the test says, with the status it sets.

#include <cstddef>
#include <map>

#include "engine/platform/CloudServices.h"

namespace engine {

class ScriptedCloudServices : public CloudServices {
 public:
  /// The status the next completion reports.
  int checkStatus = DEPENDENCIES_AVAILABLE;
  CloudApp defaultApp{"[TEST]"};

  void CheckAndFixDependenciesAsync(CheckCallback done) override;
  CloudApp GetDefaultApp() const override { return defaultApp; }
  std::uint64_t SubscribeDeepLinks(DeepLinkHandler handler) override;
  void UnsubscribeDeepLinks(std::uint64_t id) override;

  int GetCheckCount() const { return checkCount; }
  bool HasPendingCheck() const { return static_cast<bool>(pending); }
  /// Completes the last started check with `checkStatus` on the calling thread.
  void CompleteCheck();
  /// Completes it on a fresh worker thread and waits for that thread, as the phone service would.
  void CompleteCheckOnWorkerThread();

  std::size_t GetDeepLinkSubscriberCount() const { return handlers.size(); }
  /// Hands `url` to every deep-link subscriber now.
  void DeliverDeepLink(const std::string& url);

 private:
  CheckCallback pending;
  int checkCount = 0;
  std::map<std::uint64_t, DeepLinkHandler> handlers;
  std::uint64_t lastId = 0;
};

}  // namespace engine
