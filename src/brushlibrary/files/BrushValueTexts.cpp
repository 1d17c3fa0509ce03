/*
 * Converts the fields of a brush variant to the words and numbers of its XML file and back.
 * Enumerations and flag sets share one generic writer and reader each, driven by vocabulary
 * tables, and two macros stamp out the member pairs that bind a table to a field type. The other
 * kinds (hex data, type codes, colours, numbers, booleans) have readers of their own. A reader
 * stores into the field only once the whole text has been accepted, so a refused text changes
 * nothing.
 */
#include "brushlibrary/files/BrushValueTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "brushlibrary/files/BrushVocabularies.h"
#include "brushlibrary/files/FloatText.h"

namespace {

// Message codes of the readers without a vocabulary.
constexpr int kBadBool = 5;
constexpr int kBadHexDigit = 41;
constexpr int kHexTooLong = 42;
constexpr int kBadResType = 43;
constexpr int kResTypeTooLong = 44;
constexpr int kBadColor = 49;
constexpr int kFloatOutOfRange = 50;
constexpr int kBadFloat = 51;
constexpr int kShortOutOfRange = 52;
constexpr int kBadShort = 53;

constexpr std::string_view kPluginPrefix = "Plugin-";
constexpr size_t kMaxIdentifier = 63;  // characters of a flag word that are compared

// The whole table is searched, so when two rows share a value the later word is written. A value
// without a word becomes a plug-in number where the vocabulary has a plugin_base: with a base of
// 100, 103 would be written Plugin-3. Without a base the vocabulary's `other` text is used.
char* format_enum(const Vocabulary& vocabulary, int32_t value, ValueText& buffer) {
  const char* word = nullptr;
  for (const ValueWord& w : vocabulary.words) {
    if (w.value == value) word = w.word;
  }
  if (word == nullptr && vocabulary.plugin_base != 0) {
    std::snprintf(buffer, sizeof buffer, "Plugin-%d", int(value - vocabulary.plugin_base));
  } else {
    std::snprintf(buffer, sizeof buffer, "%s", word != nullptr ? word : vocabulary.other);
  }
  return buffer;
}

// Words come out in table order, joined by bars; 0 gives an empty text, and a bit with no row in
// the table is left out. No length is checked while copying, so ValueText has to hold all words of
// a set at once.
char* format_flags(const FlagSet& set, uint32_t value, ValueText& buffer) {
  char* end = buffer;
  *end = '\0';
  for (const FlagWord& f : set.words) {
    if ((value & f.bit) == 0) continue;
    if (end != buffer) *end++ = '|';
    const size_t length = std::strlen(f.word);
    std::memcpy(end, f.word, length + 1);
    end += length;
  }
  return buffer;
}

bool is_identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// The decimal digits at `p`, returning where they end; beyond `limit` the number stops growing, so
// that a long run of digits cannot overflow.
const char* read_decimal(const char* p, int32_t limit, int32_t& n, bool& any) {
  n = 0;
  any = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    any = true;
    // With a limit of 255, "2555" grows to 2555 and stays there however many digits follow. The
    // result passes the limit by one digit at most, enough for the caller to see it is too large,
    // and `p` still runs to the end of the digits.
    if (n <= limit) n = n * 10 + (*p - '0');
  }
  return p;
}

// The values of the reader's range are tried in order with the writer's own text, so the reader
// follows the table and every text the writer gives for a value in range reads back.
bool read_enum(BrushValueTexts& texts, const Vocabulary& vocabulary, const char* text, int32_t& value) {
  ValueText formatted;
  for (int32_t v = vocabulary.first; v <= vocabulary.last; ++v) {
    // Case counts. Where several values in range share the same text, as unnamed ones do without a
    // plugin_base, the lowest of them is read.
    if (std::strcmp(format_enum(vocabulary, v, formatted), text) == 0) {
      value = v;
      return true;
    }
  }
  if (vocabulary.plugin_base == 0 || std::strncmp(text, kPluginPrefix.data(), kPluginPrefix.size()) != 0) {
    texts.error(vocabulary.unknown_code);
    return false;
  }
  int32_t n = 0;  // no digits: plug-in 0
  bool any = false;
  const char* p = read_decimal(text + kPluginPrefix.size(), kMaxPluginNumber, n, any);
  if (*p != '\0') {
    texts.error(vocabulary.bad_plugin_code);
    return false;
  }
  if (n > kMaxPluginNumber) {
    texts.error(vocabulary.plugin_over_code);
    return false;
  }
  value = vocabulary.plugin_base + n;
  return true;
}

