// A list of shapes as bytes, for script tokens and clipboards that carry whole shapes: a 16-bit
// count, then each shape's 108-byte header, its point records (every word big-endian), its note
// as a 16-bit length L (the note's length byte + 1, 0 without a note) and L bytes padded to an
// even count, and its sub-shapes as a list of their own.
#pragma once

#include <cstdint>
#include <vector>

class shape;
struct queue;

// The stop alert of a list that cannot be read.
inline constexpr short kAlertShapeListDamaged = 549;
// Sub-shapes nested deeper than this make the list damaged.
inline constexpr int kMaxPackedNesting = 32;

// What pack_shapes reserves for `count` shapes from `first` (following the list links).
long s_pack_estimate(shape const* first, long count);
// The list of `count` shapes starting at `first`, following the list links; empty (no handle)
// when memory runs out. The raster engine is asked to make room for the estimate first.
bool pack_shapes(shape const* first, long count, std::vector<std::uint8_t>& out);

// Reads a list from the whole of `bytes` and appends its shapes to `to` in order, calling
// `each` (when given) with every top-level shape as it is appended. A list that is damaged, that
// nests sub-shapes beyond kMaxPackedNesting or that cannot be made for want of memory shows stop
// alert 549 and appends nothing more: the shapes already appended stay.
bool unpack_shapes(std::vector<std::uint8_t> const& bytes, queue* to, void (*each)(shape* s) = nullptr);
