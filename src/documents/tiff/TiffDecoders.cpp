/*
 * Turns compressed strip bytes into pixels. LZW_uncompress handles a whole strip in one call and
 * rebuilds its table at the start, while the row decoders share a TiffStripReader that
 * start_scan_unpack must set up first and that carries the position from row to row. That reader
 * holds two independent cursors: PackBits and the 4-bit code advance `instrip`, the CCITT rows
 * advance the bit reader, so a strip must be read with one kind only. Failure is reported by
 * return value, and the output may then be partly filled.
 */
#include "documents/tiff/TiffDecoders.h"

#include "documents/tiff/CcittRuns.h"

#include <algorithm>
#include <cstring>

void LZW_decode_init(LzwTables& t) {
  for (int c = 0; c < 256; ++c)
    t.LZW_decode_dictionary[std::size_t(c)] = {0, 1, std::uint8_t(c), std::uint8_t(c)};
  // Length 0 marks a code as undefined, which the decoder relies on to recognise the code being
  // defined, so old entries must be wiped.
  std::fill(t.LZW_decode_dictionary.begin() + 256, t.LZW_decode_dictionary.end(), LzwTables::Entry{});
}

namespace {

// Codes of 9 to 12 bits, most significant bit first, from a 32-bit accumulator.
class CodeReader {
 public:
  CodeReader(std::uint8_t const* in, std::size_t n) : in_(in), end_(in + n) {}
  // -1 when the strip ends before the code does.
  int read(int width) {
    while (bits_ < width) {
      if (in_ == end_) return -1;
      // At most 11 bits are waiting when a byte is added, so no more than 19 matter at once; older
      // bits shift out at the top harmlessly, and read masks off what remains of them.
      acc_ = acc_ << 8 | *in_++;
      bits_ += 8;
    }
    bits_ -= width;
    return int((acc_ >> bits_) & ((1u << width) - 1));
  }

 private:
  std::uint8_t const* in_;
  std::uint8_t const* end_;
  std::uint32_t acc_ = 0;
  int bits_ = 0;
};

// The width grows one code early, as TIFF's LZW requires: with 510 as the next free code it is 9
// bits, with 511 already 10, although 511 itself would fit in 9.
int width_for(int nextFree) {
  return nextFree >= 2047 ? 12 : nextFree >= 1023 ? 11 : nextFree >= 511 ? 10 : 9;
}

// Writes the string of `code` (`length` bytes) backwards from its last byte.
void PutString(LzwTables const& t, int code, std::uint8_t* out, std::size_t length) {
  // Each entry knows only its last byte and its prefix, so the string comes out from the end. The
  // count stops the walk, not the prefix, because single bytes have prefix 0, which is itself a
  // valid code.
  for (std::size_t i = length; i-- > 0;) {
    LzwTables::Entry const& e = t.LZW_decode_dictionary[std::size_t(code)];
    out[i] = e.last;
    code = e.prefix;
  }
}

}  // namespace

bool LZW_uncompress(LzwTables& t, std::uint8_t const* input, std::size_t inputBytes, std::uint8_t* output,
                    long room, long* written) {
  LZW_decode_init(t);
  CodeReader codes(input, inputBytes);
  std::uint8_t* out = output;
  int nextFree = kLzwFirstFree;
  int width = 9;
  // A strip that does not begin with Clear starts from an empty previous string.
  int previous = -1;
  auto done = [&](bool ok) {
    if (written) *written = long(out - output);
    return ok;
  };
  auto& dict = t.LZW_decode_dictionary;
  for (;;) {
    // Tested before every code, the end code included, so decoding stops as soon as the room is
    // down to the reserve.
    if (room <= kLzwReserve) return done(false);
    int const code = codes.read(width);
    // A code equal to nextFree passes here: it is the one about to be defined, handled below.
    if (code < 0 || code > nextFree || code >= kLzwCodes) return done(false);
    if (code == kLzwEnd) return done(true);
    if (code == kLzwClear) {
      // Clears one after another are one Clear.
      LZW_decode_init(t);
      nextFree = kLzwFirstFree;
      width = 9;
      previous = -1;
      continue;
    }
    LzwTables::Entry const entry = dict[std::size_t(code)];
    std::size_t length;
    std::uint8_t first;
    if (entry.length) {
      length = entry.length;
      first = entry.first;
    } else {
      // The code being defined: the previous string followed by its own first byte.
      if (code != nextFree || previous < 0) return done(false);
      length = std::size_t(dict[std::size_t(previous)].length) + 1;
      first = dict[std::size_t(previous)].first;
    }
    if (long(length) > room) return done(false);
    if (entry.length) {
      PutString(t, code, out, length);
    } else {
      // The last byte is written separately because the table has no entry for this string until
      // the step below.
      PutString(t, previous, out, length - 1);
      out[length - 1] = first;
    }
    out += length;
    room -= long(length);
    // A full table takes no more strings until the next Clear.
    if (previous >= 0 && nextFree < kLzwCodes) {
      LzwTables::Entry const& before = dict[std::size_t(previous)];
      dict[std::size_t(nextFree)] = {std::uint16_t(previous), std::uint16_t(before.length + 1), first,
                                     before.first};
      ++nextFree;
      if (nextFree < kLzwCodes) width = width_for(nextFree);
    }
    previous = code;
  }
}

