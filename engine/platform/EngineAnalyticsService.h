#pragma once
// The engine's own analytics service: custom events with the game's parameter map as it is.

#include <string>

#include "engine/platform/AnalyticsMap.h"

namespace engine {

class EngineAnalyticsService {
 public:
  virtual ~EngineAnalyticsService() = default;
  /// Sends one custom event with its parameters unchanged.
  virtual void CustomEvent(const std::string& eventName, const AnalyticsMap& eventData) = 0;
};

}  // namespace engine
