/*
 * Turns each analytics event into one JSON record, an event name plus an array of name, type and
 * value objects, and appends it to the file. Nothing is buffered here between events.
 */
#include "engine/platform/DesktopAnalytics.h"

#include <type_traits>

#include "engine/platform/JsonWriter.h"

namespace engine {

DesktopAnalytics::DesktopAnalytics(const std::filesystem::path& folder) : file(folder / FILE_NAME) {}

void DesktopAnalytics::LogEvent(const std::string& eventName,
                                const std::vector<AnalyticsParameter>& parameters) {
  JsonWriter w = JsonLineFile::BeginRecord();
  w.Key("event").String(eventName).Key("parameters").BeginArray();
  for (const auto& p : parameters) {
    w.BeginObject().Key("name").String(p.name);
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // The type is written beside the value because a JSON number alone does not tell an
          // int64 from a double.
          if constexpr (std::is_same_v<T, std::int64_t>)
            w.Key("type").String("int64").Key("value").Int(v);
          else if constexpr (std::is_same_v<T, double>)
            w.Key("type").String("double").Key("value").Double(v);
          else
            w.Key("type").String("string").Key("value").String(v);
        },
        p.value);
    w.EndObject();
  }
  // The last EndObject closes the object that BeginRecord opened.
  w.EndArray().EndObject();
  file.Append(w);
}

}  // namespace engine
