// PNG documents on libpng: every colour type opened as the program's 32-bit pixels (transparent
// pixels laid over white), the size from the header, and documents saved as opaque RGBA with
// their resolution.
#pragma once

#include <cstddef>
#include <cstdint>

#include <png.h>

#include "kvcore/strings/KVStringUTF8.h"

class canvas;
class TKViostream;

constexpr std::uint32_t kPngFileType = 0x504E4766;  // 'PNGf'
// Progress titles (string list 400).
constexpr short kPngStringList = 400;
constexpr short kPngWritingTitle = 243;
constexpr short kPngReadingTitle = 244;

// libpng's input, output and flush procedures over the TKViostream given as its I/O pointer.
void png_tessary_read_data(png_structp png, png_bytep bytes, png_size_t count);
void png_tessary_write_data(png_structp png, png_bytep bytes, png_size_t count);
void png_tessary_flush_ptr(png_structp png);
// libpng's row procedure, also called once per stored row: moves the progress of the registered
// reader or writer on by one step.
void png_readwrite_row_status_fn(png_structp png, png_uint_32 row, int pass);

// Sample `index` of a packed row of `depth`-bit samples (1 to 8, else 0), the most significant bits
// first; with `scale` stretched to 0..255.
int getColor(png_bytep row, int index, int depth, bool scale);

// Pixels per metre as dots per inch: the whole number of dots per inch the value was made from
// when it lies within 0.05 of one, else the value itself.
double png_resolution_from_ppm(std::uint32_t perMetre);

// Over white with alpha `a`: (a × c + (255 − a) × 255) / 255, rounded.
std::uint8_t png_over_white(unsigned c, unsigned a);

// The size from the signature and header; both left as they are when the stream holds no PNG.
void read_PNG_size(TKViostream* stream, short* height, short* width);
// The document read from `stream`, or with `revert` the current document with its pixels (changed
// only when the whole image was read); none after the failure's message or alert.
canvas* open_PNG(TKViostream* stream, TKVStringUTF8 const& path, bool revert, bool flag);
// Writes the document to its own file, replacing the old one only when complete; 0 or 1.
short create_PNG(canvas* doc, bool flag);
