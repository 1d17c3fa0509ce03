// Character stepping inside the byte strings' own code: like the public KVStrLen family but
// bounded by a byte length and counting in 32 bits.
#pragma once

#include <cstdint>

// True when b starts a double-byte character (Japanese script only).
bool KVIsDoubleByteLead(unsigned char b);

// Bytes of the character at p: 2 for a double-byte character whose second byte lies before
// end and is not a terminator, else 1.
uint32_t KVCharByteLength(char const* p, char const* end);

// Characters in the first byteLength bytes of s, stopping at a terminator.
uint32_t KVCountChars(char const* s, uint32_t byteLength);

// The byte offset of character index chars within the first byteLength bytes of s (at most
// byteLength).
uint32_t KVByteOffsetOfChar(char const* s, uint32_t byteLength, uint32_t chars);
