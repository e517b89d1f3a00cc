#pragma once
// The cloud services (analytics, push messaging, deep links): an asynchronous dependency check,
// the default application and received deep links.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

/// The cloud services' default application.
struct CloudApp {
  std::string name;
  bool operator==(const CloudApp&) const = default;
};

class CloudServices {
 public:
  /// Status of a dependency check that found everything available.
  static constexpr int DEPENDENCIES_AVAILABLE = 0;
  using CheckCallback = std::function<void(int status)>;
  using DeepLinkHandler = std::function<void(const std::string& url)>;

  virtual ~CloudServices() = default;
  /// Checks and fixes the dependencies; `done` runs once with the status, possibly on another thread.
  virtual void CheckAndFixDependenciesAsync(CheckCallback done) = 0;
  virtual CloudApp GetDefaultApp() const = 0;
  /// Calls `handler` with each received deep link; returns an id for UnsubscribeDeepLinks.
  virtual std::uint64_t SubscribeDeepLinks(DeepLinkHandler handler) = 0;
  virtual void UnsubscribeDeepLinks(std::uint64_t id) = 0;
};

}  // namespace engine
