#include "kvcore/KVTextEncoding.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>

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
// pair of encodings for its lifetime.
class TConverterCache {
 public:
  ~TConverterCache() {
    for (auto& row : fConverters)
      for (iconv_t cd : row)
        if (cd != kNone) iconv_close(cd);
  }

  iconv_t Get(KVTextEncoding from, KVTextEncoding to) {
    iconv_t& cd = fConverters[static_cast<int>(from)][static_cast<int>(to)];
    if (cd == kNone) cd = iconv_open(IconvName(to), IconvName(from));
    return cd;
  }

  static inline iconv_t const kNone = reinterpret_cast<iconv_t>(-1);

 private:
  iconv_t fConverters[kEncodingCount][kEncodingCount] = {{kNone, kNone, kNone, kNone, kNone},
                                                         {kNone, kNone, kNone, kNone, kNone},
                                                         {kNone, kNone, kNone, kNone, kNone},
                                                         {kNone, kNone, kNone, kNone, kNone},
                                                         {kNone, kNone, kNone, kNone, kNone}};
};

thread_local TConverterCache tConverters;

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
  iconv_t cd = tConverters.Get(from, to);
  if (cd == TConverterCache::kNone) return false;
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
