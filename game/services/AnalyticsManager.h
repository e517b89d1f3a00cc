#pragma once
// Sends each named game event to the engine's analytics, the analytics and the attribution services.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/AnalyticsMap.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AttributionService.h"

namespace game {

class AnalyticsManager : public engine::ComponentT<AnalyticsManager> {
 public:
  /// The live manager; null before the first one is created and after it is destroyed.
  static AnalyticsManager* instance;

  void Awake() override;
  void OnDestroy() override;

  /// Sends one event to the three services, in order: engine analytics, analytics, attribution.
  /// A service that is not registered is skipped; nothing is reported back.
  void LogCustomEvent(const std::string& eventName, const engine::AnalyticsMap& eventData);

  /// The analytics service's parameters: ints and longs as integers, floats and doubles as doubles,
  /// strings as strings, anything else left out; in the map's order.
  static std::vector<engine::AnalyticsParameter> ToAnalyticsParameters(const engine::AnalyticsMap& eventData);
  /// The attribution service's values: numbers as decimal text, strings as they are, anything else
  /// "no-value"; same keys, same order.
  static engine::AttributionValues ToAttributionValues(const engine::AnalyticsMap& eventData);
};

}  // namespace game
