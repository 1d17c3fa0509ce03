#include "brushlibrary/files/FloatText.h"

#include <cmath>

namespace {

constexpr int kMaxExponent = 35;

enum class State { kStart, kInteger, kFraction, kExponent };

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Digits accumulate in single precision as the files were always read, so a text reads to the
// same float it always did. The exponent's sign counts: 1e2 is 100 and 1e-2 is 0.01.
FloatTextResult read_float_text(const char* text, float& value) {
  State state = State::kStart;
  float v = 0;
  float scale = 1;
  bool negative = false;
  bool negative_exponent = false;
  bool any_digit = false;
  bool any_exponent_digit = false;
  int exponent = 0;
  const char* p = text;
  for (;; ++p) {
    const char c = *p;
    if (is_digit(c)) {
      const int digit = c - '0';
      switch (state) {
        case State::kStart:
        case State::kInteger:
          v = v * 10 + float(digit);
          state = State::kInteger;
          any_digit = true;
          break;
        case State::kFraction:
          scale = float(scale * 0.1);
          v += float(digit) * scale;
          any_digit = true;
          break;
        case State::kExponent:
          exponent = exponent * 10 + digit;
          if (exponent > kMaxExponent) return FloatTextResult::kOutOfRange;
          any_exponent_digit = true;
          break;
      }
    } else if (c == '-') {
      if (state != State::kStart || negative) return FloatTextResult::kMalformed;
      negative = true;
    } else if (c == '.') {
      if (state != State::kStart && state != State::kInteger) return FloatTextResult::kMalformed;
      state = State::kFraction;
    } else if (c == 'e' || c == 'E') {
      if (state != State::kInteger && state != State::kFraction) return FloatTextResult::kMalformed;
      if (p[1] == '-') {
        negative_exponent = true;
        ++p;
      }
      state = State::kExponent;
    } else {
      break;
    }
  }
  if (*p != '\0' || !any_digit || (state == State::kExponent && !any_exponent_digit))
    return FloatTextResult::kMalformed;
  if (negative) v = -v;
  for (int i = 0; i < exponent; ++i) v = float(negative_exponent ? v * 0.1 : v * 10.0);
  // A text beyond the float range (39 digits will do) would otherwise read as infinity.
  if (!std::isfinite(v)) return FloatTextResult::kOutOfRange;
  value = v;
  return FloatTextResult::kRead;
}
