// Calendar arithmetic and the ISO form of local date-times, as the notification reminders use them.

#include <gtest/gtest.h>

#include <string>

#include "engine/device/LocalDateTime.h"

namespace {

// Fills only the date and clock fields. dayOfWeek and dayOfYear are not set here, so AddDays has
// to work them out itself, even when it moves by 0 days.
engine::LocalDateTime At(int year, int month, int day, int hour = 18, int minute = 30, int second = 5) {
  engine::LocalDateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

// Both day numbers start at 0, the week on Sunday: 2025-01-01, a Wednesday, is dayOfWeek 3 and
// dayOfYear 0.
struct AddDaysCase {
  const char* name;
  engine::LocalDateTime from;
  int days;
  const char* expected;
  int dayOfWeek;
  int dayOfYear;
};

TEST(LocalDateTimeTest, AddDaysKeepsTheWallClockTimeAcrossMonthsYearsAndLeapDays) {
  // The leap rows differ by one in dayOfYear: 1 March is 31 + 29 = 60 in 2024, but 31 + 28 = 59 in
  // 2100, a century year not divisible by 400.
  const AddDaysCase cases[] = {
      {"within a month", At(2025, 6, 10), 2, "2025-06-12T18:30:05", 4, 162},
      {"into the next month", At(2025, 6, 29), 2, "2025-07-01T18:30:05", 2, 181},
      {"onto a leap day", At(2024, 2, 27), 2, "2024-02-29T18:30:05", 4, 59},
      {"past a leap day", At(2024, 2, 28), 2, "2024-03-01T18:30:05", 5, 60},
      {"no leap day in 2100", At(2100, 2, 28), 1, "2100-03-01T18:30:05", 1, 59},
      {"into the new year", At(2025, 12, 31, 23, 59, 59), 2, "2026-01-02T23:59:59", 5, 1},
      {"backwards", At(2025, 3, 1), -1, "2025-02-28T18:30:05", 5, 58},
      {"nothing", At(2025, 1, 1), 0, "2025-01-01T18:30:05", 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::LocalDateTime moved = c.from.AddDays(c.days);
    EXPECT_EQ(moved.ToIso8601(), c.expected);
    EXPECT_EQ(moved.dayOfWeek, c.dayOfWeek);
    EXPECT_EQ(moved.dayOfYear, c.dayOfYear);
  }
}

TEST(LocalDateTimeTest, IsoTextReadsBackAndOtherTextIsRefused) {
  const auto read = engine::LocalDateTime::ParseIso8601("2024-02-29T07:05:09");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ToIso8601(), "2024-02-29T07:05:09");
  EXPECT_EQ(read->dayOfWeek, 4);
  EXPECT_EQ(read->dayOfYear, 59);

  // Some rows have the right shape but an impossible value, such as 29 February in 2023. The last
  // two have the right length but a non-digit in the year; a lenient number reader would take the
  // sign in "+024".
  const char* refused[] = {
      "",
      "2024-02-29",
      "2024-02-29 07:05:09",
      "2024-02-29T07:05:09Z",
      "2023-02-29T07:05:09",
      "2024-13-01T00:00:00",
      "2024-00-10T00:00:00",
      "2024-04-31T00:00:00",
      "2024-01-01T24:00:00",
      "2024-01-01T12:60:00",
      "2024-01-01T12:00:61",
      "20x4-01-01T12:00:00",
      "+024-01-01T12:00:00",
  };
  for (const char* text : refused) EXPECT_FALSE(engine::LocalDateTime::ParseIso8601(text)) << text;
}

}  // namespace
