// The primitive recorders every recordable action calls. The plain form broadcasts to the
// recording channels; the `_direct` form writes to one channel only.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "scripting/sessions/SessionChannel.h"

void rec_token(std::uint16_t token);
void rec_token_and_flags(std::uint16_t token, std::uint16_t flags);
void rec_short_parameter_change(std::uint16_t parameter, std::int16_t value);
void rec_long_parameter_change(std::int16_t parameter, std::int32_t value);
// `s` is length-prefixed; the payload is padded to an even size.
void rec_pascal_string(std::uint16_t token, const unsigned char* s);
// The payload is the text with its terminating zero, padded to an even size.
void rec_c_string(std::uint16_t token, const std::string& s);
// A payload already in its stored form (every word big-endian), after a header of `flags`.
void rec_token_bytes(std::uint16_t token, std::uint16_t flags, std::span<const std::uint8_t> payload);

void rec_token_direct(session_channel* channel, std::uint16_t token);
void rec_token_and_flags_direct(session_channel* channel, std::uint16_t token, std::uint16_t flags);
void rec_short_parameter_change_direct(session_channel* channel, std::uint16_t parameter, std::int16_t value);
void rec_long_parameter_change_direct(session_channel* channel, std::int16_t parameter, std::int32_t value);
void rec_pascal_string_direct(session_channel* channel, std::uint16_t token, const unsigned char* s);
void rec_c_string_direct(session_channel* channel, std::uint16_t token, const std::string& s);
void rec_token_bytes_direct(session_channel* channel, std::uint16_t token, std::uint16_t flags,
                            std::span<const std::uint8_t> payload);
