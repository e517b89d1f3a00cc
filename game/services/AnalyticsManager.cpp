/*
 * Sends one game event to up to three services, each in the form it takes: the map as it is, a
 * list of typed parameters, or pairs of text. A service that is not present is skipped without
 * affecting the others. The two converters keep the map's keys and differ in what they do with
 * values that are neither numbers nor strings.
 */
#include "game/services/AnalyticsManager.h"

#include <spdlog/fmt/fmt.h>

#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/platform/EngineAnalyticsService.h"

namespace game {

AnalyticsManager* AnalyticsManager::instance = nullptr;

namespace {

// Stands in for a value that has no text form here.
constexpr const char* NO_VALUE = "no-value";

// Matches exact types only, so bool and unsigned do not count as integers.
template <typename T>
constexpr bool IS_INTEGER = std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>;
template <typename T>
constexpr bool IS_REAL = std::is_same_v<T, float> || std::is_same_v<T, double>;

}  // namespace

// The first manager to wake stays the live one; a later one has its whole node destroyed.
void AnalyticsManager::Awake() {
  if (!instance)
    instance = this;
  else
    GetNode().GetScene().Destroy(&GetNode());
  GetNode().SetPersistent(true);
}

void AnalyticsManager::OnDestroy() {
  // The check keeps a destroyed duplicate from clearing the pointer to the first manager.
  if (instance == this) instance = nullptr;
}

void AnalyticsManager::LogCustomEvent(const std::string& eventName, const engine::AnalyticsMap& eventData) {
  auto& engine = engine::Engine::Get();
  if (auto* service = engine.GetService<engine::EngineAnalyticsService>())
    service->CustomEvent(eventName, eventData);
  if (auto* service = engine.GetService<engine::AnalyticsService>())
    service->LogEvent(eventName, ToAnalyticsParameters(eventData));
  if (auto* service = engine.GetService<engine::AttributionService>())
    service->TrackRichEvent(eventName, ToAttributionValues(eventData));
}

// Widens numbers to the two sizes used here: an int 3 becomes a 64-bit 3, a float a double.
std::vector<engine::AnalyticsParameter> AnalyticsManager::ToAnalyticsParameters(
    const engine::AnalyticsMap& eventData) {
  std::vector<engine::AnalyticsParameter> out;
  out.reserve(eventData.Size());
  for (const auto& [key, value] : eventData) {
    // Values of other types match no branch and are left out, so the list can be shorter than the
    // map.
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (IS_INTEGER<T>)
            out.push_back({key, static_cast<std::int64_t>(v)});
          else if constexpr (IS_REAL<T>)
            out.push_back({key, static_cast<double>(v)});
          else if constexpr (std::is_same_v<T, std::string>)
            out.push_back({key, v});
        },
        value);
  }
  return out;
}

// Keeps one pair for each entry, in the map's order: 3 becomes "3", strings pass unchanged and
// other types become NO_VALUE.
engine::AttributionValues AnalyticsManager::ToAttributionValues(const engine::AnalyticsMap& eventData) {
  engine::AttributionValues out;
  out.reserve(eventData.Size());
  for (const auto& [key, value] : eventData) {
    std::string text = std::visit(
        [](const auto& v) -> std::string {
          using T = std::decay_t<decltype(v)>;
          // fmt gives the shortest text that reads back as the same number (1.5f is "1.5").
          if constexpr (IS_INTEGER<T> || IS_REAL<T>)
            return fmt::format("{}", v);
          else if constexpr (std::is_same_v<T, std::string>)
            return v;
          else
            return NO_VALUE;
        },
        value);
    out.emplace_back(key, std::move(text));
  }
  return out;
}

}  // namespace game
