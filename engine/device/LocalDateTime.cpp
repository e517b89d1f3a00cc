/*
 * Checks, shifts, prints and reads local date-times, using the chrono calendar for the date part
 * only. ParseIso8601 checks the layout, reads the digits, passes the result through IsValid and
 * ends in AddDays(0), which works out the weekday and day of the year. No time zone enters into
 * it, so the clock fields are carried through unchanged.
 */
#include "engine/device/LocalDateTime.h"

#include <spdlog/fmt/fmt.h>

#include <chrono>

namespace engine {

namespace {

namespace chr = std::chrono;

chr::year_month_day Date(const LocalDateTime& t) {
  return chr::year{t.year} / chr::month{static_cast<unsigned>(t.month)} /
         chr::day{static_cast<unsigned>(t.day)};
}

// Reads `count` decimal digits at `at`; nothing if any of them is not a digit.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool LocalDateTime::IsValid() const {
  // These ranges come first because chrono keeps a month or day in a single byte, so an oversized
  // value could wrap into a valid one before ok() saw it.
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  return Date(*this).ok() && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 &&
         second <= 60;
}

LocalDateTime LocalDateTime::AddDays(int days) const {
  // Counting in sys_days carries over months and years: 2024-01-31 plus 30 days gives 2024-03-01,
  // with dayOfYear 60 because 1 January is 0. The month must already be 1-12, or the conversion is
  // unspecified.
  const chr::sys_days moved = chr::sys_days(Date(*this)) + chr::days{days};
  const chr::year_month_day date(moved);
  LocalDateTime out = *this;
  out.year = static_cast<int>(date.year());
  out.month = static_cast<int>(static_cast<unsigned>(date.month()));
  out.day = static_cast<int>(static_cast<unsigned>(date.day()));
  out.dayOfWeek = static_cast<int>(chr::weekday(moved).c_encoding());
  out.dayOfYear = static_cast<int>((moved - chr::sys_days(date.year() / chr::January / 1)).count());
  return out;
}

std::string LocalDateTime::ToIso8601() const {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

std::optional<LocalDateTime> LocalDateTime::ParseIso8601(std::string_view text) {
  constexpr std::string_view SHAPE = "0000-00-00T00:00:00";
  if (text.size() != SHAPE.size()) return std::nullopt;
  // Only the separators are compared here; Digits later rejects signs, spaces and letters in the
  // number positions.
  for (size_t i = 0; i < SHAPE.size(); ++i) {
    if (SHAPE[i] != '0' && text[i] != SHAPE[i]) return std::nullopt;
  }
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  LocalDateTime t;
  t.year = *year;
  t.month = *month;
  t.day = *day;
  t.hour = *hour;
  t.minute = *minute;
  t.second = *second;
  if (!t.IsValid()) return std::nullopt;
  // Fills in the derived fields from the date itself.
  return t.AddDays(0);
}

}  // namespace engine
