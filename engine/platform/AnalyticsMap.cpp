#include "engine/platform/AnalyticsMap.h"

#include <algorithm>

namespace engine {

AnalyticsMap::AnalyticsMap(std::initializer_list<Entry> list) {
  for (const auto& [key, value] : list) Set(key, value);
}

void AnalyticsMap::Set(std::string key, AnalyticsValue value) {
  // Events carry a handful of parameters, so a linear scan beats any index.
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
  if (it != entries.end())
    it->second = std::move(value);
  else
    entries.emplace_back(std::move(key), std::move(value));
}

const AnalyticsValue* AnalyticsMap::Find(std::string_view key) const {
  for (const auto& e : entries) {
    if (e.first == key) return &e.second;
  }
  return nullptr;
}

}  // namespace engine
