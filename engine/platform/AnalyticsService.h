#pragma once
// The analytics service: events with a list of named, typed parameters.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A parameter as the analytics service takes it: a 64-bit integer, a double or a string.
struct AnalyticsParameter {
  std::string name;
  using ValueType = std::variant<std::int64_t, double, std::string>;
  ValueType value;
  bool operator==(const AnalyticsParameter&) const = default;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  /// Logs one event with its parameters in the given order.
  virtual void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace engine
