#pragma once
// The attribution service: started with a developer key, told of the launch and of rich events.

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// A rich event's values: string keys to string values, in the order they were given.
using AttributionValues = std::vector<std::pair<std::string, std::string>>;

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  /// The developer key is a credential: implementations never log or store it.
  virtual void SetDevKey(const std::string& devKey) = 0;
  virtual void SetAppId(const std::string& appId) = 0;
  /// Starts the service; `receiverName` names the scene object that takes its callbacks.
  virtual void Init(const std::string& devKey, const std::string& receiverName) = 0;
  virtual void ReportLaunch() = 0;
  virtual void TrackRichEvent(const std::string& eventName, const AttributionValues& values) = 0;
};

}  // namespace engine
