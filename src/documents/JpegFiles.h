// The program's JPEG files: grey byte maps (written as RGB with three equal channels) and 32-bit
// pixel maps (0xAARRGGBB, the top byte ignored), at the highest quality, baseline, unsmoothed and
// 72 dpi. A writer replaces the old file only once the new one is complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Results of the writers and readers.
constexpr short kJpegOK = 0;
constexpr short kJpegFailed = 1;     // cannot be read, refused, or bad arguments
constexpr short kJpegDiskError = 3;  // the file could not be written; the old one is intact

// The largest side read or written: pen-picture sizes are signed 16-bit counts.
constexpr int kJpegMaxSide = 32767;

// Writes `height` rows of `width` grey values.
short jCompressByteMap(std::string const& path, int width, int height, uint8_t const* values);
// Writes `height` rows of `width` pixels.
short jCompressPixMap(std::string const& path, int width, int height, uint32_t const* pixels);

// Reads a JPEG into a new handle of rows × columns grey values (colour converted with weights of
// 30, 59 and 11 per cent). An image of more than `maxPixels` pixels is refused from its header,
// before any row is decoded, and so is a file libjpeg warns about (damaged, or ending early). On
// failure the handle is null and the sizes are 0.
short jDecompressByteMap(std::string const& path, short& rows, short& columns, char**& values,
                         std::size_t maxPixels);
// Reads a JPEG into a new block of rows × columns opaque pixels, freed with std::free, under the
// same rules. `flag` is not used.
short jDecompressPixMap(std::string const& path, short& rows, short& columns, uint32_t*& pixels,
                        std::size_t maxPixels, bool flag = false);
