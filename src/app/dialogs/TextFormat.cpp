/*
 * Expands a message format in one pass, taking arguments strictly in order: "%d of %s" with 3 and
 * "Ink" gives "3 of Ink".
 */
#include "app/dialogs/TextFormat.h"

#include <cstdio>

std::string FormatMessage(const std::string& format, const std::vector<FormatArgument>& arguments) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // A '%' at the very end has no conversion letter and is copied like any other character.
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    const char conversion = format[i + 1];
    if (conversion == '%') {
      out += '%';
      ++i;
      continue;
    }
    const FormatArgument* arg = next < arguments.size() ? &arguments[next] : nullptr;
    const long* number = arg ? std::get_if<long>(arg) : nullptr;
    const std::string* text = arg ? std::get_if<std::string>(arg) : nullptr;
    if ((conversion == 'd' || conversion == 'c' || conversion == 'x') && number) {
      char buffer[32];
      if (conversion == 'c') {
        out += static_cast<char>(*number);
      } else {
        std::snprintf(buffer, sizeof buffer, conversion == 'd' ? "%ld" : "%lx", *number);
        out += buffer;
      }
    } else if (conversion == 's' && text) {
      out += *text;
    } else {
      // Only the '%' is written; the letter follows as plain text on the next pass. The argument
      // is not used up, so "%s %d" with the single number 5 gives "%s 5".
      out += c;  // left as it stands
      continue;
    }
    ++next;
    ++i;
  }
  return out;
}
