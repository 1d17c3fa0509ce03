#include "documents/riff/RiffRows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/BigEndian.h"
#include "documents/riff/RiffStream.h"

void SplitPlanes(const std::uint32_t* pixels, long width, std::uint8_t* planes) {
  for (long i = 0; i < width; ++i) {
    const std::uint32_t p = pixels[i];
    planes[i] = static_cast<std::uint8_t>(p >> 24);
    planes[width + i] = static_cast<std::uint8_t>(p >> 16);
    planes[2 * width + i] = static_cast<std::uint8_t>(p >> 8);
    planes[3 * width + i] = static_cast<std::uint8_t>(p);
  }
}

void JoinPlanes(const std::uint8_t* planes, long width, std::uint32_t* pixels) {
  for (long i = 0; i < width; ++i)
    pixels[i] = std::uint32_t(planes[i]) << 24 | std::uint32_t(planes[width + i]) << 16 |
                std::uint32_t(planes[2 * width + i]) << 8 | planes[3 * width + i];
}

void DifferenceRow(std::uint8_t* row, std::uint8_t* previous, long bytes, bool first) {
  for (long i = bytes - 1; i >= 1; --i) row[i] = static_cast<std::uint8_t>(row[i] - row[i - 1]);
  if (first) {
    std::memcpy(previous, row, std::size_t(bytes));
    return;
  }
  for (long i = 0; i < bytes; ++i) {
    const std::uint8_t horizontal = row[i];
    row[i] = static_cast<std::uint8_t>(horizontal - previous[i]);
    previous[i] = horizontal;
  }
}

void UndoDifferences(std::uint8_t* row, std::uint8_t* previous, long bytes, bool first) {
  // One pass: the row above is added back (and kept for the next row), then the running sum
  // along the row.
  if (bytes <= 0) return;
  long i = 0;
  std::uint8_t sum = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: their running sum in four shifted adds, plus the sum so far.
  __m128i carry = _mm_setzero_si128();  // the sum so far, in every byte
  for (; bytes - i >= 16; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    if (!first) x = _mm_add_epi8(x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(previous + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(previous + i), x);
    x = _mm_add_epi8(x, _mm_slli_si128(x, 1));
    x = _mm_add_epi8(x, _mm_slli_si128(x, 2));
    x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
    x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
    x = _mm_add_epi8(x, carry);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), x);
    // The last byte into every byte.
    const __m128i high = _mm_shufflehi_epi16(_mm_unpackhi_epi8(x, x), 0xFF);
    carry = _mm_unpackhi_epi64(high, high);
  }
  if (i > 0) sum = row[i - 1];
#endif
  for (; i < bytes; ++i) {
    const auto vertical = static_cast<std::uint8_t>(first ? row[i] : row[i] + previous[i]);
    previous[i] = vertical;
    row[i] = sum = static_cast<std::uint8_t>(sum + vertical);
  }
}

std::uint32_t HuffmanRecord(const std::uint8_t* row, long bytes, const h_node* tree, std::uint8_t* record,
                            long limit) {
  // Coded in one pass; once the record passes the limit the codes are only measured. The bits
  // wait in `pending` and go out four bytes at a time; bits above the waiting ones are left there
  // (they fall off the top, and every store takes only the bits it needs).
  std::uint8_t* out = record + kRecordHeader;
  const std::uint8_t* const end = record + limit;
  std::uint64_t pending = 0;  // the last pendingBits bits are not stored yet
  int pendingBits = 0;        // at most 31 between codes, and a code has at most 31 bits
  unsigned long long bits = 0;
  for (long i = 1; i < bytes; ++i) {
    const h_node& leaf = tree[row[i]];
    const int length = leaf.flags & kHuffLengthMask;
    if (length == 0 || (leaf.flags & kHuffNeverSeen)) return 0xFFFF;
    bits += std::uint32_t(length);
    pending = (pending << length) | leaf.code;
    pendingBits += length;
    if (pendingBits >= 32) {
      pendingBits -= 32;
      if (end - out >= 4) {
        const auto word = static_cast<std::uint32_t>(pending >> pendingBits);
        out[0] = static_cast<std::uint8_t>(word >> 24);
        out[1] = static_cast<std::uint8_t>(word >> 16);
        out[2] = static_cast<std::uint8_t>(word >> 8);
        out[3] = static_cast<std::uint8_t>(word);
        out += 4;
      } else {
        out = const_cast<std::uint8_t*>(end);  // past the limit: only measured from here on
      }
    }
  }
  // The whole bytes still waiting.
  while (pendingBits >= 8 && out < end) {
    pendingBits -= 8;
    *out++ = static_cast<std::uint8_t>(pending >> pendingBits);
  }
  unsigned long long length = kRecordHeader + (bits + 7) / 8;
  length += length & 1;
  if (length >= 65536) return 0xFFFF;
  if (static_cast<long>(length) > limit) return static_cast<std::uint32_t>(length);
  // The last bits, then zeros up to the even length.
  std::uint8_t* const stop = record + length;
  if (pendingBits > 0 && out < stop) *out++ = static_cast<std::uint8_t>(pending << (8 - pendingBits));
  while (out < stop) *out++ = 0;
  record[0] = kRecordHuffman;
  record[1] = row[0];
  record[2] = static_cast<std::uint8_t>(length >> 8);
  record[3] = static_cast<std::uint8_t>(length);
  return static_cast<std::uint32_t>(length);
}

