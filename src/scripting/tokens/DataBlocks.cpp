/*
 * Moves byte blocks between memory, text lines and a session channel. The text writers cut a block
 * into continuation lines, and the matching readers collect lines until the announced size is
 * reached, reporting failures through the shared parse error. The channel functions pass raw bytes
 * or single values to the token stream and answer its read result instead. Sizes come from the
 * token or the text, so they are checked against a limit or the token length where a block is
 * small, and larger bodies travel in pieces.
 */
#include "scripting/tokens/DataBlocks.h"

#include <algorithm>
#include <bit>
#include <new>
#include <string>
#include <string_view>

#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"

void output_string_data(const std::uint8_t* bytes, std::uint32_t size) {
  // A block of 150 bytes gives lines of 64, 64 and 22 bytes; an empty block prints no line.
  for (std::uint32_t start = 0; start < size; start += kDataBlockLineBytes) {
    const std::uint32_t count = std::min<std::uint32_t>(kDataBlockLineBytes, size - start);
    std::string line = "  string_data  ";
    line.append(reinterpret_cast<const char*>(bytes + start), count);
    line += '\n';
    script_output(line.c_str());
  }
}

namespace {

// A line exactly as output_string_data prints it: the prefix, then just the bytes the block still
// needs. Such a line is taken as it stands, so blanks inside a layer's name survive a round trip;
// any other line (one typed by hand) is read skipping blanks. Answers the bytes, or null.
const char* printed_bytes(const char* line, std::size_t wanted) {
  constexpr std::string_view kPrefix = "  string_data  ";
  if (std::string_view(line).substr(0, kPrefix.size()) != kPrefix) return nullptr;
  const char* start = line + kPrefix.size();
  std::size_t count = 0;
  while (start[count] != kScriptLineEnd && start[count] != 0) ++count;
  // The exact count tells the two forms apart: with 22 bytes still needed, a prefixed line of 22
  // characters is taken literally, and one of 23 is read skipping blanks.
  return count == wanted ? start : nullptr;
}

bool is_control_byte(char c) {
  // Taken as a signed byte, every byte of 128 or more counts as a control character too.
  return static_cast<signed char>(c) < 32;
}

}  // namespace

