// The program's JPEG files: grey byte maps (written as RGB with three equal channels) and 32-bit
// pixel maps (0xAARRGGBB, the top byte ignored), at the highest quality, baseline, unsmoothed and
// 72 dpi. A writer replaces the old file only once the new one is complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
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

// Gives row `row` of a picture as `width` pixels; false stops the coding as failed.
using JpegRowSource = std::function<bool(int row, uint32_t* pixels)>;
// Codes `height` rows of `width` pixels into `out` at a quality and smoothing of 0 to 1 (quality at
// least 1 per cent), in progressive scans when asked. Nothing reaches `out` unless the whole picture
// was coded; kJpegDiskError when the stream refused the bytes.
short jCompressRows(std::ostream& out, int width, int height, JpegRowSource const& source, float quality,
                    float smoothing, bool progressive);
// The picture's size from the file's header; both left as they are when it cannot be read.
short jReadSize(std::string const& path, short& height, short& width);
// The size of the frame header (SOF marker) at the start of the file, walking the markers before it
// and nothing else: no decoder is made. Fails for anything it does not follow (no SOI, bytes
// between markers, the scan or the end first, a side over 32767), where the decoder may decide.
short jReadFrameSize(std::string const& path, short& height, short& width);
