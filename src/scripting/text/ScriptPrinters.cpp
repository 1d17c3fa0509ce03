/*
 * Formats a parameter into a fixed buffer and hands the finished line to the script output,
 * converting 16.16 slider values to whole or decimal numbers on the way.
 */
#include "scripting/text/ScriptPrinters.h"

#include <cstdio>

#include "scripting/text/ScriptText.h"

namespace {

template <typename... Args>
void print_line(const char* format, Args... args) {
  char line[400];
  std::snprintf(line, sizeof line, format, args...);
  script_output(line);
}

}  // namespace

void output_slider_change(const char* keyword, std::int32_t value, SliderParameterType type) {
  switch (type) {
    case kSliderPercent:
      print_line("%s %ld percent\n", keyword, slider_whole_from_value(value, type));
      break;
    case kSliderDegrees:
      print_line("%s %ld degrees\n", keyword, slider_whole_from_value(value, type));
      break;
    case kSliderDecimal:
      // 98304 prints as 1.50000. Neighbouring 16.16 values lie about 0.000015 apart, so five
      // decimals are enough for to_fixed to round back to the same value.
      print_line("%s %10.5f\n", keyword, static_cast<double>(value) / 65536.0);
      break;
    case kSliderWhole:
      print_line("%s %ld\n", keyword, slider_whole_from_value(value, type));
      break;
  }
}

void output_check_box(const char* keyword, short value) {
  print_line(value ? "%s checked\n" : "%s unchecked\n", keyword);
}

void output_popup(const char* keyword, short value) { print_line("%s %d\n", keyword, int{value}); }
