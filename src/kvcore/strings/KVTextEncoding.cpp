#include "kvcore/strings/KVTextEncoding.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

#include <iterator>
#include <string>

#include "kvcore/strings/Utf8Step.h"

namespace {

bool gJapanSystem = false;

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

char const* IconvName(KVTextEncoding encoding) {
  switch (encoding) {
    case KVTextEncoding::kMacRoman:
      return "MACINTOSH";
    case KVTextEncoding::kShiftJIS:
      return "SHIFT_JIS";
    case KVTextEncoding::kUTF8:
      return "UTF-8";
    case KVTextEncoding::kUTF16:
      return kLittleEndian ? "UTF-16LE" : "UTF-16BE";
    case KVTextEncoding::kUTF32:
      return kLittleEndian ? "UTF-32LE" : "UTF-32BE";
  }
  return "UTF-8";
}

constexpr int kEncodingCount = 5;

// Opening a converter costs far more than a short conversion, so each thread keeps one per
// pair of encodings for its lifetime. The table itself is plain data (constant-initialised, never
// destroyed); a separate closer, armed when the first converter opens, closes them all when the
// thread ends and marks the table closed. Text converted after that -- by a static object's
// clean-up at exit, or a later thread-local destructor -- gets a converter of its own for the one
// call instead of a closed one.
struct TConverterTable {
  iconv_t converters[kEncodingCount][kEncodingCount];  // nullptr: not opened yet
  bool closed;
};

constinit thread_local TConverterTable tConverters{};

iconv_t const kFailed = reinterpret_cast<iconv_t>(-1);

struct TConverterCloser {
  bool armed = false;
  ~TConverterCloser() {
    tConverters.closed = true;
    for (auto& row : tConverters.converters)
      for (iconv_t& cd : row) {
        if (cd) iconv_close(cd);
        cd = nullptr;
      }
  }
};

thread_local TConverterCloser tCloser;

// A converter from `from` to `to`: the thread's cached one, or, once the cache has closed, one
// opened for the caller alone (closed again when this goes).
class TConverter {
 public:
  TConverter(KVTextEncoding from, KVTextEncoding to) {
    if (tConverters.closed) {
      fCd = iconv_open(IconvName(to), IconvName(from));
      fOwned = fCd != kFailed;
      return;
    }
    iconv_t& cd = tConverters.converters[static_cast<int>(from)][static_cast<int>(to)];
    if (!cd) {
      iconv_t const opened = iconv_open(IconvName(to), IconvName(from));
      if (opened == kFailed) return;
      tCloser.armed = true;  // registers the closer for this thread's end
      cd = opened;
    }
    fCd = cd;
  }
  ~TConverter() {
    if (fOwned) iconv_close(fCd);
  }
  TConverter(TConverter const&) = delete;
  TConverter& operator=(TConverter const&) = delete;

  bool valid() const { return fCd != kFailed; }
  iconv_t get() const { return fCd; }

 private:
  iconv_t fCd = kFailed;
  bool fOwned = false;
};

bool IsUnicodeForm(KVTextEncoding e) {
  return e == KVTextEncoding::kUTF8 || e == KVTextEncoding::kUTF16 || e == KVTextEncoding::kUTF32;
}

// The code points of well-formed text in one of the Unicode forms (native byte order, as the
// converter is asked for); false for anything else, which the converter then judges.
bool DecodeUnicode(std::string_view in, KVTextEncoding from, std::u32string& out) {
  out.clear();
  out.reserve(in.size());
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const auto* end = p + in.size();
  const auto scalar = [](std::uint32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); };
  switch (from) {
    case KVTextEncoding::kUTF8:
      for (std::uint32_t c = 0; p < end; out.push_back(c))
        if (!next_utf8(p, end, c)) return false;
      return true;
    case KVTextEncoding::kUTF16: {
      if (in.size() % 2) return false;
      for (std::size_t i = 0; i < in.size(); i += 2) {
        char16_t unit;
        std::memcpy(&unit, p + i, 2);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 2 < in.size()) {
          char16_t low;
          std::memcpy(&low, p + i + 2, 2);
          if (low < 0xDC00 || low > 0xDFFF) return false;
          out.push_back(0x10000 + ((std::uint32_t(unit) - 0xD800) << 10) + (low - 0xDC00));
          i += 2;
          continue;
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) return false;
        out.push_back(unit);
      }
      return true;
    }
    case KVTextEncoding::kUTF32: {
      if (in.size() % 4) return false;
      for (std::size_t i = 0; i < in.size(); i += 4) {
        std::uint32_t c;
        std::memcpy(&c, p + i, 4);
        if (!scalar(c)) return false;
        out.push_back(c);
      }
      return true;
    }
    default:
      return false;
  }
}

