/*
 * Fetches numbered strings, from the installed source if there is one and otherwise from the
 * string table. The wide overload does the lookup and the other two convert its result, except
 * that the byte overload copies a source's entry as it stands.
 */
#include "framework/IndexString.h"

#include <cstring>
#include <string>

#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace {

IndexStringSource g_source = nullptr;

// A number as std::to_wstring writes it, without going through the wide printf that costs.
void AppendNumber(std::wstring& out, short number) {
  wchar_t digits[8];
  int count = 0;
  // Widened to int before negating, so -32768 gives 32768; five digits at most, which fit the
  // buffer.
  unsigned magnitude = number < 0 ? unsigned(-int(number)) : unsigned(number);
  do {
    digits[count++] = wchar_t(L'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (number < 0) out += L'-';
  while (count) out += digits[--count];
}

std::wstring KeyOf(short list, short index) {
  std::wstring key;
  // Two numbers of up to six characters and the underscore: "-32768_-32768" is 13.
  key.reserve(13);
  AppendNumber(key, list);
  key += L'_';
  AppendNumber(key, index);
  return key;
}

}  // namespace

void SetIndexStringSource(IndexStringSource source) { g_source = source; }

void GetIndexString(std::wstring& out, short list, short index) {
  if (g_source) {
    unsigned char const* s = g_source(list, index);
    out = s ? std::wstring(TKVStringUTF8(s)) : std::wstring();
    return;
  }
  static const std::wstring kSection = L"Str#";
  out = Vonti::Tessary::Framework::String::Table::instance().getString(kSection, KeyOf(list, index));
}

void GetIndexString(TKVStringUTF8& out, short list, short index) {
  std::wstring text;
  GetIndexString(text, list, index);
  out = text;
}

void GetIndexString(unsigned char* out, short list, short index) {
  if (!out) return;
  if (g_source) {
    unsigned char const* s = g_source(list, index);
    // Byte 0 holds the length, so one byte more than that is copied.
    if (s) std::memcpy(out, s, std::size_t(s[0]) + 1);
    else out[0] = 0;
    return;
  }
  std::wstring text;
  GetIndexString(text, list, index);
  WideToPascal(text, out);
}
