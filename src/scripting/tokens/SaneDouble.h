// The 12-byte extended real of recorded streams: six 16-bit words, each stored little-endian.
// Word 0 holds the sign (bit 15) and the 15-bit exponent (bias 16383) of the 80-bit extended
// format, word 1 repeats word 0, words 2 to 5 are the 64-bit significand with its explicit
// integer bit, most significant word first.
#pragma once

#include <cstdint>

void double_2_SANE(double value, std::uint8_t out[12]);
// Word 1 is not read.
double SANE_2_double(const std::uint8_t in[12]);
