#pragma once
// The 64-byte header of a RIFF raster stream and its byte order. In a file
// every numeric field is big-endian at its width; in memory it is in host
// order. riffByteSwapHeader turns it between the two in place, the same call
// both ways. The spans marked "for the caller" and "not interpreted" keep the
// bytes their owner put there.

#include <cstdint>

#pragma pack(push, 2)
struct RIFF_Header {
  std::uint32_t version;           // 0: 0x22000 documents, 0x20000 streams without extended chunks
  std::uint16_t rows;              // 4: scan lines
  std::uint16_t width;             // 6: pixels per scan line
  std::uint16_t flags;             // 8
  std::uint16_t kind;              // 10: pixel kind of chunks 0 to 2
  std::uint16_t levels;            // 12: values per sample
  std::uint32_t chunk[3];          // 14: offsets of chunks 0 to 2 (0 absent)
  std::uint32_t extendedTable;     // 26: offset of the extended chunk table (0 none)
  std::uint16_t resolution[2];     // 30: 16.16 fixed point, integer part first
  std::int16_t dictionaryEntries;  // 34: 0 or less: no dictionary in the stream
  std::uint8_t caller36[4];        // 36: for the caller (a layer's origin)
  std::uint32_t caller40;          // 40: for the caller
  std::uint8_t reserved44[8];      // 44: not interpreted
  std::uint32_t resources;         // 52: offset of the resource list (0 none)
  std::uint32_t endOffset;         // 56: length of the whole stream when another follows
  std::uint8_t reserved60[4];      // 60: not interpreted
};
#pragma pack(pop)
static_assert(sizeof(RIFF_Header) == 64);

// Header flags the stream itself reads.
enum : std::uint16_t {
  kRiffRawRows = 0x0001,
  kRiffNoLevelTable = 0x0010,
  kRiffNoScanLines = 0x4000,
};

void riffByteSwapHeader(RIFF_Header* header);
// The header's resolution (host order) as a number: integer part plus fraction / 65536.
double getPictureResolution(const RIFF_Header& header);
// Stores a resolution as 16.16 (host order); values outside 0 to 65535.99998 are clamped.
void setPictureResolution(RIFF_Header& header, double resolution);