// Bytes are gathered in a local vector and moved to `out` at the end, so a failure at any point
// leaves `out` empty. A size of zero succeeds without reading a line.
bool input_string_data(std::uint32_t size, std::vector<std::uint8_t>& out, std::uint32_t limit) {
  out.clear();
  if (size > limit) {
    set_script_parse_error(kParseErrorSizeOutOfRange);
    return false;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(std::min(size, kDataBlockLimit));  // grown as lines come: a size alone costs little
  char line[kScriptLineBuffer];
  while (bytes.size() < size) {
    char* cursor = nullptr;
    if (!continuation_line(&cursor, line, "string_data")) return false;
    // The same split as in output_string_data, so the expected length of each printed line follows
    // from what has been read so far.
    const std::size_t wanted = std::min<std::size_t>(kDataBlockLineBytes, size - bytes.size());
    if (const char* literal = printed_bytes(line, wanted)) {
      if (std::any_of(literal, literal + wanted, is_control_byte)) {
        set_script_parse_error(kParseErrorControlCharacter);
        return false;
      }
      bytes.insert(bytes.end(), literal, literal + wanted);
      continue;
    }
    // The form typed by hand: "ab cd" gives the four bytes abcd. A line may hold any number of
    // bytes, even none, and the outer loop then asks for the next one.
    for (;;) {
      const char c = skwhit(&cursor);
      if (c == kScriptLineEnd || c == 0) break;
      if (is_control_byte(c)) {
        set_script_parse_error(kParseErrorControlCharacter);
        return false;
      }
      bytes.push_back(static_cast<std::uint8_t>(c));
      ++cursor;
      // Stopping here keeps a long line from pushing the block past its size.
      if (bytes.size() == size) break;
    }
  }
  out = std::move(bytes);
  return true;
}

void output_hex_data(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (std::size_t line = 0; line < bytes.size(); line += kHexDataLineBytes) {
    std::string out = "  hex_data  ";
    for (std::size_t i = line; i < std::min(bytes.size(), line + kHexDataLineBytes); ++i) {
      // High half first, as gethexbyte expects: the byte 60 becomes "3C".
      out += kDigits[bytes[i] >> 4];
      out += kDigits[bytes[i] & 0xF];
    }
    out += '\n';
    script_output(out.c_str());
  }
}

bool input_hex_data(std::size_t size, std::vector<std::uint8_t>& out, bool whole_lines) {
  char line[kScriptLineBuffer];
  // Bytes already in `out` count towards `size`, and nothing is read once it is reached. On
  // failure the bytes read so far stay in `out`.
  while (out.size() < size) {
    char* cursor = nullptr;
    if (!continuation_line(&cursor, line, "hex_data")) return false;
    while (out.size() < size) {
      const char c = skwhit(&cursor);
      if (c == kScriptLineEnd || c == 0) break;
      unsigned char byte = 0;
      if (!gethexbyte(&cursor, &byte)) {
        // Replaces whatever code gethexbyte set, so a bad pair is reported as error 22.
        set_script_parse_error(kParseErrorControlCharacter);
        return false;
      }
      out.push_back(byte);
    }
    if (whole_lines && !assure_eol(&cursor)) return false;
  }
  return true;
}

bool take_padded_names(const std::vector<std::uint8_t>& bytes, std::size_t& at,
                       std::span<std::string> names) {
  for (std::string& name : names) {
    if (at >= bytes.size()) return false;
    const std::size_t length = bytes[at];
    // Tests only the length byte and the text, not the padding, which the final check covers.
    if (at + 1 + length > bytes.size()) return false;
    name.assign(reinterpret_cast<const char*>(bytes.data() + at + 1), length);
    at += padded_name_size(length);
  }
  // Catches a last name whose pad byte is missing: a length byte of 4 with four characters fills 5
  // bytes, but `at` moves to 6, so the result is false.
  return at <= bytes.size();
}

bool block_sizes_fit(const token_header& header, std::uint32_t fixed_bytes,
                     std::initializer_list<std::uint32_t> sizes) {
  // Summed in 64 bits, so large values cannot wrap round to a total that happens to match the
  // header.
  std::uint64_t total = fixed_bytes;
  for (std::uint32_t size : sizes) {
    if (size > kDataBlockLimit) return false;
    total += size;
  }
  return total == header.length;
}

int session_get_block(session_channel* channel, std::uint32_t size, std::vector<std::uint8_t>& out) {
  out.clear();
  if (size > kDataBlockLimit) return kReadInvalid;
  // Read into a local vector, so `out` stays empty when the channel fails part way.
  std::vector<std::uint8_t> bytes(size);
  if (size > 0) {
    const int result = session_get_bytes(channel, bytes.data(), static_cast<std::int32_t>(size), kValueBytes);
    if (result != kReadOk) return result;
  }
  out = std::move(bytes);
  return kReadOk;
}

// Unlike session_get_block this has no size limit and reads straight into `out`; after a failed
// read `out` keeps its full size with only part of it filled.
int session_get_body(session_channel* channel, std::uint32_t size, std::vector<std::uint8_t>& out) {
  try {
    out.resize(size);
  } catch (const std::bad_alloc&) {
    out.clear();
    return kBodyNoMemory;
  }
  for (std::uint32_t at = 0; at < size; at += std::uint32_t(kBodyPieceBytes)) {
    // A body of 70000 bytes is read as 32000, 32000 and 6000.
    const auto piece = std::int32_t(std::min<std::uint32_t>(std::uint32_t(kBodyPieceBytes), size - at));
    const int result = session_get_bytes(channel, out.data() + at, piece, kValueBytes);
    if (result != kReadOk) return result;
  }
  return kReadOk;
}

void put_body_bytes(session_channel* channel, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += kBodyPieceBytes) {
    const auto piece = std::int32_t(std::min(kBodyPieceBytes, bytes.size() - at));
    token_put_to(channel, bytes.data() + at, piece, kValueBytes);
  }
}

void put_block(session_channel* channel, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return;
  const auto size = static_cast<std::int32_t>(bytes.size());
  token_put_to(channel, bytes.data(), size, kValueBytes);
}

void put_float(session_channel* channel, float value) {
  // The float goes out as its bit pattern in a 32-bit integer, so it gets the byte order of any
  // other long: 1.0 is 0x3F800000. session_get_float reverses this.
  const auto bits = std::bit_cast<std::uint32_t>(value);
  token_put_to(channel, &bits, 4, kValueLongs);
}

int session_get_byte(session_channel* channel, std::uint8_t* value) {
  return session_get_bytes(channel, value, 1, kValueBytes);
}

int session_get_short(session_channel* channel, std::int16_t* value) {
  return session_get_bytes(channel, value, 2, kValueShorts);
}

int session_get_long(session_channel* channel, std::uint32_t* value) {
  return session_get_bytes(channel, value, 4, kValueLongs);
}

int session_get_float(session_channel* channel, float* value) {
  std::uint32_t bits = 0;
  const int result = session_get_bytes(channel, &bits, 4, kValueLongs);
  // The caller's value is left untouched when the read fails.
  if (result == kReadOk) *value = std::bit_cast<float>(bits);
  return result;
}
