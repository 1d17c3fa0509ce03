// Base64 of the tracker list file's captured dabs: the standard alphabet with "=" padding, the
// whole 3-byte groups in lines of 76 characters each ended by CR LF, the last one or two bytes as
// one group after them. The decoder skips every character outside the alphabet.
#pragma once

#include <cstddef>
#include <cstdint>

// Flags: leave the padding out, leave the line breaks out.
constexpr int kBase64NoPadding = 1;
constexpr int kBase64NoLineBreaks = 2;

// The output length the encoder demands for `length` bytes (an upper bound of what it writes).
std::size_t Base64EncodeGetRequiredLength(std::size_t length, int flags);
// False when a pointer is missing or `*outLength` is below the required length; otherwise the
// text (no terminating zero) and its length in `*outLength`.
bool Base64Encode(std::uint8_t const* data, std::size_t length, char* out, std::size_t* outLength, int flags);
// Decodes `length` characters into at most `*outLength` bytes; `*outLength` becomes the number
// of bytes the text yields. False when that exceeds the room (the bytes beyond are not written)
// or a pointer is missing.
bool Base64Decode(char const* text, std::size_t length, std::uint8_t* out, std::size_t* outLength);
// The 6-bit value of an alphabet character, else -1.
int DecodeBase64Char(unsigned char c);
