// Writing and reading whole raster streams in tests, as the native document
// writer and reader drive the stream: header placeholder, level table,
// statistics pass and dictionary, table placeholder, chunks, resources, close.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "documents/riff/RiffStream.h"
#include "kvcore/files/KVStream.h"

namespace rifftest {

using Bytes = std::vector<std::uint8_t>;

struct Resource {
  std::uint32_t type;
  short id;
  std::string name;  // empty: none
  Bytes data;        // host order
};

struct Plane {
  short kind = 8;
  long rows = 0, width = 0;
  bool raw = false;
  bool levelTable = true;
  std::uint16_t levels = 256;
  std::uint32_t version = 0x22000;
  short announced = 0;            // extended chunks announced
  std::vector<short> chunkKinds;  // one per chunk; empty: one chunk of `kind`
  std::vector<Resource> resources;
  double resolution = 72;
};

inline long RowBytes(short kind, long width) { return RiffKindIs32Bit(kind) ? 4 * width : width; }

inline void PString(unsigned char* out, const std::string& s) {
  out[0] = static_cast<unsigned char>(s.size());
  std::memcpy(out + 1, s.data(), s.size());
}

// Writes the plane at the stream's position; rows holds each chunk's rows one
// after another, in the caller's form (32-bit pixels in host order, else bytes).
// Returns false when the stream could not be opened.
inline bool WritePlane(TKViostream& out, const Plane& p, const std::vector<Bytes>& chunks) {
  RIFF_IO_Block* b = ro_open(&out, p.rows, p.width, p.kind, p.announced, p.raw, -1);
  if (!b) return false;
  RIFF_Header& h = b->header;
  h.version = p.version;
  h.rows = static_cast<std::uint16_t>(p.rows);
  h.width = static_cast<std::uint16_t>(p.width);
  h.flags = static_cast<std::uint16_t>((p.raw ? kRiffRawRows : 0) | (p.levelTable ? 0 : kRiffNoLevelTable));
  h.kind = static_cast<std::uint16_t>(p.kind);
  h.levels = p.levels;
  setPictureResolution(h, p.resolution);
  const RIFF_Header placeholder{};
  out.write(reinterpret_cast<const char*>(&placeholder), sizeof placeholder);
  if (p.levelTable)
    for (int v = 0; v < p.levels; ++v) out.put(static_cast<char>(v));
  int entries = 0;
  if (!p.raw) {
    std::uint32_t counts[256] = {};
    const long bytes = RowBytes(p.kind, p.width);
    // The statistics of the chunks of the stream's own kind (a block codes one kind at a time).
    for (std::size_t c = 0; c < chunks.size(); ++c)
      if (p.chunkKinds.empty() || p.chunkKinds[c] == p.kind)
        for (long r = 0; r < p.rows && bytes > 0; ++r) ro_compute(b, chunks[c].data() + r * bytes, counts);
    const int root = h_build(counts);
    h_bitassign(root);
    entries = huff_dict(root);
    write_dictionary(&out, riff_dictionary(), entries);
    h.dictionaryEntries = static_cast<std::int16_t>(entries);
  }
  const long table = 64 + (p.levelTable ? p.levels : 0) + 4L * entries;
  if (p.announced > 0) {
    h.extendedTable = static_cast<std::uint32_t>(table);
    for (int i = 0; i < 8 * p.announced; ++i) out.put(0);
  }
  for (std::size_t c = 0; c < chunks.size(); ++c) {
    const short kind = p.chunkKinds.empty() ? p.kind : p.chunkKinds[c];
    ro_chunk(b, kind, static_cast<short>(c));
    const long bytes = RowBytes(kind, p.width);
    for (long r = 0; r < p.rows; ++r) ro_scan(b, chunks[c].data() + r * bytes);
  }
  for (const Resource& r : p.resources) {
    unsigned char name[256];
    PString(name, r.name);
    Bytes data = r.data;
    ro_AddResource(b, data.data(), long(data.size()), r.type, r.id, name);
  }
  ro_EndResources(b);
  ro_close(b, false);
  return true;
}

// Every row of a chunk in the delivered form; empty with the failing result in `result`.
inline Bytes ReadChunk(RIFF_IO_Block* b, short index, long deliveredBytesPerRow, short* result = nullptr) {
  Bytes rows;
  if (!ri_chunk(b, index)) {
    if (result) *result = -2;
    return rows;
  }
  Bytes row(std::size_t(deliveredBytesPerRow) + 1);
  for (;;) {
    const short r = ri_scan(b, row.data());
    if (r == kRiffNoMoreRows) break;
    if (r != kRiffRowDone) {
      if (result) *result = r;
      return {};
    }
    rows.insert(rows.end(), row.begin(), row.end() - 1);
  }
  if (result) *result = 0;
  return rows;
}

}  // namespace rifftest
