/*
 * Completes dependency checks on worker threads and passes deep links to subscribers. Checks and
 * links have separate mutexes, and callbacks run with neither held. A link goes to the current
 * handlers or, when there are none, into a queue that the next subscriber empties.
 */
#include "engine/platform/DesktopCloudServices.h"

#include "engine/core/Log.h"

namespace engine {

DesktopCloudServices::~DesktopCloudServices() { WaitForChecks(); }

void DesktopCloudServices::CheckAndFixDependenciesAsync(CheckCallback done) {
  std::lock_guard lock(checksMutex);
  // The completion deliberately runs off the main thread: callers must hand it over safely.
  checks.emplace_back([done = std::move(done)] { done(DEPENDENCIES_AVAILABLE); });
}

void DesktopCloudServices::WaitForChecks() {
  std::vector<std::thread> running;
  {
    std::lock_guard lock(checksMutex);
    running.swap(checks);
  }
  // Joined outside the lock, since a completion that starts another check needs checksMutex.
  for (auto& t : running) t.join();
}

std::uint64_t DesktopCloudServices::SubscribeDeepLinks(DeepLinkHandler handler) {
  std::deque<std::string> held;
  std::uint64_t id = 0;
  {
    std::lock_guard lock(linksMutex);
    id = ++lastLinkId;
    linkHandlers.emplace(id, handler);
    // Registering and taking the queue under one lock means a link arriving meanwhile is either in
    // the queue taken here or sees the new handler.
    held.swap(pendingLinks);
  }
  // Outside the lock: a handler may subscribe or deliver in turn.
  for (const auto& url : held) handler(url);
  return id;
}

void DesktopCloudServices::UnsubscribeDeepLinks(std::uint64_t id) {
  std::lock_guard lock(linksMutex);
  linkHandlers.erase(id);
}

void DesktopCloudServices::DeliverDeepLink(const std::string& url) {
  std::vector<DeepLinkHandler> handlers;
  {
    std::lock_guard lock(linksMutex);
    if (linkHandlers.empty()) {
      if (pendingLinks.size() < MAX_PENDING_LINKS)
        pendingLinks.push_back(url);
      else
        Log::Warn("Deep link dropped: {} already wait for a listener", MAX_PENDING_LINKS);
      return;
    }
    // Copied so that a handler can subscribe or unsubscribe without disturbing the loop; id order
    // is subscription order.
    for (const auto& [id, h] : linkHandlers) handlers.push_back(h);
  }
  for (const auto& h : handlers) h(url);
}

}  // namespace engine
