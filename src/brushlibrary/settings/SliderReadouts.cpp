/*
 * Formats slider values as length-prefixed text. Each readout converts the 16.16 value, prints it
 * into a local buffer and has to_pascal copy the result out, so the caller's buffer needs room for
 * up to 256 bytes. The exponential readouts share decimal_readout, while the angle and the
 * percentage round to whole numbers and print themselves.
 */
#include "brushlibrary/settings/SliderReadouts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "brushlibrary/BrushLibraryHooks.h"
#include "framework/NumberLocale.h"

namespace {

// The length has to fit in the first byte, so characters past 255 are dropped. No terminating zero
// is written.
void to_pascal(const char* c, unsigned char* text) {
  const std::size_t n = std::min<std::size_t>(std::strlen(c), 255);
  text[0] = static_cast<unsigned char>(n);
  std::memcpy(text + 1, c, n);
}

double exp_of(long value) { return std::exp(double(value) / 65536.0); }

}  // namespace

void decimal_readout(double value, const char* format, unsigned char* text) {
  // Room for the largest double printed in full, which has 309 digits before the point.
  char buffer[320];
  std::snprintf(buffer, sizeof buffer, format, value);
  const wchar_t point = Vonti::Tessary::Framework::userDecimalPoint();
  // Only an ASCII point fits the single-byte text; with any other the '.' stays.
  if (point > 0 && point < 0x80)
    for (char* c = buffer; *c; ++c)
      if (*c == '.') *c = char(point);
  const char* start = buffer;
  while (*start == ' ') ++start;
  to_pascal(start, text);
}

// A quarter turn, 102944, gives 90. Angles are not wrapped into one turn.
void angle_report_proc(long value, unsigned char* text, bool localized) {
  constexpr short kFormatList = 1, kDegreesFormat = 373;
  // 3754925 / 65536 is 57.2956, degrees per radian; the shift rounds to the nearest degree.
  const long degrees = long((std::int64_t(std::trunc(double(value) * 3754925.0 / 65536.0)) + 32768) >> 16);
  std::string format = "%3d";
  if (localized)
    if (auto entry = brush_library_hooks().entry_text) {
      const std::string given = entry(kFormatList, kDegreesFormat);
      // Only a format with one whole number and no other conversion is used.
      const std::size_t at = given.find("%d");
      if (at != std::string::npos && given.find('%', at + 2) == std::string::npos && given.find('%') == at)
        format = given;
    }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format.c_str(), int(degrees));
  const char* start = buffer;
  while (*start == ' ') ++start;
  to_pascal(start, text);
}

void exp_report_proc(long value, unsigned char* text, bool) {
  decimal_readout(2.0 * exp_of(value), "%3.1f", text);
}

void exp_report_proc_2(long value, unsigned char* text, bool) {
  decimal_readout(exp_of(value), "%4.2f", text);
}

void resat_taper_report_proc(long value, unsigned char* text, bool) {
  decimal_readout(exp_of(value), "%4.1f", text);
}

void radius_log_report_proc(long value, unsigned char* text, bool flag) {
  // 0x638000 is 99.5: the shift rounds the percentage above 100 to the nearest whole number.
  const long percent = (std::int64_t(value) * 100 - 0x638000) >> 16;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, flag ? "%ld%%" : "%ld", percent);
  to_pascal(buffer, text);
}
