#include "app/dialogs/NumericFields.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <locale.h>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogsState.h"

namespace {

struct UnitScale {
  short unit;
  double perInch;  // how many of the unit make an inch
};

// Lengths with a fixed size; pixels and percent are handled apart.
constexpr UnitScale kUnitScales[] = {
    {kUnitInches, 1.0},   {kUnitCentimeters, 2.54}, {kUnitPoints, 72.27},
    {kUnitPicas, 6.0225}, {kUnitColumns, 0.5},
};

const UnitScale* ScaleOf(short unit) {
  for (const UnitScale& s : kUnitScales)
    if (s.unit == unit) return &s;
  return nullptr;
}

// Reads a number the way "%lf" does: leading blanks, an optional sign; 0 when
// none. Always with a '.' as separator, whatever locale the process runs in. A
// number too large for a double reads as infinity, so that the range check
// refuses it instead of taking it for 0.
double ReadNumber(const char* text) {
  static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  char* end = nullptr;
  const double value = strtod_l(text, &end, c);
  return end == text ? 0.0 : value;
}

std::string ItemText(const EditTextItem& item) { return item.text(); }

}  // namespace

char GetDecimalSeparator() {
  if (decimal_point == 0) {
    decimal_point = '.';
    // localeconv() of the user's numeric locale, made current on this thread
    // only for the question, so the rest of the program keeps reading '.'.
    if (locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
      const locale_t previous = uselocale(user);
      const char* radix = localeconv()->decimal_point;
      if (radix && radix[0] && !radix[1]) decimal_point = radix[0];  // one byte only
      uselocale(previous);
      freelocale(user);
    }
  }
  return decimal_point;
}

void SetDecimalSeparator(char separator) { decimal_point = separator; }

void fix_decimal(char* text) {
  const char sep = GetDecimalSeparator();
  for (; text && *text; ++text)
    if (*text == '.') *text = sep;
}

void remove_blanks(char* text) {
  if (!text) return;
  char* out = text;
  for (char* in = text; *in; ++in)
    if (*in != ' ') *out++ = *in;
  *out = 0;
}

bool GetDoubleFromString(unsigned char* text, double* value, double min, double max, bool alert) {
  // Length-prefixed to C string, in place.
  const std::size_t length = text[0];
  std::memmove(text, text + 1, length);
  text[length] = 0;
  char* s = reinterpret_cast<char*>(text);
  while (*s == ' ') ++s;

  const bool ranged = !(max < min);
  const char sep = GetDecimalSeparator();
  double v = 0.0;
  if (*s) {
    for (char* p = s; *p; ++p) {
      if (*p == sep) {
        *p = '.';
        continue;
      }
      if (std::isdigit(static_cast<unsigned char>(*p)) || std::strchr(".eE+-%", *p)) continue;
      if (ranged && alert) stop_alert(kAlertBadCharacters);
      return false;
    }
    v = ReadNumber(s);
  }
  if (ranged && (v < min || v > max)) {
    if (alert) stop_alert(kAlertOutOfRange);
    return false;
  }
  *value = v;
  return true;
}

bool GetDoubleIText(const EditTextItem& item, double* value, double min, double max, bool alert) {
  const std::string text = ItemText(item);
  unsigned char buffer[257];
  const std::size_t length = std::min<std::size_t>(text.size(), 255);
  buffer[0] = static_cast<unsigned char>(length);
  std::memcpy(buffer + 1, text.data(), length);
  return GetDoubleFromString(buffer, value, min, max, alert);
}

bool GetFloatIText(const EditTextItem& item, float* value, float min, float max, bool alert) {
  double v = *value;
  const bool ok = GetDoubleIText(item, &v, min, max, alert);
  *value = static_cast<float>(v);
  return ok;
}

namespace {

// Parses a whole number; false for an invalid text, with `overflow` set when
// the number does not fit a long.
bool ParseWholeNumber(const std::string& text, long long& out, bool& overflow) {
  overflow = false;
  bool digit = false;
  std::string cleaned;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
      cleaned += c;
    } else if (c == ' ') {
      continue;
    } else if (c == '-' && !digit && cleaned.empty()) {
      cleaned += c;
    } else {
      return false;
    }
  }
  if (!digit) return false;
  errno = 0;
  const long long v = std::strtoll(cleaned.c_str(), nullptr, 10);
  if (errno == ERANGE || v < LONG_MIN || v > LONG_MAX) overflow = true;
  out = v;
  return true;
}

// The whole value is range-checked before it is stored into a narrower type.
template <typename T>
bool GetWholeIText(const EditTextItem& item, T* value, long long min, long long max) {
  long long v = 0;
  bool overflow = false;
  if (!ParseWholeNumber(ItemText(item), v, overflow)) {
    if (!(min > max)) stop_alert(kAlertNotANumber);
    return false;
  }
  const bool fits = !overflow && v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
  if (fits && (min > max || (v >= min && v <= max))) {
    *value = static_cast<T>(v);
    return true;
  }
  stop_alert(kAlertOutOfRange);
  return false;
}

}  // namespace

bool GetLongIText(const EditTextItem& item, long* value, long min, long max) {
  return GetWholeIText(item, value, min, max);
}

bool GetShortIText(const EditTextItem& item, short* value, short min, short max) {
  return GetWholeIText(item, value, min, max);
}

double QGetDoubleIText(const EditTextItem& item) {
  std::string text = ItemText(item);
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return 0.0;
  text.erase(0, start);
  const char sep = GetDecimalSeparator();
  for (char& c : text)
    if (c == sep) c = '.';
  if (text[0] != '-' && !std::isdigit(static_cast<unsigned char>(text[0]))) return 0.0;
  return ReadNumber(text.c_str());
}

void PutLongIText(EditTextItem& item, long value) { item.setText(std::to_string(value)); }

void PutDoubleIText(EditTextItem& item, double value) {
  item.setText(FormatDoubleForUnit(value, kUnitPixels));
}

std::string FormatDoubleForUnit(double value, short unit) {
  char text[64];
  if (unit == kUnitWholePixels) {
    std::snprintf(text, sizeof text, "%ld", std::lround(value));
    return text;
  }
  std::snprintf(text, sizeof text, "%9.3f", value);
  std::size_t length = std::strlen(text);
  while (length >= 2 && text[length - 1] == '0' && text[length - 2] != '.') text[--length] = 0;
  fix_decimal(text);
  remove_blanks(text);
  return text;
}

void PutDoubleUText(EditTextItem& item, double value, short unit) {
  item.setText(FormatDoubleForUnit(value, unit));
}

double pixels2units(double value, short unit, double resolution, double base) {
  if (unit == kUnitPercent) return value * 100.0 / base;
  if (const UnitScale* s = ScaleOf(unit)) return value / (resolution / s->perInch);
  return value;
}

double units2pixels(double value, short unit, double resolution, double base) {
  if (unit == kUnitPercent) return value * base / 100.0;
  if (const UnitScale* s = ScaleOf(unit)) return value * (resolution / s->perInch);
  return value;
}
