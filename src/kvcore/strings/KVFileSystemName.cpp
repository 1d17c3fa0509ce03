// The decomposed UTF-8 form in which the Unicode string names files.
#include "kvcore/strings/KVStringUTF8.h"

#include <cstring>
#include <utf8proc.h>

#include "kvcore/strings/KVUnicodeText.h"

namespace {

bool Representation(std::u16string const& text, std::string& out) {
  if (text.find(u'\0') != std::u16string::npos) return false;  // a NUL would silently cut the name short
  std::string utf8;
  if (!KVUnitsToUTF8(text, utf8)) return false;
  return KVMapUTF8(utf8, UTF8PROC_DECOMPOSE | UTF8PROC_STABLE, out);
}

}  // namespace

bool GetFileSystemRepresentation(std::u16string const& text, char* buf, long max) {
  std::string form;
  if (!buf || max <= 0 || !Representation(text, form) || form.size() + 1 > static_cast<unsigned long>(max))
    return false;
  std::memcpy(buf, form.data(), form.size());
  buf[form.size()] = 0;
  return true;
}

std::size_t GetMaximumFileSystemRepresentationLength(std::u16string const& text) {
  std::string form;
  if (!Representation(text, form)) return 0;
  return form.size() + 1;
}
