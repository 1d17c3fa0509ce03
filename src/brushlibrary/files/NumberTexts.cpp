/*
 * Formats values into a buffer the caller supplies and reads floats back through the shared
 * scanner; the returned texts point into that buffer and last only as long as it does.
 */
#include "brushlibrary/files/NumberTexts.h"

#include <cstdio>
#include <cstring>

#include "brushlibrary/files/FloatText.h"

char* format_float(double value, const char* format, ValueText& buffer) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(buffer, sizeof buffer, format, value);
#pragma GCC diagnostic pop
  char* text = buffer;
  while (*text == ' ') ++text;
  // Only a plain fraction loses its zeros: "1.500000e+00" keeps its exponent's.
  char* point = std::strchr(text, '.');
  // True when only digits follow the point up to the end of the text.
  if (point != nullptr && point[1 + std::strspn(point + 1, "0123456789")] == '\0') {
    char* end = text + std::strlen(text);
    while (end > point + 2 && end[-1] == '0') --end;
    *end = '\0';
  }
  return text;
}

char* format_bool(bool value, ValueText& buffer) {
  std::strcpy(buffer, value ? "True" : "False");
  return buffer;
}

char* format_pascal_string(const unsigned char* pascal, ValueText& buffer) {
  // The longest string has 255 characters and needs one more byte for the zero.
  static_assert(kValueTextSize > 255);
  std::memcpy(buffer, pascal + 1, pascal[0]);
  buffer[pascal[0]] = '\0';
  return buffer;
}

bool string_to_float(float& value, const char* text) {
  // Scanned into a local, so a failure can't touch the caller's value.
  float read = 0;
  if (read_float_text(text, read) != FloatTextResult::kRead) return false;
  value = read;
  return true;
}
