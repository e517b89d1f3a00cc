#pragma once
// Desktop stand-in for the attribution service: one JSON line per call in <folder>/attribution.jsonl.
// The developer key is a credential: only whether one was given is written, never its value.

#include <filesystem>

#include "engine/platform/AttributionService.h"
#include "engine/platform/JsonLineFile.h"

namespace engine {

class DesktopAttribution : public AttributionService {
 public:
  static constexpr const char* FILE_NAME = "attribution.jsonl";
  explicit DesktopAttribution(const std::filesystem::path& folder);

  void SetDevKey(const std::string& devKey) override;
  void SetAppId(const std::string& appId) override;
  void Init(const std::string& devKey, const std::string& receiverName) override;
  void ReportLaunch() override;
  void TrackRichEvent(const std::string& eventName, const AttributionValues& values) override;

 private:
  JsonLineFile file;
};

}  // namespace engine
