/*
 * Tests one UTF-16 unit for '0' to '9', checking the index first.
 */
#include "documents/saving/DocumentCommands.h"

bool isDigitAt(TKVStringUTF8 const& text, unsigned long index) {
  std::u16string const& units = text.GetUTF16();
  return index < units.size() && units[index] >= u'0' && units[index] <= u'9';
}
