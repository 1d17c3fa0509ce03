#include "documents/files/ShortenFileName.h"

#include <string>

void shortenFileName(TKVStringUTF8& name, std::size_t most) {
  std::u16string const units = name.GetUTF16();
  if (units.size() <= most || most <= 3) return;
  // Three dots take three places; the start keeps the larger half of the rest.
  std::size_t const tail = (most - 3) / 2, head = most - 3 - tail;
  name.FromUTF16(units.substr(0, head) + u"..." + units.substr(units.size() - tail));
}
