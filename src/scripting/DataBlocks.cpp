/*
 * Moves raw byte blocks and single values between memory, script text and session channels. The
 * text pair writes a block as string_data lines and gathers it again until the size announced by
 * the caller is reached. The session side reads through session_get_bytes and writes through
 * token_put_inner, or through token_put when no channel is given. The block readers hand over
 * their output only once it is complete, so after a failure the caller's vector is empty.
 */
#include "scripting/DataBlocks.h"

#include <algorithm>
#include <bit>
#include <string>

#include "scripting/ScriptLines.h"
#include "scripting/ScriptText.h"
#include "scripting/TokenStream.h"

// Splits the block into lines of at most kDataBlockLineBytes bytes, the last one taking the
// remainder; a size of 0 writes no line.
void output_string_data(const std::uint8_t* bytes, std::uint32_t size) {
  for (std::uint32_t start = 0; start < size; start += kDataBlockLineBytes) {
    const std::uint32_t count = std::min<std::uint32_t>(kDataBlockLineBytes, size - start);
    std::string line = "  string_data  ";
    line.append(reinterpret_cast<const char*>(bytes + start), count);
    line += '\n';
    script_output(line.c_str());
  }
}

// A size of 0 succeeds without consuming a line. The limit is checked before memory is reserved,
// as the size may come straight from the script.
bool input_string_data(std::uint32_t size, std::vector<std::uint8_t>& out) {
  out.clear();
  if (size > kDataBlockLimit) {
    set_script_parse_error(kParseErrorSizeOutOfRange);
    return false;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(size);
  char line[kScriptLineBuffer];
  while (bytes.size() < size) {
    char* cursor = nullptr;
    if (!continuation_line(&cursor, line, "string_data")) return false;
    for (;;) {
      const char c = skwhit(&cursor);
      if (c == kScriptLineEnd || c == 0) break;
      // Taken as a signed byte, every byte of 128 or more counts as a control character too.
      if (static_cast<signed char>(c) < 32) {
        set_script_parse_error(kParseErrorControlCharacter);
        return false;
      }
      bytes.push_back(static_cast<std::uint8_t>(c));
      ++cursor;
      // Leaves a line as soon as the block is full, which also ends the outer loop; how the bytes
      // were divided over lines does not matter.
      if (bytes.size() == size) break;
    }
  }
  out = std::move(bytes);
  return true;
}

// The parts must fill the token exactly: 16 fixed bytes with sizes 10 and 6 need a header length
// of 32. The sum is 64 bits wide, so large sizes cannot wrap round to a matching length.
bool block_sizes_fit(const token_header& header, std::uint32_t fixed_bytes,
                     std::initializer_list<std::uint32_t> sizes) {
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
  std::vector<std::uint8_t> bytes(size);
  if (size > 0) {
    const int result = session_get_bytes(channel, bytes.data(), static_cast<std::int32_t>(size), kValueBytes);
    if (result != kReadOk) return result;
  }
  out = std::move(bytes);
  return kReadOk;
}

// An empty block writes nothing, which matches session_get_block reading nothing for size 0.
void put_block(session_channel* channel, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return;
  const auto size = static_cast<std::int32_t>(bytes.size());
  if (channel) token_put_inner(channel, bytes.data(), size, kValueBytes);
  else token_put(bytes.data(), size, kValueBytes);
}

// The float travels as its 32-bit pattern under the kind for longs, so 1.0 is put as 0x3F800000;
// session_get_float reverses this.
void put_float(session_channel* channel, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  if (channel) token_put_inner(channel, &bits, 4, kValueLongs);
  else token_put(&bits, 4, kValueLongs);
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
  // `value` keeps its earlier content when the read fails.
  if (result == kReadOk) *value = std::bit_cast<float>(bits);
  return result;
}
