// A shape's external description: the 108-byte header that stands for one shape in document
// files, every multi-byte value big-endian. The points, the name and the sub-shapes that follow
// it in a file are the file's writer's.
#pragma once

#include <cstdint>

class shape;

// The header's length and the record kind it carries for a shape.
inline constexpr short kShapeHeaderLength = 108;
inline constexpr std::uint16_t kShapeRecordKind = 2;
// The longest name the header holds, in bytes of UTF-8 (cut at a character's start).
inline constexpr int kShapeHeaderNameBytes = 32;
// Where the header holds the point count (a big-endian 16-bit word).
inline constexpr int kShapePointCountOffset = 86;

// Writes the header of `s` into `buffer` (at least `room` bytes); its length, 108, or 0 when it
// does not fit. The sub-shape count it holds is the number of shapes in `s->subshapes`.
short externalize_shape(std::uint8_t* buffer, shape const* s, short room);

// Reads a header of `available` bytes into a constructed shape: its level, selection, bounds,
// flag word, name, attributes, point count and fixed bounds; the position becomes the bounds'
// top-left. `length` gets the header's length, `children` (when given) its sub-shape count. False,
// with the shape unchanged, unless the header is whole, of kind 2 and length 108, with a point
// count and a sub-shape count that are not negative. The shape's links and points are left alone;
// its sub-shapes are freed.
bool input_shape(shape* s, std::uint8_t const* buffer, long available, short& length, long* children);
