/*
 * Builds and takes apart tokens that carry length-prefixed names, alone or followed by a body of
 * bytes. Writers compute the header's length first and then put exactly that many bytes, so the
 * size functions and the put functions must agree on cutting and padding. The text reader takes
 * the names and size from one line and the body from the hex lines after it.
 */
#include "scripting/tokens/NamedTokens.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "scripting/tokens/DataBlocks.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

void put_padded_name(session_channel* channel, std::string_view name) {
  // Zeroed so that the pad byte is zero: "ab" is written as 2, 'a', 'b', 0, while "abc" needs no
  // padding. The longest name, 255 characters, takes 256 bytes.
  unsigned char p[257] = {};
  const std::size_t n = std::min<std::size_t>(name.size(), 255);
  p[0] = static_cast<unsigned char>(n);
  std::memcpy(p + 1, name.data(), n);
  token_put_to(channel, p, std::int32_t(padded_name_size(n)), kValueBytes);
}

std::uint32_t padded_names_size(std::initializer_list<std::string_view> names) {
  std::uint32_t size = 0;
  // Cuts at 255 as put_padded_name does; otherwise the header would announce more bytes than
  // follow.
  for (std::string_view name : names) size += padded_name_size(std::min<std::size_t>(name.size(), 255));
  return size;
}

void put_names_token(session_channel* channel, std::uint16_t token,
                     std::initializer_list<std::string_view> names) {
  const token_header h{token, 0, kTokenHeaderSize + padded_names_size(names)};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  for (std::string_view name : names) put_padded_name(channel, name);
}

void put_named_body(session_channel* channel, std::uint16_t token,
                    std::initializer_list<std::string_view> names, const std::vector<std::uint8_t>& bytes) {
  const std::uint32_t n = padded_names_size(names);
  const bool odd = bytes.size() & 1;
  // The 2 is the names' size field. With the name "ab" (4 bytes) and a body of 5, the length is
  // the header size plus 12, pad byte included.
  const token_header h{token, 0, std::uint32_t(kTokenHeaderSize + 2 + n + bytes.size() + odd)};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  const std::uint16_t names_size = std::uint16_t(n);
  token_put_to(channel, &names_size, 2, kValueShorts);
  for (std::string_view name : names) put_padded_name(channel, name);
  put_body_bytes(channel, bytes);
  if (odd) {
    const unsigned char zero = 0;
    token_put_to(channel, &zero, 1, kValueBytes);
  }
}

bool split_named_body(const std::vector<std::uint8_t>& payload, std::span<std::string> names,
                      std::vector<std::uint8_t>& bytes) {
  if (payload.size() < 2) return false;
  const std::size_t n = std::size_t(payload[0]) << 8 | payload[1];
  // The check above guarantees at least two bytes, so this subtraction cannot wrap.
  if (n > payload.size() - 2) return false;
  const std::vector<std::uint8_t> name_bytes(payload.begin() + 2, payload.begin() + 2 + std::ptrdiff_t(n));
  std::size_t at = 0;
  // The names must fill their area exactly; bytes left over fail as well as a name that runs past
  // it.
  if (!take_padded_names(name_bytes, at, names) || at != n) return false;
  // Takes all the rest, so a pad byte in the payload stays at the end of `bytes`.
  bytes.assign(payload.begin() + 2 + std::ptrdiff_t(n), payload.end());
  return true;
}

bool read_quoted_name(char** text, std::string& out) {
  unsigned char p[256] = {};
  if (!input_qstring(text, p)) return false;
  out.assign(reinterpret_cast<const char*>(p + 1), p[0]);
  return true;
}

bool read_named_body_text(char** text, std::span<std::string> names, std::int32_t limit,
                          std::vector<std::uint8_t>& bytes, void (*no_memory)()) {
  for (std::string& name : names)
    if (!read_quoted_name(text, name)) return false;
  std::int32_t size = 0;
  // The size is held to 0..limit before anything is reserved, which also makes the conversion to
  // an unsigned size sound.
  if (!kw_long_within(text, "size", &size, 0, limit) || !assure_eol(text)) return false;
  try {
    bytes.reserve(std::size_t(size));
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported through the caller's procedure and sets no parse error
    // here.
    no_memory();
    return false;
  }
  return input_hex_data(std::size_t(size), bytes);
}
