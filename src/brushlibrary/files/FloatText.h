// The one float-text scanner behind string_to_float and the variant reader's float fields.
#pragma once

enum class FloatTextResult {
  kRead,
  kOutOfRange,  // an exponent over 35, or a value beyond the float range
  kMalformed,
};

FloatTextResult read_float_text(const char* text, float& value);
