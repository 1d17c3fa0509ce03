// Fields of the stored palette records: rectangles (top, left, bottom, right) and the 64-byte
// length-prefixed names, most significant byte first.
#pragma once

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "raster/RasterTypes.h"

namespace palettes {

bool read_rect(platform::ByteReader& in, Rect& r);
void write_rect(platform::ByteWriter& out, const Rect& r);
// A stored 64-byte field; a length above 63 is cut to 63.
bool read_name(platform::ByteReader& in, unsigned char (&to)[64]);
void write_name(platform::ByteWriter& out, const unsigned char (&from)[64]);
// A C string (null: empty) into a 64-byte field, cut to 63 characters.
void set_name(unsigned char (&to)[64], const char* text);

}  // namespace palettes
