// Text encodings of the foundation library and the conversions between them.
//
// Legacy byte text is in the system encoding: Mac Roman on the Western script this program
// runs with, Shift-JIS when the Japanese script is selected. Conversions go through iconv.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class KVTextEncoding {
  kMacRoman,
  kShiftJIS,
  kUTF8,
  kUTF16,  // host byte order, as char16_t units
  kUTF32,  // host byte order, as wchar_t units
};

// True when the system script is Japanese (double-byte characters in byte strings).
bool KVIsJapanSystem();

// The program runs with the Western script; tests switch to the Japanese script to exercise
// the double-byte rules. Returns the previous setting.
bool KVSetJapanSystem(bool japanese);

// The encoding of legacy byte text: Shift-JIS on a Japanese system, else Mac Roman.
KVTextEncoding KVSystemTextEncoding();

// The most bytes one UTF-16 unit can need in the encoding.
std::size_t KVMaxBytesPerUnit(KVTextEncoding encoding);

// Converts bytes from one encoding to another, all or nothing: false (and out left empty) when
// the input is malformed or holds a character the target cannot represent.
bool KVConvertText(std::string_view in, KVTextEncoding from, KVTextEncoding to, std::string& out);

// Convenience forms over UTF-16 units.
bool KVDecodeToUTF16(std::string_view in, KVTextEncoding from, std::u16string& out);
bool KVEncodeFromUTF16(std::u16string_view in, KVTextEncoding to, std::string& out);
