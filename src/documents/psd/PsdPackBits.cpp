/*
 * Packs and unpacks rows as packets of a signed header byte and data: a header h of 0 to 127
 * precedes h + 1 literal bytes, and one of -1 to -127 precedes a single byte to be repeated 1 - h
 * times. CompressRLE alternates runs and literals, while UnpackBits checks each packet against
 * both spans before copying it.
 */
#include "documents/psd/PsdPackBits.h"

namespace {
constexpr long kLongestPacket = 128;
}  // namespace

bool CompressRLE(std::uint8_t const* src, std::uint8_t* dst, long n, int* written) {
  if (!src || !dst || !written) return false;
  long i = 0;
  long out = 0;
  while (i < n) {
    std::uint8_t const b = src[i];
    long r = 0;
    while (i + r < n - 1 && src[i + r + 1] == b) ++r;
    i += r;  // the last byte of the run
    long header = 0;
    long count = 0;
    if (r == 0) {
      header = out++;
    } else {
      // r counts the copies after the first byte, so 300 equal bytes start with r = 299: two
      // packets of 128 leave r = 43, and the header -43 then stands for the last 44.
      while (r > kLongestPacket - 1) {
        dst[out++] = 0x81;  // 128 copies
        dst[out++] = b;
        r -= kLongestPacket;
      }
      if (r == 1) {
        // Two equal bytes cost no more as the start of a literal packet.
        header = out++;
        dst[out++] = b;
        dst[out++] = b;
        count = 2;
      } else {
        dst[out++] = std::uint8_t(-r);  // r = 0: a one-byte literal
        dst[out++] = b;
        header = out++;
      }
      ++i;
    }
    while (i < n && count < kLongestPacket) {
      // A literal packet stops before the next equal pair, so that the outer loop can measure it
      // as a run.
      if (i != n - 1 && src[i] == src[i + 1]) break;
      dst[out++] = src[i++];
      ++count;
    }
    // No literals were taken: the run packet is followed at once by another run or by the row's
    // end.
    if (count == 0) out = header;  // the reserved header is given back
    else dst[header] = std::uint8_t(count - 1);
  }
  *written = int(out);
  return true;
}

UnpackResult UnpackBits(std::span<std::uint8_t const> src, std::span<std::uint8_t> dst) {
  std::size_t in = 0;
  std::size_t out = 0;
  while (out < dst.size()) {
    if (in >= src.size()) return UnpackResult::kShortInput;
    auto const h = std::int8_t(src[in++]);
    if (h == -128) continue;  // no operation
    if (h >= 0) {
      std::size_t const len = std::size_t(h) + 1;
      if (out + len > dst.size()) return UnpackResult::kPastRowEnd;
      if (in + len > src.size()) return UnpackResult::kShortInput;
      for (std::size_t k = 0; k < len; ++k) dst[out++] = src[in++];
    } else {
      std::size_t const len = std::size_t(1 - h);
      if (out + len > dst.size()) return UnpackResult::kPastRowEnd;
      if (in >= src.size()) return UnpackResult::kShortInput;
      std::uint8_t const b = src[in++];
      for (std::size_t k = 0; k < len; ++k) dst[out++] = b;
    }
  }
  // A trailing no-operation byte also counts as left over, since the loop ends once dst is full.
  return in == src.size() ? UnpackResult::kOk : UnpackResult::kLeftOver;
}

char const* unpack_result_text(UnpackResult r) {
  switch (r) {
    case UnpackResult::kOk:
      return "complete";
    case UnpackResult::kShortInput:
      return "the compressed row ends early";
    case UnpackResult::kPastRowEnd:
      return "a run goes past the row's end";
    case UnpackResult::kLeftOver:
      return "the compressed row is longer than its pixels";
  }
  return "damaged";
}