// The bit reader starts with the first byte already loaded, so byteptr points at the second. An
// empty strip starts out overrun, as there is no byte to load. The strip is not copied and must
// outlive the reader.
void start_scan_unpack(TiffStripReader& s, std::uint8_t const* strip, std::size_t stripBytes, long room) {
  s.orgstrip = s.instrip = strip;
  s.stripEnd = strip + stripBytes;
  s.inbytesleft = room;
  s.byteptr = strip;
  s.val = stripBytes ? *strip : 0;
  s.bitnum = 7;
  s.overrun = stripBytes == 0;
  if (stripBytes) s.byteptr = strip + 1;
}

// overrun is never cleared here, so a caller may read several bits and test it once afterwards.
int nextbit(TiffStripReader& s) {
  if (s.bitnum < 0) {
    if (s.byteptr >= s.stripEnd) {
      s.overrun = true;
      return 0;
    }
    s.val = *s.byteptr++;
    s.bitnum = 7;
  }
  return int((s.val >> s.bitnum--) & 1);
}

void bitoutstart(TiffStripReader& s, std::uint8_t* row, std::size_t rowBytes) {
  s.bitoutptr = row;
  s.bitoutend = row + rowBytes;
  s.bitindex = 7;
}

void put_white_run(TiffStripReader& s, int count) {
  // The row was cleared: white bits are skipped.
  long const bits = long(7 - s.bitindex) + count;
  s.bitoutptr += bits / 8;
  s.bitindex = 7 - int(bits % 8);
}

void put_black_run(TiffStripReader& s, int count) {
  while (count > 0 && s.bitoutptr < s.bitoutend) {
    // Whole bytes are written only from a byte boundary; elsewhere bits are set one by one,
    // leaving the neighbouring bits of the byte alone.
    if (s.bitindex == 7 && count >= 8) {
      *s.bitoutptr++ = 0xFF;
      count -= 8;
      continue;
    }
    *s.bitoutptr |= std::uint8_t(1u << s.bitindex);
    --count;
    if (--s.bitindex < 0) {
      s.bitindex = 7;
      ++s.bitoutptr;
    }
  }
}

// One shared table, returned by reference: a change made through it holds for every later user.
CcittRunReaders& ccitt_run_readers() {
  static CcittRunReaders readers{ccitt_strip_white_run, ccitt_strip_black_run};
  return readers;
}

bool next_CCITT_scan(TiffStripReader& s, CcittRunReaders const& runs, std::uint8_t* row, std::size_t rowBytes,
                     int width) {
  if (!runs.white || !runs.black) return false;
  // Every row begins on a byte boundary.
  if (s.bitnum != 7 && s.bitnum >= 0) s.bitnum = -1;
  // Needed before the runs: white runs only move the position and black runs only set bits, so old
  // contents would show through.
  std::memset(row, 0, rowBytes);
  bitoutstart(s, row, rowBytes);
  int position = 0;
  while (position < width) {
    // Runs alternate beginning with white, so a row that starts black opens with a white run of 0.
    // Each run is cut to the pixels left, which keeps the writer within `width`.
    int run = runs.white(s);
    if (run < 0 || s.overrun) return false;
    run = std::min(run, width - position);
    put_white_run(s, run);
    position += run;
    if (position >= width) break;
    run = runs.black(s);
    if (run < 0 || s.overrun) return false;
    run = std::min(run, width - position);
    put_black_run(s, run);
    position += run;
  }
  return true;
}

