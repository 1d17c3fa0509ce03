// Pictures turned into pic buffers, and 8-bit pic buffers: the same 8-byte bounds header as the
// 32-bit ones, then one byte a pixel, row by row. They hold masks (0 clear, 255 full); a shadow
// mask darkens a 32-bit pic buffer through them.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;

// Bounds (0, 0, rows, columns), every byte 0; null on a size below 1 or without memory.
char** make_new_pic8(short rows, short columns);
std::uint8_t* pic8_pixels(char** pic);
// The picture's colour pixels as an opaque 32-bit pic buffer of its size; null without a
// picture, a colour plane or memory.
char** buffer_to_pic(picture* p);
// The picture's mask as an 8-bit pic buffer of its size: its mask plane, or without one the
// opacity of its colour pixels (255 where opaque). Null without a picture, a plane or memory.
char** mask_to_pic8(picture* p);
// Darkens `dst` of the 32-bit picture through `src` of the 8-bit mask: a mask byte m takes each
// channel down by m / 255 of `strength` (16.16; 65536 to black under a full mask). Nothing when a
// handle or rectangle is missing, a rectangle lies outside its picture or their sizes differ.
void shadow_to_pic_general(char** mask, const Rect* src, char** pic, const Rect* dst, long strength);
