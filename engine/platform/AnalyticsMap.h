#pragma once
// The parameters of one analytics event: names to typed values, kept in the order they were added.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// One parameter value. `std::monostate` is "no value"; bool stands for any type the services do not take.
using AnalyticsValue = std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string>;

class AnalyticsMap {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsMap() = default;
  /// Entries in the given order; a repeated key replaces the earlier value in place.
  AnalyticsMap(std::initializer_list<Entry> entries);

  /// Adds the key at the end, or replaces its value where it already is.
  void Set(std::string key, AnalyticsValue value);
  /// The value under `key`, or null.
  const AnalyticsValue* Find(std::string_view key) const;

  std::size_t Size() const { return entries.size(); }
  bool Empty() const { return entries.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries.end(); }
  bool operator==(const AnalyticsMap&) const = default;

 private:
  std::vector<Entry> entries;
};

}  // namespace engine
