/*
 * Lets a test decide when a dependency check finishes and when deep links arrive. One pending
 * callback is held, so starting a second check replaces the first.
 */
#include "engine/platform/ScriptedCloudServices.h"

#include <thread>
#include <vector>

namespace engine {

void ScriptedCloudServices::CheckAndFixDependenciesAsync(CheckCallback done) {
  ++checkCount;
  pending = std::move(done);
}

void ScriptedCloudServices::CompleteCheck() {
  // Emptied before the call, so a callback that starts another check leaves that one pending.
  CheckCallback done = std::move(pending);
  pending = nullptr;
  if (done) done(checkStatus);
}

void ScriptedCloudServices::CompleteCheckOnWorkerThread() {
  CheckCallback done = std::move(pending);
  pending = nullptr;
  if (!done) return;
  std::thread worker([done = std::move(done), status = checkStatus] { done(status); });
  worker.join();
}

std::uint64_t ScriptedCloudServices::SubscribeDeepLinks(DeepLinkHandler handler) {
  handlers.emplace(++lastId, std::move(handler));
  return lastId;
}

void ScriptedCloudServices::UnsubscribeDeepLinks(std::uint64_t id) { handlers.erase(id); }

void ScriptedCloudServices::DeliverDeepLink(const std::string& url) {
  // Handlers run from a copy, so they may subscribe or unsubscribe during delivery.
  std::vector<DeepLinkHandler> copy;
  for (const auto& [id, h] : handlers) copy.push_back(h);
  for (const auto& h : copy) h(url);
}

}  // namespace engine
