#pragma once
// Desktop stand-in for the analytics service: one JSON line per event in <folder>/analytics.jsonl,
// with its typed parameter list.

#include <filesystem>

#include "engine/platform/AnalyticsService.h"
#include "engine/platform/JsonLineFile.h"

namespace engine {

class DesktopAnalytics : public AnalyticsService {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";
  explicit DesktopAnalytics(const std::filesystem::path& folder);
  void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) override;

 private:
  JsonLineFile file;
};

}  // namespace engine
