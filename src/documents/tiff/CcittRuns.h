// Run lengths of the one-dimensional fax code (modified Huffman) that bilevel TIFF strips of
// compression 2 hold: one white or black run at a time, from bits read most significant first.
#pragma once

#include <cstdint>
#include <iosfwd>

struct TiffStripReader;

enum class CcittColour : std::uint8_t { kWhite, kBlack };

// One decoded run: `valid` is false when the bits form no code (or the bits ran out).
struct CcittRun {
  bool valid = false;
  int length = 0;  // never below 0: an end-of-line code before any run does not make it negative
};

// The source of bits a run is decoded from: the next bit (0 or 1), or -1 when there are none.
using CcittNextBit = int (*)(void* source);
CcittRun ccitt_decode_run(CcittColour colour, CcittNextBit next, void* source);

// Bits of a stream, most significant first; a partly read byte carries over to the next run.
struct CcittStreamBits {
  explicit CcittStreamBits(std::istream& in) : in(&in) {}
  std::istream* in;
  int byte = 0;
  int bitsLeft = 0;
};

// The length of one run (at most 32767), or 0 when the bits form no valid code.
short get_white_run(CcittStreamBits& bits);
short get_black_run(CcittStreamBits& bits);
// The same for a run that starts on a byte boundary of `in`.
short get_white_run(std::istream& in);
short get_black_run(std::istream& in);

// The run readers of the TIFF strip decoder: the run length, or -1 when the bits are no code.
int ccitt_strip_white_run(TiffStripReader& s);
int ccitt_strip_black_run(TiffStripReader& s);
