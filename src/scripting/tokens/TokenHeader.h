// The header that starts every recorded token, and the kinds of value a token's payload holds.
#pragma once

#include <cstdint>

// In memory as three native fields; in a stream as 8 big-endian bytes in this order.
struct token_header {
  std::uint16_t token = 0;   // 0 .. kTokenCount - 1
  std::uint16_t second = 0;  // the parameter number of tokens 5 and 6, else the token's flag word
  std::uint32_t length = 0;  // the whole token in bytes, these 8 included; even
};
static_assert(sizeof(token_header) == 8);

constexpr int kTokenCount = 340;
constexpr int kParameterCount = 187;
constexpr std::uint16_t kTokenLongParameterChange = 5;
constexpr std::uint16_t kTokenShortParameterChange = 6;
constexpr std::uint32_t kTokenHeaderSize = 8;
constexpr std::uint32_t kTokenLengthLimit = 16u << 20;  // every length stays below this

// The list editor keeps its own marks in the flag word of a token header; they mean nothing to
// the token itself.
constexpr std::uint16_t kTokenOpenMark = 0x8000;      // the token's values are listed
constexpr std::uint16_t kTokenSelectedMark = 0x4000;  // the token's row is selected
constexpr std::uint16_t kTokenEditorMarks = kTokenOpenMark | kTokenSelectedMark;
constexpr std::uint16_t kTokenAlternateSpelling = 0x0001;  // recorded under its second keyword
// A stroke stands in the list as one group from its start token to its end token.
constexpr std::uint16_t kTokenGroupStart = 1;
constexpr std::uint16_t kTokenGroupEnd = 3;

// The kinds of value the writer and the reader convert (the last argument of both). Any other
// number is written and read as plain bytes.
enum ValueKind : short {
  kValueBytes = 0,
  kValueShorts = 1,  // 16-bit integers, big-endian
  kValueLongs = 2,   // 32-bit integers, big-endian; 3 and 4 behave the same
  kValueLongs3 = 3,
  kValueLongs4 = 4,
  kValueExtended = 5,        // one double as a 12-byte extended real
  kValueHeader = 6,          // a token_header
  kValueExtendedRecord = 7,  // a 268-byte record of 33 doubles, stored in 400 bytes
};

// Kind 7 in memory: a 4-byte field that is never stored, then 33 doubles.
constexpr int kExtendedRecordDoubles = 33;
constexpr int kExtendedRecordMemorySize = 4 + 8 * kExtendedRecordDoubles;   // 268
constexpr int kExtendedRecordStoredSize = 4 + 12 * kExtendedRecordDoubles;  // 400
constexpr int kSaneDoubleSize = 12;
