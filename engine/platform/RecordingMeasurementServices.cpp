/*
 * Stands in for three services with one object, so calls made through different interfaces land in
 * a single list and their relative order can be checked. Each override appends one Call whose
 * operation text starts with the service's prefix; Operations reduces the list to those texts.
 * Calls are kept across Register and Unregister.
 */
#include "engine/platform/RecordingMeasurementServices.h"

#include "engine/core/Engine.h"

namespace engine {

void RecordingMeasurementServices::Register(Engine& engine) {
  // The type argument is given explicitly because `this` fits all three interfaces; each call
  // registers it under one of them.
  engine.SetService<EngineAnalyticsService>(this);
  engine.SetService<AnalyticsService>(this);
  engine.SetService<AttributionService>(this);
}

// Clears the three slots without checking who fills them. No destructor does this, so it has to be
// called explicitly.
void RecordingMeasurementServices::Unregister(Engine& engine) {
  engine.SetService<EngineAnalyticsService>(nullptr);
  engine.SetService<AnalyticsService>(nullptr);
  engine.SetService<AttributionService>(nullptr);
}

std::vector<std::string> RecordingMeasurementServices::Operations() const {
  std::vector<std::string> out;
  for (const auto& c : calls) out.push_back(c.operation);
  return out;
}

void RecordingMeasurementServices::CustomEvent(const std::string& eventName, const AnalyticsMap& eventData) {
  // Fields not named here keep their empty defaults, so a test can compare a whole Call without
  // leftovers from other operations.
  calls.push_back({.operation = "engine.CustomEvent", .name = eventName, .engineData = eventData});
}

void RecordingMeasurementServices::LogEvent(const std::string& eventName,
                                            const std::vector<AnalyticsParameter>& parameters) {
  calls.push_back({.operation = "analytics.LogEvent", .name = eventName, .parameters = parameters});
}

// A double keeps the key in memory so that tests can check which one was configured.
void RecordingMeasurementServices::SetDevKey(const std::string& devKey) {
  calls.push_back({.operation = "attribution.SetDevKey", .name = devKey});
}

void RecordingMeasurementServices::SetAppId(const std::string& appId) {
  calls.push_back({.operation = "attribution.SetAppId", .name = appId});
}

void RecordingMeasurementServices::Init(const std::string& devKey, const std::string& receiverName) {
  // The only operation with two strings: the key goes to `name`, the receiver to `second`.
  calls.push_back({.operation = "attribution.Init", .name = devKey, .second = receiverName});
}

void RecordingMeasurementServices::ReportLaunch() {
  calls.push_back({.operation = "attribution.ReportLaunch"});
}

void RecordingMeasurementServices::TrackRichEvent(const std::string& eventName,
                                                  const AttributionValues& values) {
  calls.push_back({.operation = "attribution.TrackRichEvent", .name = eventName, .values = values});
}

}  // namespace engine
