#include "scripting/listeditor/ScriptValueNumbers.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kFixedOne = 65536.0;
constexpr double kFractOne = 65536.0 * 16384.0;

std::string format(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

bool whole_number(const std::string& text, long long* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != 0) return false;
  *out = v;
  return true;
}

bool real_number(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (*end != 0 || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool within(const ScriptValueRange& range, double v) {
  return range.any() || (v >= range.minimum && v <= range.maximum);
}

bool short_kind(std::uint16_t kind) {
  return kind == kSlRadioButtons || kind == kSlPopup || kind == kSlShort || kind == kSlSliderShort;
}

}  // namespace

ScriptValueRange script_value_range(const script_list_element& row) {
  switch (row.kind) {
    case kSlShort:
      return {double(std::int16_t(row.first_extra)), double(std::int16_t(row.second_extra))};
    case kSlPopup:
      return {1, double(row.second_extra)};
    case kSlSliderShort:  // the range kept in 16.16
      return {row.low_limit / kFixedOne, row.high_limit / kFixedOne};
    case kSlSliderUShort:
    case kSlLong:
      return {double(row.low_limit), double(row.high_limit)};
    case kSlSliderFixed:
    case kSlFixed:
      return {row.low_limit / kFixedOne, row.high_limit / kFixedOne};
    case kSlFract:
      return {row.low_limit / kFractOne, row.high_limit / kFractOne};
    case kSlSliderDouble:
    case kSlSliderFloat:
    case kSlFloat:
    case kSlDouble:
      return {row.low_limit_real, row.high_limit_real};
    default:  // radio buttons: the buttons are counted from 0
      return row.kind == kSlRadioButtons && row.second_extra > 0
                 ? ScriptValueRange{0, double(row.second_extra - 1)}
                 : ScriptValueRange{};
  }
}

std::string script_value_number_text(const script_list_element& row, const ScriptRowValue& value) {
  switch (row.kind) {
    case kSlSliderFixed:
    case kSlFixed:
      return format(value.integer / kFixedOne);
    case kSlFract:
      return format(value.integer / kFractOne);
    case kSlSliderDouble:
    case kSlSliderFloat:
    case kSlFloat:
    case kSlDouble:
      return format(value.real);
    default:
      return std::to_string(value.integer);
  }
}

bool read_script_value_number(const script_list_element& row, const std::string& text,
                              ScriptRowValue& value) {
  const ScriptValueRange range = script_value_range(row);
  switch (row.kind) {
    case kSlSliderFixed:
    case kSlFixed:
    case kSlFract: {
      double d = 0;
      const double one = row.kind == kSlFract ? kFractOne : kFixedOne;
      if (!real_number(text, &d) || !within(range, d)) return false;
      const double stored = d * one + 0.5;
      if (stored < -2147483648.0 || stored >= 2147483648.0) return false;
      value.integer = static_cast<std::int32_t>(stored);
      return true;
    }
    case kSlSliderDouble:
    case kSlSliderFloat:
    case kSlFloat:
    case kSlDouble: {
      double d = 0;
      if (!real_number(text, &d) || !within(range, d)) return false;
      value.real = d;
      return true;
    }
    default: {
      long long v = 0;
      if (!whole_number(text, &v) || !within(range, double(v))) return false;
      // The number typed is what is tested: a 16-bit value takes no more than 16 bits hold.
      const bool fits = short_kind(row.kind)          ? v >= -32768 && v <= 32767
                        : row.kind == kSlSliderUShort ? v >= 0 && v <= 65535
                                                      : v >= INT32_MIN && v <= INT32_MAX;
      if (!fits) return false;
      value.integer = static_cast<std::int32_t>(v);
      return true;
    }
  }
}
