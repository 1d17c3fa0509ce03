#include "framework/IndexString.h"

#include <cstring>

#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace {

IndexStringSource g_source = nullptr;

std::wstring KeyOf(short list, short index) { return std::to_wstring(list) + L"_" + std::to_wstring(index); }

}  // namespace

void SetIndexStringSource(IndexStringSource source) { g_source = source; }

void GetIndexString(std::wstring& out, short list, short index) {
  if (g_source) {
    unsigned char const* s = g_source(list, index);
    out = s ? std::wstring(TKVStringUTF8(s)) : std::wstring();
    return;
  }
  out = Vonti::Tessary::Framework::String::Table::instance().getString(L"Str#", KeyOf(list, index));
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
    if (s) std::memcpy(out, s, std::size_t(s[0]) + 1);
    else out[0] = 0;
    return;
  }
  std::wstring text;
  GetIndexString(text, list, index);
  WideToPascal(text, out);
}
