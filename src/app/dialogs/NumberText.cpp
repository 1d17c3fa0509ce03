/*
 * Formats numbers as text and adapts them to the user's decimal separator. The floating-point
 * field writers share Cleaned, which swaps the separator and strips the padding that the format
 * width adds. Zeros are trimmed only after fix_decimal, because remove_trailing_zeros looks for
 * the user's separator and not for '.'.
 */
#include "app/dialogs/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

void remove_trailing_zeros(char* s) {
  if (!s) return;
  const char separator = GetDecimalSeparator();
  char* point = std::strchr(s, separator);
  if (!point) return;
  std::size_t length = std::strlen(s);
  while (length > std::size_t(point - s) + 1 && s[length - 1] == '0') --length;
  // With '.' as separator, "5.00" ends as "5", but ".00" keeps its point and ends as ".".
  if (length == std::size_t(point - s) + 1 && point != s) --length;
  s[length] = 0;
}

void strntac(char* dst, const char* src, std::size_t n) {
  const std::size_t take = std::min(std::strlen(src), n);
  // The old text moves first, terminator included, because the copy then overwrites its start; the
  // ranges may overlap, hence memmove.
  std::memmove(dst + take, dst, std::strlen(dst) + 1);
  std::memcpy(dst, src, take);
}

void strtac(char* dst, const char* src) { strntac(dst, src, std::strlen(src)); }

namespace {

void ToPascal(const char* text, unsigned char* out) {
  // One length byte can count no further than 255, so longer text is cut.
  const std::size_t length = std::min<std::size_t>(std::strlen(text), 255);
  std::memcpy(out + 1, text, length);
  out[0] = static_cast<unsigned char>(length);
}

int ClampPrecision(int precision) { return std::clamp(precision, 0, 15); }

std::string Cleaned(const char* format, double value) {
  // The largest double has 309 digits before the point, so sign, point and 15 decimals still fit.
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  fix_decimal(text);
  remove_blanks(text);
  return text;
}

}  // namespace

void percent_to_pstring(std::int16_t value, unsigned char* out, bool percent) {
  char text[16];
  std::snprintf(text, sizeof text, percent ? "%3d%%" : "%3d", int(value));
  ToPascal(text, out);
}

void percent_to_pstring_trimmed(std::int16_t value, unsigned char* out, bool percent) {
  char text[16];
  std::snprintf(text, sizeof text, percent ? "%d%%" : "%d", int(value));
  ToPascal(text, out);
}

void float_percent_to_cstring_trimmed(double value, char* out, bool percent) {
  char text[400];  // room for any double in these formats
  if (value >= 1000.0 || std::isnan(value)) {
    std::snprintf(text, sizeof text, "%4.0f", value);
  } else {
    // The format is chosen before rounding: 99.996 takes two decimals, prints as 100.00 and is
    // trimmed to 100.
    std::snprintf(text, sizeof text, value >= 100.0 ? "%3.1f" : "%2.2f", value);
    fix_decimal(text);
    remove_trailing_zeros(text);
  }
  if (percent) std::strcat(text, "%");
  // The caller's 32 bytes: a value too long for them keeps its first 31 characters.
  const std::size_t length = std::min<std::size_t>(std::strlen(text), 31);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

void PutDoubleITextPrec(EditTextItem& item, double value, int precision) {
  char format[16];
  // The doubled percent sign survives as one, so precision 2 builds "%10.2f".
  std::snprintf(format, sizeof format, "%%10.%df", ClampPrecision(precision));
  item.setText(Cleaned(format, value));
}

void PutFloatIText(EditTextItem& item, double value, int precision) {
  char format[16];
  std::snprintf(format, sizeof format, "%%7.%df", ClampPrecision(precision));
  item.setText(Cleaned(format, value));
}

void PutShortIText(EditTextItem& item, short value) { item.setText(std::to_string(value)); }
