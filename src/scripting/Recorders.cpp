/*
 * Writes script tokens as a header followed by an optional payload. The helpers in the unnamed
 * namespace do the work for both public families: the plain forms pass a null channel on to
 * token_put_to, and the direct forms pass the channel they were given. The header carries the
 * total length, so each helper settles the payload size before it writes a byte.
 */
#include "scripting/Recorders.h"

#include <vector>

#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// `length` counts the header itself, so callers add kTokenHeaderSize to the size of their payload.
void put_header(session_channel* channel, std::uint16_t token, std::uint16_t second, std::uint32_t length) {
  const token_header header{token, second, length};
  token_put_to(channel, &header, sizeof header, kValueHeader);
}

// With a count of 5 the header announces kTokenHeaderSize + 6, then the 5 bytes and one zero
// follow. The padding has to be in the announced length, or a reader would take the zero for the
// start of the next token.
void put_string_token(session_channel* channel, std::uint16_t token, const unsigned char* bytes,
                      std::size_t count) {
  // The stored payload always has an even size: an odd one gets a zero byte behind it.
  const std::size_t padded = count + (count & 1);
  put_header(channel, token, 0, static_cast<std::uint32_t>(kTokenHeaderSize + padded));
  token_put_to(channel, bytes, static_cast<std::int32_t>(count), kValueBytes);
  if (padded != count) {
    const unsigned char zero = 0;
    token_put_to(channel, &zero, 1, kValueBytes);
  }
}

// A token without payload has the bare header size as its length.
void record_token(session_channel* channel, std::uint16_t token, std::uint16_t flags) {
  put_header(channel, token, flags, kTokenHeaderSize);
}

// The parameter number travels in the header's second field, where other tokens carry flags; the
// payload is the value alone.
void record_short(session_channel* channel, std::uint16_t parameter, std::int16_t value) {
  put_header(channel, kTokenShortParameterChange, parameter, kTokenHeaderSize + 2);
  token_put_to(channel, &value, sizeof value, kValueShorts);
}

void record_long(session_channel* channel, std::int16_t parameter, std::int32_t value) {
  // The cast keeps the bit pattern of a negative parameter, so -1 is stored as 0xFFFF.
  put_header(channel, kTokenLongParameterChange, static_cast<std::uint16_t>(parameter), kTokenHeaderSize + 4);
  token_put_to(channel, &value, sizeof value, kValueLongs3);
}

// The length byte is stored with the text: a name of 3 characters gives 4 bytes and needs no
// padding.
void record_pascal(session_channel* channel, std::uint16_t token, const unsigned char* s) {
  put_string_token(channel, token, s, std::size_t{s[0]} + 1);
}

// The terminating zero is part of the payload: "abcd" gives 5 bytes, padded to 6, so such a
// payload can end in two zeros.
void record_c_string(session_channel* channel, std::uint16_t token, const std::string& s) {
  put_string_token(channel, token, reinterpret_cast<const unsigned char*>(s.c_str()), s.size() + 1);
}

// The payload is written as it is, without the even padding of the string tokens; the header holds
// its exact size.
void record_bytes(session_channel* channel, std::uint16_t token, std::uint16_t flags,
                  std::span<const std::uint8_t> payload) {
  put_header(channel, token, flags, static_cast<std::uint32_t>(kTokenHeaderSize + payload.size()));
  token_put_to(channel, payload.data(), static_cast<std::int32_t>(payload.size()), kValueBytes);
}

}  // namespace

// The null channel leaves the choice of destination to token_put_to.
void rec_token(std::uint16_t token) { record_token(nullptr, token, 0); }
void rec_token_and_flags(std::uint16_t token, std::uint16_t flags) { record_token(nullptr, token, flags); }
void rec_short_parameter_change(std::uint16_t parameter, std::int16_t value) {
  record_short(nullptr, parameter, value);
}
void rec_long_parameter_change(std::int16_t parameter, std::int32_t value) {
  record_long(nullptr, parameter, value);
}
void rec_pascal_string(std::uint16_t token, const unsigned char* s) { record_pascal(nullptr, token, s); }
void rec_c_string(std::uint16_t token, const std::string& s) { record_c_string(nullptr, token, s); }
void rec_token_bytes(std::uint16_t token, std::uint16_t flags, std::span<const std::uint8_t> payload) {
  record_bytes(nullptr, token, flags, payload);
}

// The direct forms of a null channel write nowhere, as a channel without a buffer does.
void rec_token_direct(session_channel* channel, std::uint16_t token) {
  // Without this test a null channel would reach token_put_to and behave like the plain form; the
  // direct forms below repeat it for the same reason.
  if (channel) record_token(channel, token, 0);
}
void rec_token_and_flags_direct(session_channel* channel, std::uint16_t token, std::uint16_t flags) {
  if (channel) record_token(channel, token, flags);
}
void rec_short_parameter_change_direct(session_channel* channel, std::uint16_t parameter,
                                       std::int16_t value) {
  if (channel) record_short(channel, parameter, value);
}
void rec_long_parameter_change_direct(session_channel* channel, std::int16_t parameter, std::int32_t value) {
  if (channel) record_long(channel, parameter, value);
}
void rec_pascal_string_direct(session_channel* channel, std::uint16_t token, const unsigned char* s) {
  if (channel) record_pascal(channel, token, s);
}
void rec_c_string_direct(session_channel* channel, std::uint16_t token, const std::string& s) {
  if (channel) record_c_string(channel, token, s);
}
void rec_token_bytes_direct(session_channel* channel, std::uint16_t token, std::uint16_t flags,
                            std::span<const std::uint8_t> payload) {
  if (channel) record_bytes(channel, token, flags, payload);
}
