#include "documents/print/PrintFragments.h"

#include <cstdarg>
#include <cstdio>

std::string print_fragment(short index) {
  std::string text = get_post_string(index);
  // A missing entry reads as its key between tildes, which is no PostScript at all.
  if (text.size() >= 2 && text.front() == '~' && text.back() == '~') return {};
  return text;
}

std::string format_fragment(char const* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int const length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (length > 0) {
    out.resize(std::size_t(length) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(std::size_t(length));
  }
  va_end(again);
  return out;
}
