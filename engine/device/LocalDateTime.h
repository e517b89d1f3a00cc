#pragma once
// A calendar date and wall-clock time in the player's time zone.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;   // 0-23
  int minute = 0;
  int second = 0;     // 0-60 (a leap second)
  int dayOfWeek = 4;  // 0 = Sunday
  int dayOfYear = 0;  // 0-365

  /// True when the date exists in the calendar and the time is within a day.
  bool IsValid() const;
  /// The same wall-clock time `days` calendar days later (earlier when negative), with the day of the
  /// week and of the year worked out again. A reminder "in two days" keeps its hour across a change of
  /// summer time.
  LocalDateTime AddDays(int days) const;
  /// "YYYY-MM-DDTHH:MM:SS", the local time without a zone offset.
  std::string ToIso8601() const;
  /// Reads exactly the form ToIso8601 writes; nothing for any other text or an impossible date.
  static std::optional<LocalDateTime> ParseIso8601(std::string_view text);
};

}  // namespace engine
