// PICT files: documents saved as an extended version 2 QuickDraw picture holding one 32-bit image
// in bands of at most 256 KB of pixels, rows packed plane by plane; the size of a picture file
// from its header; and picture files opened as documents, their alpha plane as a mask channel.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "documents/byteorder/ByteSwapFields.h"
#include "kvcore/strings/KVStringUTF8.h"

class canvas;
class TKViostream;

constexpr std::uint32_t kPictFileType = 0x50494354;  // 'PICT'
constexpr short kPictSavingTitle = 30;               // string list 1
constexpr long kPictHeaderZeros = 512;
constexpr long kPictBandBytes = 262144;

// The records as the file holds them, big-endian: where their 16- and 32-bit fields lie.
constexpr std::size_t kPictBitsRectBytes = 70;   // direct bits: opcode to transfer mode
constexpr std::size_t kPictHeaderBytes = 122;    // size, frame, version, header, clip, first band
constexpr std::size_t kPictRewrittenBytes = 40;  // what the end of the save writes again
constexpr FieldRun kSwapRect[] = {W(0, 6)};
constexpr FieldRun kSwapPictBits32Rect[] = {W(0),      L(2),      W(6, 14),  W(16, 18),
                                            L(20, 28), W(32, 38), L(40, 48), W(52, 68)};
constexpr FieldRun kSwapPictHeader[] = {W(0, 18), L(20, 24), W(28, 34), L(36), W(40, 50)};
static_assert(FieldsDisjoint(kSwapPictBits32Rect) && FieldsDisjoint(kSwapPictHeader));

// The band height of a picture `width` pixels wide and `height` high.
int pict_band_rows(int height, int width);
// A direct-bits record for a band of `rows` rows of `width` pixels drawn from `top`, big-endian.
std::array<std::uint8_t, kPictBitsRectBytes> pict_bits_record(int top, int rows, int width,
                                                              double resolution);
// The picture's header with its first band, big-endian; the size word is 0.
std::array<std::uint8_t, kPictHeaderBytes> pict_header(int height, int width, int band, double resolution);
// `in` packed with the run-length code, at most 127 source bytes per run or literal, appended.
void pict_pack_bits(std::span<std::uint8_t const> in, std::vector<std::uint8_t>& out);

// The scan-line writer of one save.
struct PictScanWriter {
  int width = 0;
  int height = 0;
  int band = 0;     // rows of a full band
  int written = 0;  // rows written so far
  int bandEnd = 0;  // the row after the current band
  double resolution = 72;
  std::vector<std::uint8_t> planes;  // the row split into alpha, red, green and blue
  std::vector<std::uint8_t> packed;
};
// Writes one row of 32-bit pixels and, when it ends a band and rows remain, the next band's record.
void putPICTscan(TKViostream* stream, PictScanWriter& w, std::uint32_t const* row);

// Writes the document to its own file as a picture; 0, or 1 after its alert. The old file is
// replaced only by a complete picture.
short save_PICT(canvas* doc, bool saveResources);
// The picture's size from the header; both left as they are when it cannot be read.
void read_PICT_size(TKViostream* stream, short* height, short* width);
// The picture at `path` as a document (or the current document's pixels when reverting), its alpha
// plane as a new mask channel when any pixel has alpha; none after stop alert 11.
canvas* open_PICT(TKViostream* stream, TKVStringUTF8 const& path, bool revert, bool flag);
// The picture at `path` as a document, with whether it had alpha and its resolution (dpi); none
// when it cannot be read (no alert) or made (stop alert 11).
canvas* open_with_QuickTime(TKVStringUTF8 const& path, bool revert, bool& hasAlpha, double& resolution);
