#pragma once
// Checks at start-up that the cloud services are usable, announces that they are ready, and logs
// received deep links.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/CloudServices.h"

namespace game {

class CloudServicesManager : public engine::ComponentT<CloudServicesManager> {
 public:
  /// The cloud services' default application, once the check has succeeded.
  std::optional<engine::CloudApp> app;
  /// True once the check has succeeded. Read and written on the main thread only.
  bool isCloudServicesReady = false;

  CloudServicesManager();
  /// A copy starts its own check; nothing of the original's progress is shared.
  CloudServicesManager(const CloudServicesManager& other);
  ~CloudServicesManager() override;

  /// Raised once, on the main thread, when the services are ready.
  engine::Sink<> CloudServicesInit() { return cloudServicesInit; }

  /// Starts the dependency check.
  void Awake() override;
  /// Acts on a finished check: the service reports it on a worker thread, the game takes it here.
  void Update() override;
  void OnDestroy() override;

  /// Writes the link and its parts to the debug log; the game shows nothing for it.
  static void OnDynamicLink(const std::string& url);

 private:
  struct CheckResult;
  void OnCheckCompleted(int status);

  engine::Event<> cloudServicesInit;
  std::shared_ptr<CheckResult> checkResult;
  std::optional<std::uint64_t> deepLinkSubscription;
};

}  // namespace game
