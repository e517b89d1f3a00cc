#pragma once
// A test double for the three measurement services that records every call, in one list, in order.

#include <string>
#include <vector>

#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AttributionService.h"
#include "engine/platform/EngineAnalyticsService.h"

namespace engine {

class Engine;

class RecordingMeasurementServices : public EngineAnalyticsService,
                                     public AnalyticsService,
                                     public AttributionService {
 public:
  struct Call {
    std::string operation;  ///< "engine.CustomEvent", "analytics.LogEvent", "attribution.SetDevKey", ...
    std::string name{};     ///< The event name, or the string argument of the call.
    std::string second{};   ///< Init's receiver name.
    AnalyticsMap engineData{};
    std::vector<AnalyticsParameter> parameters{};
    AttributionValues values{};
  };

  std::vector<Call> calls;

  /// Registers this double as all three services of `engine`, or removes it.
  void Register(Engine& engine);
  void Unregister(Engine& engine);
  /// The operations in call order.
  std::vector<std::string> Operations() const;

  void CustomEvent(const std::string& eventName, const AnalyticsMap& eventData) override;
  void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) override;
  void SetDevKey(const std::string& devKey) override;
  void SetAppId(const std::string& appId) override;
  void Init(const std::string& devKey, const std::string& receiverName) override;
  void ReportLaunch() override;
  void TrackRichEvent(const std::string& eventName, const AttributionValues& values) override;
};

}  // namespace engine