template <typename T>
bool read_enum_field(BrushValueTexts& texts, const Vocabulary& vocabulary, const char* text, T& field) {
  int32_t value = 0;
  if (!read_enum(texts, vocabulary, text, value)) return false;
  field = T(value);
  return true;
}

template <typename T>
bool read_flags(BrushValueTexts& texts, const FlagSet& set, const char* text, T& field) {
  // Bits gather here and reach the field at the end, so a separator error leaves it untouched. An
  // empty text gives 0, and a bar at the very end is accepted, while a leading or doubled bar is a
  // separator error.
  uint32_t value = 0;
  const char* p = text;
  for (;;) {
    if (!is_identifier_char(*p)) {
      if (*p == '\0') break;
      texts.error(set.separator_code);
      return false;
    }
    const char* start = p;
    while (is_identifier_char(*p)) ++p;
    const std::string_view identifier(start, std::min(size_t(p - start), kMaxIdentifier));
    const FlagWord* match = nullptr;
    for (const FlagWord& f : set.words) {
      if (identifier == f.word) match = &f;
    }
    if (match != nullptr) {
      value |= match->bit;
    } else {
      // Only the unknown word is lost: the words around it still set their bits.
      texts.error(set.unknown_code);
    }
    if (*p == '|') {
      ++p;
      continue;
    }
    if (*p == '\0') break;
    texts.error(set.separator_code);
    return false;
  }
  field = T(value);
  return true;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_printable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace

// Each use defines a writer and its reader for one table. `type` has to match the declarations in
// the header, and it is also the type the reader narrows its value to.
#define ENUM_TEXTS(name, vocabulary, type)                                \
  char* BrushValueTexts::format_##name(type value, ValueText& buffer) {   \
    return format_enum(vocabulary, value, buffer);                        \
  }                                                                       \
  bool BrushValueTexts::string_to_##name(const char* text, type& value) { \
    return read_enum_field(*this, vocabulary, text, value);               \
  }
#define FLAG_TEXTS(name, set, type)                                       \
  char* BrushValueTexts::format_##name(type value, ValueText& buffer) {   \
    return format_flags(set, value, buffer);                              \
  }                                                                       \
  bool BrushValueTexts::string_to_##name(const char* text, type& value) { \
    return read_flags(*this, set, text, value);                           \
  }

ENUM_TEXTS(dab_type, kDabTypes, int32_t)
ENUM_TEXTS(brush_source, kBrushSources, int16_t)
ENUM_TEXTS(stroke_type, kStrokeTypes, int16_t)
ENUM_TEXTS(pen_type, kPenTypes, int16_t)
ENUM_TEXTS(liquid_ink_type, kLiquidInkTypes, int16_t)
ENUM_TEXTS(profile, kProfiles, int32_t)
ENUM_TEXTS(z_drawing_type, kZDrawingTypes, int16_t)
ENUM_TEXTS(color_variability_type, kColorVariabilityTypes, int16_t)
ENUM_TEXTS(animator, kAnimators, int8_t)
ENUM_TEXTS(clone_type, kCloneTypes, uint8_t)
FLAG_TEXTS(dab_flags, kDabFlags, uint32_t)
FLAG_TEXTS(behavior_flags, kBehaviorFlags, uint32_t)
FLAG_TEXTS(pen_control_flags, kPenControlFlags, uint32_t)
FLAG_TEXTS(z_drawing_mask, kZDrawingMask, uint16_t)
FLAG_TEXTS(clone_flags, kCloneFlags, uint8_t)
FLAG_TEXTS(brush_control_flags, kBrushControlFlags, uint32_t)
FLAG_TEXTS(brush_control_flags2, kBrushControlFlags2, uint32_t)

#undef ENUM_TEXTS
#undef FLAG_TEXTS

char* BrushValueTexts::format_hex_data(const unsigned char (&data)[kPrivateDataSize], ValueText& buffer) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // 44 bytes make 88 digits and a terminator, so ValueText needs at least 89 characters. The byte
  // 0x3F becomes "3F".
  char* p = buffer;
  for (unsigned char byte : data) {
    *p++ = kDigits[byte >> 4];
    *p++ = kDigits[byte & 0xF];
  }
  *p = '\0';
  return buffer;
}

bool BrushValueTexts::string_to_hex_data(const char* text, unsigned char (&data)[kPrivateDataSize]) {
  unsigned char read[kPrivateDataSize];
  for (int i = 0; i < 2 * kPrivateDataSize; ++i) {
    const int digit = hex_digit(text[i]);  // the end of the text stops here too
    if (digit < 0) {
      error(kBadHexDigit);
      return false;
    }
    // An even position sets the high half and clears the low one; the odd position after it fills
    // the low half. "3F" gives 0x30 and then 0x3F.
    read[i / 2] = (i % 2 == 0) ? uint8_t(digit << 4) : uint8_t(read[i / 2] | digit);
  }
  if (text[2 * kPrivateDataSize] != '\0') {
    error(kHexTooLong);
    return false;
  }
  std::memcpy(data, read, sizeof data);
  return true;
}

