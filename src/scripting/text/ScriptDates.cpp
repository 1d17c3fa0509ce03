/*
 * Converts between a date record and the date line of the script text, taking what the text lacks
 * from the local clock. The date keyword is required and its absence leaves the parse error set,
 * while a failed time part resets err_code and err_abort because it is optional.
 */
#include "scripting/text/ScriptDates.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"

DateTimeRec current_date_time() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  DateTimeRec dtr;
  // The C library counts years from 1900, months from 0 and weekdays from Sunday as 0, so 2026
  // arrives as 126.
  dtr.year = static_cast<std::int16_t>(t.tm_year + 1900);
  dtr.month = static_cast<std::int16_t>(t.tm_mon + 1);
  dtr.day = static_cast<std::int16_t>(t.tm_mday);
  dtr.hour = static_cast<std::int16_t>(t.tm_hour);
  dtr.minute = static_cast<std::int16_t>(t.tm_min);
  dtr.second = static_cast<std::int16_t>(t.tm_sec);
  dtr.day_of_week = static_cast<std::int16_t>(t.tm_wday + 1);
  return dtr;
}

bool string2DTR(char** cursor, DateTimeRec* dtr) {
  if (!kw_next(cursor, "date")) return false;
  // Read once, so that a fallback date and a fallback time belong to the same moment.
  const DateTimeRec now = current_date_time();
  *dtr = DateTimeRec{};
  int year = 0, month = 0, day = 0, used = 0;
  // An unreadable date leaves the cursor on it; in "2026-13-01 time 09:30" the time keyword is
  // then not found either, and the clock supplies both.
  if (std::sscanf(*cursor, "%d-%d-%d%n", &year, &month, &day, &used) == 3 && month >= 1 && month <= 12 &&
      day >= 1 && day <= 31) {
    dtr->year = static_cast<std::int16_t>(year);
    dtr->month = static_cast<std::int16_t>(month);
    dtr->day = static_cast<std::int16_t>(day);
    *cursor += used;
  } else {
    dtr->year = now.year;
    dtr->month = now.month;
    dtr->day = now.day;
  }
  dtr->day_of_week = now.day_of_week;
  int hour = 0, minute = 0;
  if (kw_next(cursor, "time") && std::sscanf(*cursor, "%d:%d%n", &hour, &minute, &used) == 2 && hour >= 0 &&
      hour < 24 && minute >= 0 && minute < 60) {
    // The seconds keep the zero from the reset above, as the text carries none.
    dtr->hour = static_cast<std::int16_t>(hour);
    dtr->minute = static_cast<std::int16_t>(minute);
    *cursor += used;
  } else {
    // No time, or one that cannot be read: the current time, and no error.
    err_code = 0;
    err_abort = false;
    dtr->hour = now.hour;
    dtr->minute = now.minute;
    dtr->second = now.second;
  }
  skip_through_eol(cursor);
  return true;
}

void DTR2string(const DateTimeRec* dtr, unsigned char* text) {
  char line[64];
  const int n = std::snprintf(line, sizeof line, "date %04d-%02d-%02d time %02d:%02d", dtr->year, dtr->month,
                              dtr->day, dtr->hour, dtr->minute);
  // Even with five fields of -32768 the line has 44 characters, so it fits the buffer.
  const int length = n < 0 ? 0 : (n > 255 ? 255 : n);
  text[0] = static_cast<unsigned char>(length);
  std::memcpy(text + 1, line, static_cast<std::size_t>(length));
}
