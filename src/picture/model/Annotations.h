// A picture's colour labels as data: their saved form (40 bytes each, host order), copies, and
// the moves and scalings that follow the picture's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class picture;

constexpr std::size_t kPackedAnnotationSize = 40;

// Each record's src v, src h, dest v, dest h and its 32 text bytes, in list order; empty when the
// picture has none or memory ran out.
std::vector<std::uint8_t> pack_annotations(picture const* p);
// Appends one record per whole 40-byte record of `data`; a text without a terminator in its 32
// bytes is cut at 31 characters. False when memory ran out (the records made so far stay).
bool unpack_annotations(picture* p, std::uint8_t const* data, std::size_t size);
// Appends copies of every annotation of `from` to `to`, moved by (dh, dv); stops when memory
// runs out.
void copy_annotations(picture* to, picture const* from, short dh = 0, short dv = 0);
void translate_annotations(picture* p, short dh, short dv);
// Maps every point from the old size to the new, rounding halves toward zero.
void resize_annotations(picture* p, short old_height, short old_width, short new_height, short new_width);
