// Length-prefixed strings of the older code: a length byte, then up to 255
// bytes in the system encoding (Str255). The short form holds 31 (Str31).
#pragma once

#include <cstddef>

using Str255 = unsigned char[256];
using Str31 = unsigned char[32];
using ConstStr255Param = const unsigned char*;

constexpr std::size_t kStr255Max = 255;

// Copies length byte and characters; a null `src` gives an empty `dst`.
unsigned char* pstrcpy(unsigned char* dst, ConstStr255Param src);
// The same; `src` must not be null.
void safe_pstrcpy(unsigned char* dst, ConstStr255Param src);
// Copies at most 32 characters (the destination holds 33 bytes).
void p32strcpy(unsigned char* dst, ConstStr255Param src);
// Appends `src`; only what fits within 255 characters is appended.
void pstrcat(unsigned char* dst, ConstStr255Param src);
// Appends so that the result holds at most 254 characters.
void safe_pstrcat(unsigned char* dst, ConstStr255Param src);
// Equal lengths and equal bytes (case counts).
bool pcomp(ConstStr255Param a, ConstStr255Param b);
// Turns a NUL-terminated string into a length-prefixed one in place; a longer
// string keeps its first 255 characters. The buffer needs one byte more than
// the C string's length (the 256 of a Str255 for long strings).
unsigned char* ToPstr(char* s);

// Shortens `s` with an ellipsis until it fits `maxWidth` pixels in the current
// text font (platform/surfaces/TextState.h); false when it fitted already. A single
// character wider than the room is kept, with the ellipsis after it.
bool limit_length(unsigned char* s, int maxWidth);
