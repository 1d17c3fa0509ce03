// Blocks of bytes of any length inside a token (layer paths): their text form as "string_data"
// continuation lines, their reading from a channel, and the limit on their size. A size is
// checked before anything is allocated, so a damaged or hostile size costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenHeader.h"

// The most bytes one block may hold; a layer path is far shorter.
constexpr std::uint32_t kDataBlockLimit = 64u * 1024u;
// The most bytes one "string_data" line carries.
constexpr int kDataBlockLineBytes = 64;

// Prints the block as lines "  string_data  <up to 64 bytes>".
void output_string_data(const std::uint8_t* bytes, std::uint32_t size);
// Reads `size` bytes from "string_data" continuation lines into `out`. A line as
// output_string_data prints it is taken as it stands (blanks included); in any other line the
// blanks between bytes are skipped. A control character (any byte below 32, or of 128 or more) is error 22; a
// line or file that ends early fails as continuation_line does. `out` is resized only after `size` was
// accepted; a size above `limit` is refused (error kParseErrorSizeOutOfRange).
bool input_string_data(std::uint32_t size, std::vector<std::uint8_t>& out,
                       std::uint32_t limit = kDataBlockLimit);

// Bodies of bytes any value may take (a paper's or a variant's file data): their text form as
// "hex_data" continuation lines of two hex digits a byte, kHexDataLineBytes bytes a line.
constexpr std::size_t kHexDataLineBytes = 64;
void output_hex_data(const std::vector<std::uint8_t>& bytes);
// Reads `size` bytes from "hex_data" lines into `out` (appended); blanks between digits are
// skipped, anything else than a hex pair is error 22. With `whole_lines` nothing may follow the
// bytes on a line.
bool input_hex_data(std::size_t size, std::vector<std::uint8_t>& out, bool whole_lines = false);

// The stored size of a length-prefixed name: its length byte and text, padded to an even count.
inline std::uint32_t padded_name_size(std::size_t length) {
  return std::uint32_t((length + 2) & ~std::size_t(1));
}
// Reads length-prefixed, padded names from `bytes` at `at` (moved past them); false when one
// reaches past the end.
bool take_padded_names(const std::vector<std::uint8_t>& bytes, std::size_t& at, std::span<std::string> names);

// True when each size is within the limit and the fixed part and the sizes add up to the
// token's whole length.
bool block_sizes_fit(const token_header& header, std::uint32_t fixed_bytes,
                     std::initializer_list<std::uint32_t> sizes);
// Reads `size` bytes of the token's payload into `out`.
int session_get_block(session_channel* channel, std::uint32_t size, std::vector<std::uint8_t>& out);
// Bodies larger than a block (a paper's or a variant's file data) move through the stream in
// pieces of at most this many bytes.
constexpr std::size_t kBodyPieceBytes = 32000;
// Reads `size` bytes of the payload into `out` piece by piece. kBodyNoMemory (nothing read) when
// `out` cannot hold them; the caller says so as it says other failures.
constexpr int kBodyNoMemory = -2;
int session_get_body(session_channel* channel, std::uint32_t size, std::vector<std::uint8_t>& out);
// Writes the bytes piece by piece (null channel: to every recording channel).
void put_body_bytes(session_channel* channel, const std::vector<std::uint8_t>& bytes);

// Writes the bytes as they are, or a 32-bit float big-endian, to `channel` (null: to every
// recording channel).
void put_block(session_channel* channel, const std::vector<std::uint8_t>& bytes);
void put_float(session_channel* channel, float value);

// Single values of a token's payload, converted from the stream's big-endian form; kReadOk on
// success as session_get_bytes answers.
int session_get_byte(session_channel* channel, std::uint8_t* value);
int session_get_short(session_channel* channel, std::int16_t* value);
int session_get_long(session_channel* channel, std::uint32_t* value);
int session_get_float(session_channel* channel, float* value);
