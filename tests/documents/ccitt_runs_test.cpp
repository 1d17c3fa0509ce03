// Run lengths of the one-dimensional fax code: terminating and make-up codes of both colours, the
// end-of-line code, bits that are no code, and runs read one after another from one stream.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "documents/tiff/CcittRuns.h"

namespace {

// Bits written as '0' and '1' (spaces for reading), packed most significant first, zero-padded.
std::string Pack(std::string const& bits) {
  std::string bytes;
  int n = 0;
  unsigned byte = 0;
  for (char c : bits) {
    // Spaces only separate the codes in the test tables and add no bit.
    if (c == ' ') continue;
    byte = byte << 1 | unsigned(c == '1');
    if (++n == 8) {
      bytes += char(byte);
      n = 0;
      byte = 0;
    }
  }
  // Moves the leftover bits to the top of the last byte: "0111" leaves n = 4 and byte = 7, stored
  // as 0x70. The decoder therefore sees up to seven extra zero bits after the last code.
  if (n) bytes += char(byte << (8 - n));
  return bytes;
}

TEST(CcittRuns, OneRunOfEitherColour) {
  struct Case {
    char const* what;
    bool white;
    char const* bits;
    short want;
  };
  // Make-up codes add to the terminating code after them: 64 + 64 + 3 = 131. Without a terminating
  // code the result is 0, not the sum so far. An end-of-line code takes one off the run that
  // follows, so white 3 reads as 2, and a total below zero comes back as 0.
  Case const cases[] = {
      {"white 2", true, "0111", 2},
      {"white 0", true, "00110101", 0},
      {"white 63", true, "00110100", 63},
      {"white make-up 64 then 2", true, "11011 0111", 66},
      {"white make-up 1728 then 0", true, "010011011 00110101", 1728},
      {"extended make-up 2560 then white 1", true, "000000011111 000111", 2561},
      {"two make-ups add up", true, "11011 11011 1000", 131},
      {"black 2", false, "11", 2},
      {"black 1", false, "010", 1},
      {"black 0", false, "0000110111", 0},
      {"black 63", false, "000001100111", 63},
      {"black make-up 64 then 0", false, "0000001111 0000110111", 64},
      {"extended make-up 1792 then black 3", false, "00000001000 10", 1795},
      {"twelve zeros are no code", true, "000000000000", 0},
      {"twelve zeros are no code for black either", false, "000000000000 11", 0},
      {"eight zeros then a one", true, "00000000 1", 0},
      {"end of line then white 3", true, "000000000001 1000", 2},
      {"end of line then black 3", false, "000000000001 10", 2},
      {"end of line then white 0 stays at 0", true, "000000000001 00110101", 0},
      {"two ends of line then white 1 stays at 0", true, "000000000001 000000000001 000111", 0},
      {"bits that run out", true, "0000", 0},
      {"a make-up code alone", true, "11011", 0},
  };
  for (Case const& c : cases) {
    std::istringstream in(Pack(c.bits));
    short const got = c.white ? get_white_run(in) : get_black_run(in);
    EXPECT_EQ(got, c.want) << c.what;
  }
}

TEST(CcittRuns, RunsFollowEachOtherWithinAByte) {
  // White 2, black 3, white 5, black 64 + 1: the codes share bytes.
  std::istringstream in(Pack("0111 10 1100 0000001111 010"));
  // One bit reader serves all four calls, because the bits left in a byte must carry over to the
  // next run. The first byte, 01111011, holds white 2, black 3 and the first half of white 5.
  CcittStreamBits bits(in);
  EXPECT_EQ(get_white_run(bits), 2);
  EXPECT_EQ(get_black_run(bits), 3);
  EXPECT_EQ(get_white_run(bits), 5);
  EXPECT_EQ(get_black_run(bits), 65);
}

TEST(CcittRuns, EndlessMakeUpCodesStayBounded) {
  std::string bits;
  for (int i = 0; i < 40000; ++i) bits += "000000011111";  // 2560 each
  // The closing white 0 ends the run properly; make-up codes alone would give 0. The sum, 40000 *
  // 2560 = 102,400,000, is far beyond a short, so the result stops at 32767 instead of wrapping.
  bits += "00110101";
  std::istringstream in(Pack(bits));
  EXPECT_EQ(get_white_run(in), 32767);
}

}  // namespace
