/*
 * Writes each custom event as one JSON record with its parameters as an array of name, type and
 * value objects. The value's variant alternative picks both the type name and the writer call.
 */
#include "engine/platform/DesktopEngineAnalytics.h"

#include <type_traits>

#include "engine/platform/JsonWriter.h"

namespace engine {

DesktopEngineAnalytics::DesktopEngineAnalytics(const std::filesystem::path& folder)
    : file(folder / FILE_NAME) {}

void DesktopEngineAnalytics::CustomEvent(const std::string& eventName, const AnalyticsMap& eventData) {
  JsonWriter w = JsonLineFile::BeginRecord();
  w.Key("event").String(eventName).Key("parameters").BeginArray();
  for (const auto& [key, value] : eventData) {
    w.BeginObject().Key("name").String(key);
    // The engine takes the map unchanged, so each value keeps its own type name.
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            w.Key("type").String("none").Key("value").Null();
          } else if constexpr (std::is_same_v<T, bool>) {
            w.Key("type").String("bool").Key("value").Bool(v);
          } else if constexpr (std::is_same_v<T, int>) {
            // Both integer widths are written through Int, so only the type name, "int" or "long",
            // tells them apart.
            w.Key("type").String("int").Key("value").Int(v);
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            w.Key("type").String("long").Key("value").Int(v);
          } else if constexpr (std::is_same_v<T, float>) {
            // Widened to double, so a float such as 0.1f may show extra digits; the type name
            // explains them.
            w.Key("type").String("float").Key("value").Double(v);
          } else if constexpr (std::is_same_v<T, double>) {
            w.Key("type").String("double").Key("value").Double(v);
          } else {
            w.Key("type").String("string").Key("value").String(v);
          }
        },
        value);
    w.EndObject();
  }
  w.EndArray().EndObject();
  file.Append(w);
}

}  // namespace engine
