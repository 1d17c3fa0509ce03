// TIFF documents: files of TIFF 6.0 baseline (bilevel, grey, palette and RGB, chunky or planar,
// uncompressed or compressed with LZW, PackBits or ThunderScan) read into a document, their size
// read from the first full-resolution image, and documents written as uncompressed chunky RGB,
// with the first mask channel as a fourth sample (unassociated alpha) when asked.
#pragma once

#include <cstdint>
#include <vector>

#include "kvcore/strings/KVStringUTF8.h"

class canvas;
class TKViostream;

constexpr std::uint32_t kTiffFileType = 0x54494646;  // 'TIFF'
// Progress titles (string list 1).
constexpr short kTiffReadingTitle = 27;
constexpr short kTiffWritingTitle = 28;
// The longest directory chain followed.
constexpr int kTiffMostDirectories = 64;

// The directory values the reader keeps, and what it derives from them.
struct TiffImage {
  bool bigEndian = false;
  std::uint32_t imagewidth = 0;
  std::uint32_t imagelength = 0;
  int bitspixel = 1;
  int compression = 1;
  int photometricinterpretation = 0;
  int samplesperpixel = 1;
  std::uint32_t rowsperstrip = 0;  // 0: all rows in one strip
  int planar = 1;
  int predictor = 1;
  int extraSamples = -1;  // the first ExtraSamples value; -1 without the tag
  int resolutionUnit = 2;
  long xResolution = 0;  // dots per unit, 0 when none
  bool hasResolution = false;
  std::vector<std::uint32_t> stripOffsets;
  std::vector<std::uint32_t> stripByteCounts;
  std::vector<std::uint16_t> colorMap;  // 3 × 2^bits values when read
};

// What a directory walk found: the image, or the alert that refuses the file (0: none found
// silently, as the size query wants).
struct TiffDirectoryResult {
  bool found = false;
  short alert = 0;
  TiffImage image;
};
// Walks the header and the directory chain of `bytes` to the first full-resolution image.
TiffDirectoryResult tiff_find_image(std::vector<std::uint8_t> const& bytes);

// The document read from `stream`, or with `revert` the current document (changed only when the
// whole image was read); with `clearMask` every pixel's mask byte is 0. None after its alert.
canvas* open_TIFF(TKViostream* stream, TKVStringUTF8 const& name, bool revert, bool clearMask);
// The image's height and width; 0 and 0 when the stream holds no TIFF or no suitable image.
void read_TIFF_size(TKViostream* stream, short* height, short* width);
// Writes the document to its own file, replacing the old one only when complete; 0, or 1 after
// its alert.
short create_TIFF(canvas* doc, bool saveMask, bool writeResources, bool flag);
// The file create_TIFF writes for a document of that size and resolution: everything up to the
// pixel data, and where the data starts.
std::vector<std::uint8_t> tiff_file_head(int width, int height, double dpi, bool withMask);