namespace {

// Four equal bytes begin at i.
bool run_at(const std::uint8_t* row, long i, long bytes) {
  return bytes - i >= 4 && row[i] == row[i + 1] && row[i] == row[i + 2] && row[i] == row[i + 3];
}

}  // namespace

std::uint32_t RunLengthRecord(const std::uint8_t* row, long bytes, std::uint8_t* record) {
  std::uint8_t* out = record + kRecordHeader;
  long i = 1;
  while (i < bytes) {
    const long left = bytes - i;
    if (run_at(row, i, bytes)) {
      long end = i + 4;
      while (end < bytes && row[end] == row[i]) ++end;
      for (long n = end - i; n > 0;) {
        const long packet = std::min(n, 256L);
        *out++ = 1;
        *out++ = static_cast<std::uint8_t>(packet - 1);
        *out++ = row[i];
        n -= packet;
      }
      i = end;
    } else {
      long end = left >= 4 ? i + 4 : bytes;
      while (end < bytes && !run_at(row, end, bytes)) ++end;
      for (long at = i; at < end;) {
        const long packet = std::min(end - at, 256L);
        *out++ = 0;
        *out++ = static_cast<std::uint8_t>(packet - 1);
        std::memcpy(out, row + at, std::size_t(packet));
        out += packet;
        at += packet;
      }
      i = end;
    }
  }
  long length = out - record;
  if (length & 1) {
    *out = 0;
    ++length;
  }
  const std::uint32_t stored = static_cast<std::uint32_t>(std::min(length, 65535L));
  record[0] = kRecordRunLength;
  record[1] = bytes > 0 ? row[0] : 0;
  record[2] = static_cast<std::uint8_t>(stored >> 8);
  record[3] = static_cast<std::uint8_t>(stored);
  return length > 65535 ? 65535u : stored;
}

std::uint8_t ChooseRecord(std::uint32_t huffman, std::uint32_t runLength, long limit) {
  const auto l = static_cast<std::uint32_t>(limit);
  if (huffman <= l) return runLength < huffman ? kRecordRunLength : kRecordHuffman;
  return runLength <= l ? kRecordRunLength : kRecordRaw;
}

namespace {

// A lookup slot: kSlotLeaf with the first byte (bits 0-7), its code's length (bits 16-19) and the
// length of all the codes the slot finishes (bits 20-23), with kSlotPair when the bits also hold
// the whole code of a second byte (bits 8-15); kSlotBad; or else the entry the walk reaches.
constexpr std::uint32_t kSlotLeaf = 0x80000000u, kSlotBad = 0x40000000u, kSlotPair = 0x20000000u;

constexpr int FirstLength(std::uint32_t slot) { return int(slot >> 16) & 0xF; }
constexpr int SlotLength(std::uint32_t slot) { return int(slot >> 20) & 0xF; }

// The next value after `entry` for one bit: a leaf, an entry number, or -1 when
// it leads outside the dictionary.
int Step(const dictent* dictionary, int entries, int entry, bool one, std::uint16_t& leaf) {
  const std::uint16_t v = one ? dictionary[entry].one : dictionary[entry].zero;
  if (v & 0x8000) {
    leaf = v;
    return -2;
  }
  return v < entries ? int(v) : -1;
}

// Walks the code in the bits of `pattern` from bit `from` (of kLookupBits, the first the most
// significant): the length it takes to a leaf (and the leaf), 0 when the bits end first (`entry`
// then the entry reached), or -1 when it leads outside the dictionary.
int WalkPattern(const dictent* dictionary, int entries, std::uint32_t pattern, int from, std::uint16_t& leaf,
                int& entry) {
  entry = entries > 0 ? 0 : -1;
  for (int i = from; i < kLookupBits; ++i) {
    if (entry < 0) return -1;
    entry = Step(dictionary, entries, entry, (pattern >> (kLookupBits - 1 - i)) & 1, leaf);
    if (entry == -2) return i + 1 - from;
  }
  return entry < 0 ? -1 : 0;
}

}  // namespace

void BuildHuffmanLookup(const dictent* dictionary, int entries, HuffmanLookup& lookup) {
  for (std::uint32_t pattern = 0; pattern < (1u << kLookupBits); ++pattern) {
    std::uint16_t leaf = 0;
    int entry = -1;
    const int length = WalkPattern(dictionary, entries, pattern, 0, leaf, entry);
    std::uint32_t slot = kSlotBad;
    if (length > 0) {
      slot = kSlotLeaf | std::uint32_t(length) << 20 | std::uint32_t(length) << 16 | (leaf & 0xFFu);
      std::uint16_t second = 0;
      int unused = 0;
      const int more =
          length < kLookupBits ? WalkPattern(dictionary, entries, pattern, length, second, unused) : 0;
      if (more > 0)
        slot = kSlotLeaf | kSlotPair | std::uint32_t(length + more) << 20 | std::uint32_t(length) << 16 |
               std::uint32_t(second & 0xFF) << 8 | (leaf & 0xFFu);
    } else if (length == 0) {
      slot = std::uint32_t(entry);
    }
    lookup.slot[pattern] = slot;
  }
}

