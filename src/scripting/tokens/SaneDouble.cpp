/*
 * Converts doubles to and from the 12-byte extended form of recorded streams, working on the bit
 * fields rather than on a native extended type. Writing rebuilds sign, exponent and a 64-bit
 * significand from the double's bits; reading reassembles them and scales the significand back.
 * Each double survives the round trip with its value and the sign of a zero intact, but a NaN
 * comes back as the plain quiet NaN.
 */
#include "scripting/tokens/SaneDouble.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;

void put_word(std::uint8_t* out, std::uint16_t word) {
  out[0] = static_cast<std::uint8_t>(word & 0xFF);
  out[1] = static_cast<std::uint8_t>(word >> 8);
}

std::uint16_t get_word(const std::uint8_t* in) { return static_cast<std::uint16_t>(in[0] | (in[1] << 8)); }

}  // namespace

void double_2_SANE(double value, std::uint8_t out[12]) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint16_t sign = (bits >> 63) ? 0x8000 : 0;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  int extendedExponent = 0;
  std::uint64_t significand = 0;
  if (exponent == 0x7FF) {  // infinity or NaN
    extendedExponent = 0x7FFF;
    // The 52 fraction bits move up to sit just below bit 63, the integer bit that a double leaves
    // implicit and this format stores.
    significand = (std::uint64_t{1} << 63) | (fraction << 11);
  } else if (exponent != 0) {
    // For 1.0 the field 1023 becomes 16383 (0x3FFF), so the stream starts FF 3F FF 3F 00 80, then
    // six zero bytes.
    extendedExponent = exponent - kDoubleBias + kExtendedBias;
    significand = (std::uint64_t{1} << 63) | (fraction << 11);
  } else if (fraction != 0) {  // a subnormal double is a normal extended real
    const int shift = std::countl_zero(fraction);
    significand = fraction << shift;
    // The smallest subnormal, 2^-1074, has fraction 1 and shift 63, which gives the field 15309,
    // or 16383 - 1074.
    extendedExponent = kExtendedBias + 63 - 1074 - shift;
  }
  const auto word0 = static_cast<std::uint16_t>(sign | extendedExponent);
  put_word(out + 0, word0);
  put_word(out + 2, word0);
  for (int i = 0; i < 4; ++i)
    put_word(out + 4 + 2 * i, static_cast<std::uint16_t>(significand >> (48 - 16 * i)));
}

double SANE_2_double(const std::uint8_t in[12]) {
  const std::uint16_t word0 = get_word(in);
  std::uint64_t significand = 0;
  for (int i = 0; i < 4; ++i) significand = (significand << 16) | get_word(in + 4 + 2 * i);
  const bool negative = (word0 & 0x8000) != 0;
  const int exponent = word0 & 0x7FFF;
  double magnitude = 0.0;
  if (exponent == 0x7FFF) {
    // The shift drops the integer bit, so infinity is recognised whether or not that bit is set.
    magnitude = (significand << 1) == 0 ? std::numeric_limits<double>::infinity()
                                        : std::numeric_limits<double>::quiet_NaN();
  } else if (significand != 0) {
    // An exponent field of 0 stands for the smallest exponent, as in the format itself.
    const int unbiased = (exponent == 0 ? 1 : exponent) - kExtendedBias;
    // The significand is taken as a whole number, 2^63 times its real value, hence the 63. Values
    // beyond a double's range become infinity or shrink towards zero here.
    magnitude = std::ldexp(static_cast<double>(significand), unbiased - 63);
  }
  return negative ? -magnitude : magnitude;
}