void EncodeUnicode(const std::u32string& points, KVTextEncoding to, std::string& out) {
  out.clear();
  const auto unit16 = [&out](std::uint32_t u) {
    const char16_t unit = char16_t(u);
    out.append(reinterpret_cast<const char*>(&unit), 2);
  };
  for (std::uint32_t c : points) {
    if (to == KVTextEncoding::kUTF32) {
      out.append(reinterpret_cast<const char*>(&c), 4);
    } else if (to == KVTextEncoding::kUTF16) {
      if (c >= 0x10000) {
        unit16(0xD800 + ((c - 0x10000) >> 10));
        unit16(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        unit16(c);
      }
    } else {
      append_utf8(out, c);
    }
  }
}

// The characters of Mac Roman's bytes 0x80-0xFF as the system's converter has them (0xDB the euro
// sign, 0xF0 the Apple logo in the private use area); 0x00-0x7F are ASCII's.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x0394, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xE01E, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

void DecodeMacRoman(std::string_view in, std::u32string& out) {
  out.clear();
  out.reserve(in.size());
  for (char c : in) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(b < 0x80 ? b : kMacRomanHigh[b - 0x80]);
  }
}

// False when a character has no Mac Roman byte. The tag characters (U+E0000-E007F) are dropped,
// as the converter drops them.
bool EncodeMacRoman(const std::u32string& points, std::string& out) {
  out.clear();
  out.reserve(points.size());
  for (std::uint32_t c : points) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    if (c >= 0xE0000 && c <= 0xE007F) continue;
    const auto* at = std::find(std::begin(kMacRomanHigh), std::end(kMacRomanHigh), c);
    if (at == std::end(kMacRomanHigh)) return false;
    out.push_back(static_cast<char>(0x80 + (at - std::begin(kMacRomanHigh))));
  }
  return true;
}

}  // namespace

bool KVIsJapanSystem() { return gJapanSystem; }

bool KVSetJapanSystem(bool japanese) {
  bool const previous = gJapanSystem;
  gJapanSystem = japanese;
  return previous;
}

KVTextEncoding KVSystemTextEncoding() {
  return KVIsJapanSystem() ? KVTextEncoding::kShiftJIS : KVTextEncoding::kMacRoman;
}

std::size_t KVMaxBytesPerUnit(KVTextEncoding encoding) {
  switch (encoding) {
    case KVTextEncoding::kMacRoman:
      return 1;
    case KVTextEncoding::kShiftJIS:
      return 2;
    case KVTextEncoding::kUTF8:
      return 3;
    case KVTextEncoding::kUTF16:
      return 2;
    case KVTextEncoding::kUTF32:
      return 4;
  }
  return 4;
}

bool KVConvertText(std::string_view in, KVTextEncoding from, KVTextEncoding to, std::string& out) {
  out.clear();
  if (in.empty()) return true;
  // UTF-8 and Mac Roman agree on ASCII: such text (most names, a font list's thousand faces)
  // is its own conversion, without the converter.
  auto const asciiSame = [](KVTextEncoding e) {
    return e == KVTextEncoding::kUTF8 || e == KVTextEncoding::kMacRoman;
  };
  if (asciiSame(from) && asciiSame(to) &&
      std::all_of(in.begin(), in.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    out.assign(in);
    return true;
  }
  // Between the Unicode forms well-formed text converts by arithmetic: no converter to load
  // (the file paths and names start-up handles go through UTF-16).
  if (IsUnicodeForm(from) && IsUnicodeForm(to)) {
    std::u32string points;
    if (DecodeUnicode(in, from, points)) {
      EncodeUnicode(points, to, out);
      return true;
    }
  }
  // Mac Roman and the Unicode forms convert by the table: no converter to load.
  if (from == KVTextEncoding::kMacRoman && IsUnicodeForm(to)) {
    std::u32string points;
    DecodeMacRoman(in, points);
    EncodeUnicode(points, to, out);
    return true;
  }
  if (IsUnicodeForm(from) && to == KVTextEncoding::kMacRoman) {
    std::u32string points;
    std::string bytes;
    if (!DecodeUnicode(in, from, points) || !EncodeMacRoman(points, bytes)) return false;
    out = std::move(bytes);
    return true;
  }
  TConverter const converter(from, to);
  if (!converter.valid()) return false;
  iconv_t cd = converter.get();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state

  std::string result(in.size() * 2 + 16, '\0');
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  std::size_t used = 0;
  for (;;) {
    char* outPtr = result.data() + used;
    std::size_t outLeft = result.size() - used;
    std::size_t const rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    used = result.size() - outLeft;
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno != E2BIG) return false;  // EILSEQ or EINVAL: malformed or unrepresentable input
    result.resize(result.size() * 2);
  }
  // Flush any closing shift sequence of the target.
  for (;;) {
    char* outPtr = result.data() + used;
    std::size_t outLeft = result.size() - used;
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
      used = result.size() - outLeft;
      break;
    }
    if (errno != E2BIG) return false;
    result.resize(result.size() * 2);
  }
  result.resize(used);
  out = std::move(result);
  return true;
}

bool KVDecodeToUTF16(std::string_view in, KVTextEncoding from, std::u16string& out) {
  out.clear();
  std::string bytes;
  if (!KVConvertText(in, from, KVTextEncoding::kUTF16, bytes)) return false;
  out.resize(bytes.size() / sizeof(char16_t));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(char16_t));
  return true;
}

bool KVEncodeFromUTF16(std::u16string_view in, KVTextEncoding to, std::string& out) {
  return KVConvertText(
      std::string_view(reinterpret_cast<char const*>(in.data()), in.size() * sizeof(char16_t)),
      KVTextEncoding::kUTF16, to, out);
}
