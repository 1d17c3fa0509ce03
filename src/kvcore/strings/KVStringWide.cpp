// Conversions between wide strings (UTF-32), the byte encodings and UTF-16.
#include "kvcore/strings/KVString.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "kvcore/strings/KVUnicodeText.h"
#include "kvcore/strings/Utf8Step.h"

namespace {

std::string_view BytesOf(std::wstring const& ws) {
  return {reinterpret_cast<char const*>(ws.data()), ws.size() * sizeof(wchar_t)};
}

std::wstring WideFromBytes(std::string const& bytes) {
  std::wstring ws(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(ws.data(), bytes.data(), ws.size() * sizeof(wchar_t));
  return ws;
}

// Encodings whose bytes below 0x80 are ASCII, one character each (Shift-JIS is not one: its 0x5C
// is the yen sign).
bool AsciiCompatible(KVTextEncoding encoding) {
  return encoding == KVTextEncoding::kUTF8 || encoding == KVTextEncoding::kMacRoman;
}

// Well-formed UTF-8 decoded straight to UTF-32 (the string tables widen thousands of texts at
// start-up); false for anything else, which the converter then judges.
bool DecodeUtf8(std::string_view text, std::wstring& out) {
  out.clear();
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  std::uint32_t c = 0;
  while (p < end) {
    if (!next_utf8(p, end, c)) return false;
    out.push_back(wchar_t(c));
  }
  return true;
}

}  // namespace

static_assert(sizeof(wchar_t) == 4, "wide strings hold UTF-32");

// Most texts (keys, names, the interface's strings) are plain ASCII: those are widened and
// narrowed here, the others through the converter.
std::wstring multibyte_to_wide(std::string const& s, KVTextEncoding encoding) {
  if (AsciiCompatible(encoding)) {
    std::string_view const text(s.c_str());  // up to the first NUL, as the converter reads it
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::wstring(text.begin(), text.end());
    if (encoding == KVTextEncoding::kUTF8) {
      std::wstring wide;
      if (DecodeUtf8(text, wide)) return wide;
    }
  }
  std::string utf32;
  if (!KVConvertText(std::string_view(s.c_str()), encoding, KVTextEncoding::kUTF32, utf32)) return {};
  return WideFromBytes(utf32);
}

std::string wide_to_multibyte(std::wstring const& ws, KVTextEncoding encoding) {
  if (AsciiCompatible(encoding)) {
    bool ascii = true;
    for (wchar_t c : ws) ascii = ascii && static_cast<std::uint32_t>(c) < 0x80;
    if (ascii) {
      std::string out;
      out.reserve(ws.size());
      for (wchar_t c : ws) {
        if (c == L'\0') break;  // the result ends at the first NUL
        out.push_back(static_cast<char>(c));
      }
      return out;
    }
  }
  std::string out;
  if (!KVConvertText(BytesOf(ws), KVTextEncoding::kUTF32, encoding, out)) return {};
  // The result is a NUL-terminated text: it ends at the first NUL.
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::wstring mb_to_w(std::string const& s) { return multibyte_to_wide(s, KVSystemTextEncoding()); }

std::string w_to_mb(std::wstring const& ws) { return wide_to_multibyte(ws, KVSystemTextEncoding()); }

std::wstring utf8_to_w(std::string const& s) { return multibyte_to_wide(s, KVTextEncoding::kUTF8); }

std::string w_to_utf8(std::wstring const& ws) { return wide_to_multibyte(ws, KVTextEncoding::kUTF8); }

std::wstring utf16_to_w(std::u16string const& s) {
  // A unit that is half of a surrogate pair without its other half becomes '?'.
  std::u16string const units = KVReplaceLoneSurrogates(s, u'?');
  std::string utf32;
  std::string_view const bytes(reinterpret_cast<char const*>(units.data()), units.size() * sizeof(char16_t));
  if (!KVConvertText(bytes, KVTextEncoding::kUTF16, KVTextEncoding::kUTF32, utf32)) return {};
  return WideFromBytes(utf32);
}

std::u16string w_to_utf16(std::wstring const& ws) {
  std::string utf16;
  if (!KVConvertText(BytesOf(ws), KVTextEncoding::kUTF32, KVTextEncoding::kUTF16, utf16)) return {};
  std::u16string units(utf16.size() / sizeof(char16_t), u'\0');
  std::memcpy(units.data(), utf16.data(), units.size() * sizeof(char16_t));
  return units;
}
