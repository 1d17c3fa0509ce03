// The body of a shape record: the shape's external description, its points ((point count + 1)
// records of ten 32-bit words), its name as a length-prefixed string padded to even, then each
// sub-shape in the same form, every number big-endian.
#pragma once

class shape;
class TKViostream;

// Sub-shapes nest at most this deep in a record; deeper ones make the record damaged.
inline constexpr int kMaxShapeNesting = 16;

// Writes the body of `s` and its sub-shapes at the stream's position; false when a description
// cannot be made. A shape lacking some of its point records is written without points.
bool filepack_shape(shape* s, TKViostream* stream);

// Reads a body at the stream's position into `s` (made by allocate_shape), never past byte `end`
// of the stream; its sub-shapes are appended to its list. 0, or why it could not be read: alert
// 549 when the description is not one or a block runs past `end`, 548 (kAlertItemNotMade) when memory runs
// out. Every count is checked against the bytes left before anything is allocated.
short fileunpack_shape(TKViostream* stream, shape* s, long end);
