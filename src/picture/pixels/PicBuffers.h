// Pic buffers: the legacy picture handle, an 8-byte header holding its bounds (top, left, bottom,
// right, 16 bits each) followed by (bottom - top) x (right - left) 32-bit pixels, row by row. A
// pixel is 0xTTRRGGBB whose top byte weights its transparency (0 opaque, 255 invisible). Made with
// FullNewHandle and freed with FullDisposeHandle, except the one shared temporary buffer.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

constexpr long kPicHeaderBytes = 8;
// Bounds (0, 0, rows, columns); null on a size below 1 or without memory. Pixels undefined.
char** make_new_pic(short rows, short columns);
short pic_rows(char** pic);
short pic_columns(char** pic);
uint32_t* pic_pixels(char** pic);
// The header's rectangle.
Rect pic_bounds(char** pic);

// The shared temporary buffer set up as a picture of that size and marked in use; null while it
// is in use, for a size below 1, or when the size needs more than its capacity. The buffer is
// made on first use; when that fails the capacity is halved and tried again until it is at most
// 9999 bytes.
char** quick_make_new_pic(short height, short width);
// Marks the shared buffer free again (its memory is kept).
void dispose_quick_pic();

// Fills `rect` (the picture's own coordinates) with a pixel value; nothing unless the rectangle
// lies wholly inside the picture.
void fill_pic_rect(char** pic, const Rect* rect, unsigned long value);
// Blends `color` (0x00RRGGBB) into `rect` with a 16.16 opacity, each channel c becoming
// c + ((color - c) * opacity >> 16); the top bytes stay. The caller keeps `rect` inside the picture.
void transparent_fill_pic_rect(char** pic, Rect* rect, unsigned long color, long opacity);
// Tiles a pattern over the whole picture, its origin at (h, v) modulo its size: a 32-bit pattern,
// or an 8-bit grey one (one byte a pixel after the same header) expanded to grey pixels.
void fill_pic_with_pic_pattern(char** pic, short h, short v, char** pattern);
void fill_pic_with_pic8_pattern(char** pic, short h, short v, char** pattern);
