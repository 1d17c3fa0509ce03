#include "documents/ShortenFileName.h"

#include <string>

void shortenFileName(TKVStringUTF8& name, std::size_t most) {
  std::wstring const wide = name;
  if (wide.size() <= most || most == 0) return;
  // The ellipsis takes one place; the start keeps the larger half.
  std::size_t const keep = most - 1, head = (keep + 1) / 2, tail = keep - head;
  name = wide.substr(0, head) + L"\u2026" + wide.substr(wide.size() - tail);
}
