#include "documents/print/PrintFragments.h"

#include <cstdarg>
#include <cstdio>

#include "documents/print/IPSWriter.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVString.h"

namespace {
constexpr short kFragmentList = 5;
}

void print_send(IPSWriter* writer, char const* text) {
  if (writer && text) writer->PS(text, -1);
}

std::string print_fragment(short index) {
  std::wstring text;
  GetIndexString(text, kFragmentList, index);
  // A missing entry reads as its key between tildes: no PostScript at all.
  if (text.size() >= 2 && text.front() == L'~' && text.back() == L'~') return {};
  return w_to_utf8(text);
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

void post_fragment(IPSWriter* writer, PSSend send, short index) {
  std::string const text = print_fragment(index);
  if (!text.empty()) send(writer, text.c_str());
}
