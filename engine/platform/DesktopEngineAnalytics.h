#pragma once
// Desktop stand-in for the engine's analytics: one JSON line per event in <folder>/engine.jsonl,
// with the parameter map as given, each value with its type.

#include <filesystem>

#include "engine/platform/EngineAnalyticsService.h"
#include "engine/platform/JsonLineFile.h"

namespace engine {

class DesktopEngineAnalytics : public EngineAnalyticsService {
 public:
  static constexpr const char* FILE_NAME = "engine.jsonl";
  /// `folder` is the analytics folder under the data folder.
  explicit DesktopEngineAnalytics(const std::filesystem::path& folder);
  void CustomEvent(const std::string& eventName, const AnalyticsMap& eventData) override;

 private:
  JsonLineFile file;
};

}  // namespace engine
