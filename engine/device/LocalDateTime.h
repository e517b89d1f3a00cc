#pragma once
// A calendar date and wall-clock time in the player's time zone.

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
};

}  // namespace engine
