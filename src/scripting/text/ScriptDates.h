// The date and time of the session-time tokens in the script text: "date 2026-12-15 time 09:30",
// the time without seconds.
#pragma once

#include <cstdint>

// Seven 16-bit fields, stored in tokens as they stand.
struct DateTimeRec {
  std::int16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::int16_t day_of_week = 0;  // 1 Sunday
};

// The current local date and time.
DateTimeRec current_date_time();
// Reads "date <date> [time <time>]" to the line end. A date or time that cannot be read is taken
// from the current date and time; a missing "time" is no error. False only when "date" is missing.
bool string2DTR(char** cursor, DateTimeRec* dtr);
// "date <date> time <time>" as a length-prefixed string into `text` (256 bytes).
void DTR2string(const DateTimeRec* dtr, unsigned char* text);

static_assert(sizeof(DateTimeRec) == 14, "a session-time token carries 14 bytes");