// Written without escapes: the XML writer's entities carry quotation marks.
char* BrushValueTexts::format_res_type(uint32_t value, ValueText& buffer) {
  for (int i = 0; i < 4; ++i) {
    // The shifts run 24, 16, 8, 0: 0x41420043 is written as "AB C", the zero byte turned into a
    // blank.
    const unsigned char c = (value >> (24 - 8 * i)) & 0xFF;
    buffer[i] = is_printable(c) ? char(c) : ' ';
  }
  buffer[4] = '\0';
  return buffer;
}

bool BrushValueTexts::string_to_res_type(const char* text, uint32_t& value) {
  // Four characters as they stand; a longer text may be an older file's, which put a backslash
  // before each quotation mark, apostrophe and backslash.
  const bool escaped = std::strlen(text) != 4;
  unsigned char code[4];
  const char* p = text;
  for (unsigned char& c : code) {
    // The test of p[1] for the end is needed because strchr also finds the terminator of its
    // string. A backslash before any other character stands for itself.
    if (escaped && p[0] == '\\' && p[1] != '\0' && std::strchr("\"'\\", p[1]) != nullptr) ++p;
    c = (unsigned char)*p;
    // The terminator is not printable, so a text that is too short is refused here, before `p` can
    // pass its end.
    if (!is_printable(c)) {
      error(kBadResType);
      return false;
    }
    ++p;
  }
  if (*p != '\0') {
    error(kResTypeTooLong);
    return false;
  }
  value = uint32_t(code[0]) << 24 | uint32_t(code[1]) << 16 | uint32_t(code[2]) << 8 | code[3];
  return true;
}

char* BrushValueTexts::format_color(uint32_t value, ValueText& buffer) {
  std::snprintf(buffer, sizeof buffer, "(%ld,%ld,%ld)", long((value >> 16) & 0xFF), long((value >> 8) & 0xFF),
                long(value & 0xFF));
  return buffer;
}

bool BrushValueTexts::string_to_color(const char* text, uint32_t& value) {
  static constexpr char kAfter[3] = {',', ',', ')'};
  int32_t part[3];
  const char* p = text;
  bool sound = *p++ == '(';
  for (int i = 0; sound && i < 3; ++i) {
    bool any = false;
    p = read_decimal(p, 255, part[i], any);
    // Each part needs at least one digit and its own separator, with no blanks: "(255,128,0)"
    // gives 0xFF8000, while "(1,,2)" and "(256,0,0)" are refused.
    sound = any && part[i] <= 255 && *p++ == kAfter[i];
  }
  // `sound` is tested first because a mismatch at the terminator has already moved `p` past the
  // end of the text.
  if (!sound || *p != '\0') {
    error(kBadColor);
    return false;
  }
  value = uint32_t(part[0]) << 16 | uint32_t(part[1]) << 8 | uint32_t(part[2]);
  return true;
}

bool BrushValueTexts::string_to_float(const char* text, float& value, bool degrees) {
  float read = 0;
  switch (read_float_text(text, read)) {
    case FloatTextResult::kRead:
      break;
    case FloatTextResult::kOutOfRange:
      error(kFloatOutOfRange);
      return false;
    case FloatTextResult::kMalformed:
      error(kBadFloat);
      return false;
  }
  // The factor is pi / 180, so 90 degrees is stored as about 1.5708.
  value = degrees ? float(read * 0.017453292) : read;
  return true;
}

bool BrushValueTexts::string_to_short(const char* text, int16_t& value) {
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  int32_t n = 0;
  bool any = false;
  p = read_decimal(p, 32768, n, any);
  if (!any || *p != '\0') {
    error(kBadShort);
    return false;
  }
  // The sign is applied before the range check, so "-32768" is read and "32768" is out of range. A
  // plus sign or a blank is malformed.
  if (negative) n = -n;
  if (n < -32768 || n > 32767) {
    error(kShortOutOfRange);
    return false;
  }
  value = int16_t(n);
  return true;
}

bool BrushValueTexts::string_to_bool(const char* text, bool& value) {
  // Only these two spellings are read; "true" and "1" are errors.
  if (std::strcmp(text, "True") == 0) {
    value = true;
  } else if (std::strcmp(text, "False") == 0) {
    value = false;
  } else {
    error(kBadBool);
    return false;
  }
  return true;
}