bool next_packbits_scan(TiffStripReader& s, std::uint8_t* row, std::size_t rowBytes) {
  std::size_t o = 0;
  std::uint8_t const* p = s.instrip;
  while (o < rowBytes) {
    if (p >= s.stripEnd) return false;
    // Read as signed: 0x02 copies the next 3 bytes, 0xFE (-2) repeats the next byte 1 + 2 = 3
    // times, and -128 does nothing. A run that would cross the end of the row is a failure.
    int const n = std::int8_t(*p++);
    if (n == -128) continue;
    if (n >= 0) {
      std::size_t const count = std::size_t(n) + 1;
      if (std::size_t(s.stripEnd - p) < count || rowBytes - o < count) return false;
      std::memcpy(row + o, p, count);
      p += count;
      o += count;
    } else {
      std::size_t const count = std::size_t(1 - n);
      if (p >= s.stripEnd || rowBytes - o < count) return false;
      std::memset(row + o, *p++, count);
      o += count;
    }
  }
  // The position is stored only once the row is complete; a failed row leaves the reader where it
  // was.
  s.inbytesleft -= long(p - s.instrip);
  s.instrip = p;
  return s.inbytesleft >= 0;
}

namespace {

// Lies outside every real delta, so it marks a slot that produces no pixel.
constexpr int kSkip = 0x100;
constexpr int delta2tab[4] = {0, 1, kSkip, -1};
constexpr int delta3tab[8] = {0, 1, 2, 3, kSkip, -3, -2, -1};

struct NibbleWriter {
  std::uint8_t* row;
  std::size_t rowBytes;
  int width;
  int count = 0;
  bool put(unsigned value) {
    // Pixels past the width are accepted and dropped, because one code can yield more pixels than
    // the row still needs.
    if (count >= width) return true;
    std::size_t const at = std::size_t(count) / 2;
    if (at >= rowBytes) return false;
    // The first pixel of a byte assigns it whole and so clears the low nibble; the row needs no
    // clearing beforehand.
    if (count % 2 == 0) row[at] = std::uint8_t((value & 15) << 4);
    else row[at] = std::uint8_t(row[at] | (value & 15));
    ++count;
    return true;
  }
};

}  // namespace

// The top two bits of each byte choose its meaning: repeat the last pixel, three 2-bit deltas, two
// 3-bit deltas, or a plain value. Each row starts again from 0, so no pixel value carries over
// between rows.
bool next_tscan_scan(TiffStripReader& s, std::uint8_t* row, std::size_t rowBytes, int width) {
  NibbleWriter out{row, rowBytes, width};
  unsigned last = 0;
  std::uint8_t const* p = s.instrip;
  while (out.count < width) {
    if (p >= s.stripEnd) return false;
    unsigned const code = *p++;
    switch (code >> 6) {
      case 0: {
        unsigned const run = code & 63;
        for (unsigned i = 0; i < run; ++i)
          if (!out.put(last)) return false;
        break;
      }
      case 1:
        // With the last pixel at 3, 0x5C holds the deltas 1, 3 and 0, meaning +1, -1 and 0, and
        // gives 4, 3, 3.
        for (int shift : {4, 2, 0}) {
          int const d = delta2tab[(code >> shift) & 3];
          if (d == kSkip) continue;
          last = (last + unsigned(d)) & 0xFF;
          if (!out.put(last)) return false;
        }
        break;
      case 2:
        for (int shift : {3, 0}) {
          int const d = delta3tab[(code >> shift) & 7];
          if (d == kSkip) continue;
          // `last` keeps 8 bits but the writer stores the low 4, so values wrap: 0 minus 1 is
          // stored as 15.
          last = (last + unsigned(d)) & 0xFF;
          if (!out.put(last)) return false;
        }
        break;
      default:
        last = code & 15;
        if (!out.put(last)) return false;
        break;
    }
  }
  s.inbytesleft -= long(p - s.instrip);
  s.instrip = p;
  return s.inbytesleft >= 0;
}
