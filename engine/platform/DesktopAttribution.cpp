/*
 * Writes each attribution call as one JSON record whose "call" field names the call, so the file
 * reads as the sequence of calls made. The methods share only the file, and no order between them
 * is enforced.
 */
#include "engine/platform/DesktopAttribution.h"

#include "engine/platform/JsonWriter.h"

namespace engine {

DesktopAttribution::DesktopAttribution(const std::filesystem::path& folder) : file(folder / FILE_NAME) {}

void DesktopAttribution::SetDevKey(const std::string& devKey) {
  JsonWriter w = JsonLineFile::BeginRecord();
  w.Key("call").String("setDevKey").Key("devKeySet").Bool(!devKey.empty()).EndObject();
  file.Append(w);
}

void DesktopAttribution::SetAppId(const std::string& appId) {
  JsonWriter w = JsonLineFile::BeginRecord();
  w.Key("call").String("setAppId").Key("appId").String(appId).EndObject();
  file.Append(w);
}

void DesktopAttribution::Init(const std::string& devKey, const std::string& receiverName) {
  JsonWriter w = JsonLineFile::BeginRecord();
  // An empty key is recorded as false, so the log shows an Init made without one.
  w.Key("call").String("init").Key("devKeySet").Bool(!devKey.empty());
  w.Key("receiver").String(receiverName).EndObject();
  file.Append(w);
}

void DesktopAttribution::ReportLaunch() {
  JsonWriter w = JsonLineFile::BeginRecord();
  w.Key("call").String("launch").EndObject();
  file.Append(w);
}

void DesktopAttribution::TrackRichEvent(const std::string& eventName, const AttributionValues& values) {
  JsonWriter w = JsonLineFile::BeginRecord();
  w.Key("call").String("richEvent").Key("event").String(eventName).Key("values").BeginObject();
  // Values go out as JSON strings, so a numeric value appears in quotes.
  for (const auto& [key, value] : values) w.Key(key).String(value);
  // The first EndObject closes "values", the second the record itself.
  w.EndObject().EndObject();
  file.Append(w);
}

}  // namespace engine