const HuffmanLookup& CachedLookup(CachedHuffmanLookup& cache, const dictent* dictionary, int entries) {
  static_assert(sizeof(dictent) == 4 && sizeof cache.from == 4 * kMaxDictionaryEntries);
  const std::size_t bytes = std::size_t(std::clamp(entries, 0, kMaxDictionaryEntries)) * sizeof(dictent);
  if (cache.entries != entries || std::memcmp(cache.from, dictionary, bytes) != 0) {
    BuildHuffmanLookup(dictionary, entries, cache.lookup);
    std::memcpy(cache.from, dictionary, bytes);
    cache.entries = entries;
  }
  return cache.lookup;
}

bool DecodeHuffman(const std::uint8_t* body, long bodyBytes, const dictent* dictionary, int entries,
                   std::uint8_t* row, long bytes, const HuffmanLookup* lookup) {
  if (entries <= 0 && bytes > 1) return false;
  // The bits not yet decoded, most significant first: `have` of them in `buffer`. Below them the
  // buffer may already hold the bits that follow (a whole word is read at once), never other bits.
  std::uint64_t buffer = 0;
  int have = 0;
  long next = 0;
  const auto refill = [&] {
    if (have <= 56 && bodyBytes - next >= 8) {
      buffer |= platform::loadBE<std::uint64_t>(body + next) >> have;
      next += (63 - have) >> 3;
      have |= 56;
      return;
    }
    while (have <= 56 && next < bodyBytes) {
      buffer |= std::uint64_t(body[next++]) << (56 - have);
      have += 8;
    }
  };
  // The rest of a code from `entry` on, a bit at a time; its byte into row[i].
  const auto walk = [&](int entry, long i) {
    for (;;) {
      if (have == 0) {
        refill();
        if (have == 0) return false;  // the record ran out of bits
      }
      const bool one = (buffer >> 63) != 0;
      buffer <<= 1;
      --have;
      std::uint16_t leaf = 0;
      entry = Step(dictionary, entries, entry, one, leaf);
      if (entry == -2) {
        row[i] = static_cast<std::uint8_t>(leaf);
        return true;
      }
      if (entry < 0) return false;  // leads outside the dictionary
    }
  };
  long i = 1;
  if (!lookup) {
    for (; i < bytes; ++i)
      if (!walk(0, i)) return false;
    return true;
  }
  constexpr int kSlotsPerWord = 4;  // 4 x 12 bits of the 56 a refill leaves at least
  while (i < bytes) {
    // While the body has a whole word and the row room for every slot's two bytes, the slots are
    // taken without checks: a refill leaves at least 56 bits, more than the slots can use.
    if (bodyBytes - next >= 8 && bytes - i > 2 * kSlotsPerWord) {
      buffer |= platform::loadBE<std::uint64_t>(body + next) >> have;
      next += (63 - have) >> 3;
      have |= 56;
      int k = 0;
      for (; k < kSlotsPerWord; ++k) {
        const std::uint32_t slot = lookup->slot[buffer >> (64 - kLookupBits)];
        if (!(slot & kSlotLeaf)) break;
        row[i] = static_cast<std::uint8_t>(slot);
        row[i + 1] = static_cast<std::uint8_t>(slot >> 8);  // replaced next when no pair
        const int length = SlotLength(slot);
        buffer <<= length;
        have -= length;
        i += (slot & kSlotPair) ? 2 : 1;
      }
      if (k == kSlotsPerWord) continue;
    }
    // One code with every check: near the ends, or a code longer than the lookup.
    refill();
    const std::uint32_t slot = lookup->slot[buffer >> (64 - kLookupBits)];
    if (slot & kSlotLeaf) {
      const int length = FirstLength(slot);
      if (length > have) return false;  // the record ran out of bits
      row[i++] = static_cast<std::uint8_t>(slot);
      buffer <<= length;
      have -= length;
      continue;
    }
    if ((slot & kSlotBad) || have < kLookupBits) return false;
    buffer <<= kLookupBits;
    have -= kLookupBits;
    if (!walk(int(slot), i++)) return false;
  }
  return true;
}

bool DecodeRunLength(const std::uint8_t* body, long bodyBytes, std::uint8_t* row, long bytes) {
  long at = 0, out = 1;
  while (bodyBytes - at > 1) {
    const std::uint8_t op = body[at];
    const long count = long(body[at + 1]) + 1;
    at += 2;
    if (out + count > bytes) return false;  // past the row
    if (op == 0) {
      if (bodyBytes - at < count) return false;
      std::memcpy(row + out, body + at, std::size_t(count));
      at += count;
    } else if (op == 1) {
      if (bodyBytes - at < 1) return false;
      std::memset(row + out, body[at], std::size_t(count));
      at += 1;
    } else {
      return false;
    }
    out += count;
  }
  return out == bytes;
}
