// The decoders of compressed TIFF strips: LZW a whole strip at a time, and row decoders for the
// one-dimensional CCITT modified Huffman code, PackBits and ThunderScan's 4-bit code. Every read
// is bounded by the strip as the file gives it: running off its end is a decoding failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// LZW codes.
constexpr int kLzwClear = 256;
constexpr int kLzwEnd = 257;
constexpr int kLzwFirstFree = 258;
constexpr int kLzwCodes = 4096;
// Output room that must remain before each code; the reader sizes the output with twice this
// beyond the decoded strip, so a complete strip always ends before the limit.
constexpr long kLzwReserve = 1000;
constexpr long kLzwSlack = 2000;

// The code table of the LZW decoder: each string is an earlier one and one byte more, so the
// table is its 4,096 entries and nothing else, however long the strings grow.
struct LzwTables {
  struct Entry {
    std::uint16_t prefix = 0;  // the code of the string this one extends
    std::uint16_t length = 0;  // 0: no string
    std::uint8_t last = 0;     // the byte it adds
    std::uint8_t first = 0;    // its first byte
  };
  std::vector<Entry> LZW_decode_dictionary = std::vector<Entry>(kLzwCodes);
};

void LZW_decode_init(LzwTables& t);
// Decodes the strip `input` (`inputBytes` long) into `output`, whose `room` bytes include the
// reserve; `written` receives the bytes decoded. Clear empties the table; once it holds 4,096
// entries it takes no more until the next Clear. True at EndOfInformation; false on a code past
// the next free one, a string longer than the room, too little room before a code, or a strip
// that ends first.
bool LZW_uncompress(LzwTables& t, std::uint8_t const* input, std::size_t inputBytes, std::uint8_t* output,
                    long room, long* written = nullptr);

// The byte and bit readers on one strip, and the bit writer of a bilevel row.
struct TiffStripReader {
  std::uint8_t const* orgstrip = nullptr;
  std::uint8_t const* instrip = nullptr;  // the byte cursor
  std::uint8_t const* stripEnd = nullptr;
  long inbytesleft = 0;                   // the room left
  std::uint8_t const* byteptr = nullptr;  // bit reader: the next byte
  unsigned val = 0;                       // the current byte
  int bitnum = 0;                         // bits still unread in it
  bool overrun = false;                   // a read ran past the strip
  std::uint8_t* bitoutptr = nullptr;      // bit writer: the current byte
  std::uint8_t* bitoutend = nullptr;
  int bitindex = 7;
};

void start_scan_unpack(TiffStripReader& s, std::uint8_t const* strip, std::size_t stripBytes, long room);
// The next bit, most significant first; 0 (and overrun) past the strip's end.
int nextbit(TiffStripReader& s);
void bitoutstart(TiffStripReader& s, std::uint8_t* row, std::size_t rowBytes);
void put_white_run(TiffStripReader& s, int count);
void put_black_run(TiffStripReader& s, int count);

// A white or black run length of the CCITT one-dimensional code, read through nextbit; negative
// when the bits are no code.
using CcittRunReader = int (*)(TiffStripReader& s);
struct CcittRunReaders {
  CcittRunReader white = nullptr;
  CcittRunReader black = nullptr;
};
// The run readers the TIFF reader uses (the fax code tables; with none, compression 2 is refused).
CcittRunReaders& ccitt_run_readers();

// One bilevel row of `width` pixels (set bits black); false when the strip ran out or a run is no
// code.
bool next_CCITT_scan(TiffStripReader& s, CcittRunReaders const& runs, std::uint8_t* row, std::size_t rowBytes,
                     int width);
// One row of exactly `rowBytes` bytes; false when the strip runs out or its room becomes negative.
bool next_packbits_scan(TiffStripReader& s, std::uint8_t* row, std::size_t rowBytes);
// One row of `width` 4-bit pixels, two a byte, the first in the high nibble (`rowBytes` room).
bool next_tscan_scan(TiffStripReader& s, std::uint8_t* row, std::size_t rowBytes, int width);
