/*
 * Decodes fax run lengths by walking a binary trie one bit at a time, with one trie per colour
 * built at compile time from the included code table. ccitt_decode_run does the work for both bit
 * sources, a stream or a TIFF strip, which it reaches through a callback and an untyped pointer.
 * The wrappers differ in how they report failure: the stream readers give 0, the strip readers -1.
 */
#include "documents/tiff/CcittRuns.h"

#include <array>
#include <cstdint>
#include <istream>

#include "documents/tiff/TiffDecoders.h"

namespace {

// Codes marked E are entered in both the white and the black trie.
enum CodeColour : std::uint8_t { W, B, E };

struct Code {
  CodeColour colour;
  short run;
  char const* bits;
};

// The table is included as a list of CCITT_CODE lines that the macro turns into entries; `bits`
// must hold only the characters 0 and 1, since Insert uses them as child indexes.
constexpr Code kCodes[] = {
#define CCITT_CODE(colour, run, bits) {colour, run, bits},
#include "documents/tiff/CcittCodes.def"
#undef CCITT_CODE
};

constexpr char const* kEndOfLine = "000000000001";
// Both marks are negative so that they cannot be mistaken for a run length, 0 included.
constexpr short kInner = -1;
constexpr short kEndOfLineLeaf = -2;

// A binary trie of one colour's codes: a walk from node 0 along the bits read ends at a leaf.
struct Node {
  // 0 can mean "none" because node 0 is the root and is never anyone's child.
  std::int16_t child[2] = {0, 0};  // 0: no code goes on this way
  short run = kInner;
};
constexpr std::size_t kMostNodes = 1024;
using Trie = std::array<Node, kMostNodes>;

// A table fault (a code that is the prefix of another, or two codes alike) stops the build: the
// throw cannot be evaluated at compile time.
constexpr void Insert(Trie& trie, std::size_t& used, char const* bits, short run) {
  std::size_t node = 0;
  for (char const* p = bits; *p; ++p) {
    if (trie[node].run != kInner) throw "a code is the prefix of another";
    int const bit = *p - '0';
    if (trie[node].child[bit] == 0) {
      if (used == kMostNodes) throw "too many nodes";
      trie[node].child[bit] = std::int16_t(used++);
    }
    node = std::size_t(trie[node].child[bit]);
  }
  // The new code must end on a fresh node: one with a run is a duplicate, and one with children is
  // the start of a longer code.
  if (trie[node].run != kInner || trie[node].child[0] || trie[node].child[1])
    throw "a code is the prefix of another";
  trie[node].run = run;
}

constexpr Trie Build(CodeColour colour) {
  Trie trie{};
  // Node 0 is the root and already in use, so new nodes are numbered from 1.
  std::size_t used = 1;
  for (Code const& code : kCodes)
    if (code.colour == colour || code.colour == E) Insert(trie, used, code.bits, code.run);
  Insert(trie, used, kEndOfLine, kEndOfLineLeaf);
  return trie;
}

constexpr Trie kWhite = Build(W);
constexpr Trie kBlack = Build(B);

// Lengths beyond what any row can hold are kept from growing without bound.
constexpr int kLongestRun = 1 << 24;

int StreamBit(void* source) {
  auto& bits = *static_cast<CcittStreamBits*>(source);
  if (bits.bitsLeft == 0) {
    int const c = bits.in->get();
    if (c == std::char_traits<char>::eof()) return -1;
    bits.byte = c;
    bits.bitsLeft = 8;
  }
  --bits.bitsLeft;
  return (bits.byte >> bits.bitsLeft) & 1;
}

// nextbit returns 0 past the end, which looks like a real bit, so overrun has to be tested after
// the call.
int StripBit(void* source) {
  auto& s = *static_cast<TiffStripReader*>(source);
  int const bit = nextbit(s);
  return s.overrun ? -1 : bit;
}

short Short(CcittRun run) { return run.valid ? short(run.length > 32767 ? 32767 : run.length) : 0; }

}  // namespace

// A run is any number of codes of 64 or more followed by one below 64, which ends it: 128 then 5
// gives 133. The callback and `source` must belong together, as the callback casts the pointer
// back unchecked.
CcittRun ccitt_decode_run(CcittColour colour, CcittNextBit next, void* source) {
  Trie const& trie = colour == CcittColour::kWhite ? kWhite : kBlack;
  int length = 0;
  for (;;) {
    std::size_t node = 0;
    while (trie[node].run == kInner) {
      int const bit = next(source);
      if (bit < 0 || trie[node].child[bit] == 0) return {};
      node = std::size_t(trie[node].child[bit]);
    }
    short const run = trie[node].run;
    if (run == kEndOfLineLeaf) {
      // An end-of-line code takes one from the length and decoding goes on, so one followed by a
      // run of 5 gives 4, and one followed by 0 is raised from -1 to 0.
      --length;
      continue;
    }
    // Once the limit is reached further codes are still read but no longer added, so the sum
    // cannot overflow an int.
    if (length < kLongestRun) length += run;
    if (run < 64) return {true, length < 0 ? 0 : length};
  }
}

short get_white_run(CcittStreamBits& bits) {
  return Short(ccitt_decode_run(CcittColour::kWhite, StreamBit, &bits));
}
short get_black_run(CcittStreamBits& bits) {
  return Short(ccitt_decode_run(CcittColour::kBlack, StreamBit, &bits));
}

// The bit state lives for this call only: bits left in the last byte read are dropped, and the
// next call starts at the following byte. Use the CcittStreamBits form for consecutive runs.
short get_white_run(std::istream& in) {
  CcittStreamBits bits(in);
  return get_white_run(bits);
}
short get_black_run(std::istream& in) {
  CcittStreamBits bits(in);
  return get_black_run(bits);
}

int ccitt_strip_white_run(TiffStripReader& s) {
  CcittRun const run = ccitt_decode_run(CcittColour::kWhite, StripBit, &s);
  return run.valid ? run.length : -1;
}
int ccitt_strip_black_run(TiffStripReader& s) {
  CcittRun const run = ccitt_decode_run(CcittColour::kBlack, StripBit, &s);
  return run.valid ? run.length : -1;
}
