#include "game/services/CloudServicesManager.h"

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/LogSafe.h"
#include "engine/platform/Uri.h"

namespace game {

// The check completes on the service's worker thread. Acting on it there would race with the main
// thread (the ready flag, the event's subscriber list, the push-messaging subscriptions its handlers
// make), so the worker only drops the status here and the next Update acts on it.
struct CloudServicesManager::CheckResult {
  std::mutex mutex;
  std::optional<int> status;
};

CloudServicesManager::CloudServicesManager() : checkResult(std::make_shared<CheckResult>()) {}

CloudServicesManager::CloudServicesManager(const CloudServicesManager& other)
    : ComponentT(other), checkResult(std::make_shared<CheckResult>()) {}

CloudServicesManager::~CloudServicesManager() = default;

void CloudServicesManager::Awake() {
  auto* cloud = engine::Engine::Get().GetService<engine::CloudServices>();
  if (!cloud) return;
  // The result box is shared, so a completion that arrives after this component is gone is harmless.
  cloud->CheckAndFixDependenciesAsync([result = checkResult](int status) {
    std::lock_guard lock(result->mutex);
    result->status = status;
  });
}

void CloudServicesManager::Update() {
  std::optional<int> status;
  {
    std::lock_guard lock(checkResult->mutex);
    status.swap(checkResult->status);
  }
  if (status) OnCheckCompleted(*status);
}

void CloudServicesManager::OnCheckCompleted(int status) {
  auto* cloud = engine::Engine::Get().GetService<engine::CloudServices>();
  if (status != engine::CloudServices::DEPENDENCIES_AVAILABLE || !cloud) {
    engine::Log::Error("Could not resolve all cloud services dependencies: {}", status);
    isCloudServicesReady = false;
    return;
  }
  app = cloud->GetDefaultApp();
  isCloudServicesReady = true;
  cloudServicesInit.Invoke();
  deepLinkSubscription = cloud->SubscribeDeepLinks(&CloudServicesManager::OnDynamicLink);
}

void CloudServicesManager::OnDestroy() {
  if (!deepLinkSubscription || !engine::Engine::Exists()) return;
  if (auto* cloud = engine::Engine::Get().GetService<engine::CloudServices>())
    cloud->UnsubscribeDeepLinks(*deepLinkSubscription);
  deepLinkSubscription.reset();
}

void CloudServicesManager::OnDynamicLink(const std::string& url) {
  // The link comes from outside the game: every part is escaped and capped before it is logged.
  const auto uri = engine::Uri::Parse(url);
  auto part = [&](auto getter) { return uri ? engine::LogSafe(getter(*uri)) : std::string(); };
  engine::Log::Debug("Received dynamic link");
  engine::Log::Debug(" Original String : {}", engine::LogSafe(url));
  engine::Log::Debug(" Absolute Path : {}", part([](const engine::Uri& u) { return u.GetAbsolutePath(); }));
  engine::Log::Debug(" Absolute URI : {}", part([](const engine::Uri& u) { return u.GetAbsoluteUri(); }));
  engine::Log::Debug(" Fragment : {}", part([](const engine::Uri& u) { return u.GetFragment(); }));
  engine::Log::Debug(" Query: {}", part([](const engine::Uri& u) { return u.GetQuery(); }));
  engine::Log::Debug(" Scheme: {}", part([](const engine::Uri& u) { return u.GetScheme(); }));
  engine::Log::Debug("----------------------- ON DYNAMIC LINK");
  if (!url.empty())
    engine::Log::Debug("---------------------- DEEP LINK RECIEVED : {}", engine::LogSafe(url));
}

}  // namespace game
