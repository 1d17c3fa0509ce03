// Reading a raster stream: its header, level remap and dictionary at open,
// rows chunk by chunk, and resources by type and id. Damaged input gives a
// failure result; nothing reads outside the stream's buffers.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "base/ResourceStore.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "documents/riff/RiffBlock.h"
#include "documents/riff/RiffRows.h"
#include "documents/riff/RiffState.h"
#include "documents/riff/RiffStream.h"
#include "kvcore/files/KVStream.h"
#include "picture/model/Canvas.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"

namespace {

// Below this header version ri_chunk refuses every index above 2.
constexpr std::uint32_t kExtendedChunksVersion = 0x21000;

// A short read counts as failure. The stream's error state is left set, so callers clear it before
// the stream is used again.
bool ReadAt(TKViostream& in, long position, void* into, long count) {
  in.seek(position, TKViostream::beg);
  if (in.fail()) return false;
  in.read(static_cast<char*>(into), count);
  return !in.fail() && in.gcount() == count;
}

// Reads from wherever the stream stands, which is why ri_chunk must have positioned it before the
// first row.
bool ReadNext(TKViostream& in, void* into, long count) {
  in.read(static_cast<char*>(into), count);
  return !in.fail() && in.gcount() == count;
}

// The length of the whole byte stream; the position is kept.
long StreamLength(TKViostream& in) {
  const long here = in.tell();
  in.seek(0, TKViostream::end);
  const long length = in.tell();
  in.clear();
  in.seek(here, TKViostream::beg);
  return length;
}

// The default dictionary: the application's 'FHUF' 0, its values already entry numbers.
bool LoadDefaultDictionary() {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.Get(platform::MakeResType("FHUF"), 0);
  if (!res) return false;
  // Four bytes make one entry. The count is checked against the table's capacity before the copy
  // into the shared dictionary.
  const long count = static_cast<long>(res->data.size() / 4);
  const bool ok = count >= 1 && count <= kMaxDictionaryEntries;
  if (ok) {
    std::memcpy(riff_state.dictionary, res->data.data(), std::size_t(count) * 4);
    riff_state.dictionaryEntries = int(count);
  }
  store.Release(res);
  return ok;
}

// The row in the form the caller takes it.
void Deliver(const RIFF_IO_Block& b, const std::uint8_t* bytes, void* row) {
  // Raw rows hold whole pixels of four bytes, most significant first; coded rows hold four planes,
  // each `width` bytes long, that have to be joined.
  if (RiffKindIs32Bit(b.kind)) {
    auto* pixels = static_cast<std::uint32_t*>(row);
    if (!b.raw) {
      JoinPlanes(bytes, b.width, pixels);
      return;
    }
    for (long i = 0; i < b.width; ++i) {
      const std::uint8_t* p = bytes + 4 * i;
      pixels[i] = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    }
  } else if (b.kind == kRiffKindMask8Inverted) {
    // Each byte becomes an opaque grey: 0x80 gives 0xFF808080. The plain mask kind below copies
    // one byte per pixel instead, so the caller's row buffer must suit the kind.
    auto* pixels = static_cast<std::uint32_t*>(row);
    for (long i = 0; i < b.width; ++i) pixels[i] = 0xFF000000u | 0x010101u * bytes[i];
  } else if (b.kind == kRiffKindMask) {
    std::memcpy(row, bytes, std::size_t(b.width));
  }
}

}  // namespace

// Needs the shared dictionary to be allocated already. The dictionary read here goes into
// riff_state, so a later open replaces the one that rows are decoded with.
RIFF_IO_Block* ri_open(TKViostream* stream, long levelsWanted, long base) {
  if (!stream || !riff_state.dictionary) return nullptr;
  auto* b = new (std::nothrow) RIFF_IO_Block;
  if (!b) return nullptr;
  b->in = stream;
  // A base of -1 means the record starts at the current position. Chunk and resource offsets are
  // counted from this base.
  b->base = base == -1 ? stream->tell() : base;
  if (!ReadAt(*stream, b->base, &b->header, sizeof b->header)) {
    stream->clear();
    RiffFreeBlock(b);
    return nullptr;
  }
  riffByteSwapHeader(&b->header);
  const RIFF_Header& h = b->header;
  b->rows = h.rows;
  b->width = h.width;
  b->levels = h.levels;
  RiffSetChunkKind(*b, static_cast<short>(h.kind));
  // A record without scan lines is still returned, for its header and resources, but has no row
  // buffers.
  if ((h.rows == 0 && h.width == 0) || (h.flags & kRiffNoScanLines)) return b;

  const auto refuse = [&] {
    stream->clear();
    RiffFreeBlock(b);
    return nullptr;
  };
  // The remap divides by levels - 1: a stream with fewer than 2 levels, or
  // more than the table holds, cannot be read.
  if (h.levels < 2 || h.levels > 256 || levelsWanted < 2 || levelsWanted > 256) return refuse();
  for (long v = 0; v < b->levels; ++v) b->remapTable[v] = static_cast<std::uint8_t>(v);
  b->resolution = static_cast<float>(getPictureResolution(h));
  b->raw = (h.flags & kRiffRawRows) != 0;
  long position = b->base + long(sizeof(RIFF_Header));
  // The level table is stepped over, not read: four bytes per level for one kind, one byte for the
  // others. The dictionary starts right after it.
  if (!(h.flags & kRiffNoLevelTable)) position += h.kind == kRiffKindLevels ? 4L * h.levels : long(h.levels);
  // Spreads the stored levels over the wanted range, rounding down: from 16 levels to 256, value 5
  // becomes 5 * 255 / 15 = 85.
  if (b->levels != levelsWanted) {
    b->remap = true;
    for (long v = 0; v < b->levels; ++v)
      b->remapTable[v] = static_cast<std::uint8_t>(v * (levelsWanted - 1) / (b->levels - 1));
  }
  if (h.dictionaryEntries >= 1) {
    stream->seek(position, TKViostream::beg);
    if (stream->fail() || !read_dictionary(stream, riff_state.dictionary, h.dictionaryEntries))
      return refuse();
    riff_state.dictionaryEntries = h.dictionaryEntries;
  } else if (!LoadDefaultDictionary()) {
    return refuse();
  }
  // Makes the first coded row compare the cached lookup with the dictionary just loaded.
  riff_state.lookupUnchecked = true;
  if (!RiffAllocateBuffers(*b, 4 * b->width, false)) return refuse();
  return b;
}

bool ri_chunk(RIFF_IO_Block* b, short index) {
  if (!b || !b->in || index < 0) return false;
  TKViostream& in = *b->in;
  std::uint32_t offset = 0;
  short kind = static_cast<short>(b->header.kind);
  // The first three offsets are in the header. Higher ones come from the extended table, which is
  // indexed from 0, so index 3 lies 24 bytes into it.
  if (index <= 2) {
    offset = b->header.chunk[index];
  } else {
    if (b->header.extendedTable == 0 || b->header.version < kExtendedChunksVersion) return false;
    RIFF_Extended_Chunk entry{};
    if (!ReadAt(in, b->base + long(b->header.extendedTable) + 8L * index, &entry, sizeof entry)) {
      in.clear();
      return false;
    }
    swap_extended_chunk(&entry);
    offset = entry.offset;
    kind = static_cast<short>(entry.kind);
  }
  // Offset 0 marks a chunk that is not there.
  if (offset == 0) return false;
  in.seek(b->base + long(offset), TKViostream::beg);
  if (in.fail()) {
    in.clear();
    return false;
  }
  // Set last, so a failed call leaves the block's previous chunk kind in force.
  RiffSetChunkKind(*b, kind);
  return true;
}

namespace {

bool AllZero(const std::uint8_t* bytes, long count) {
  // Or-ed in wide words without an early way out, so that it vectorises; a painted row is
  // seldom zero far, so its blocks stop at the first.
  constexpr long kBlock = 256;
  for (long at = 0; at < count; at += kBlock) {
    const long n = std::min(kBlock, count - at);
    std::uint8_t any = 0;
    for (long i = 0; i < n; ++i) any |= bytes[at + i];
    if (any) return false;
  }
  return true;
}

// The lookup of the dictionary rows are read with; none when there is no room for one (the rows
// are then walked bit by bit, to the same bytes).
const HuffmanLookup* RowLookup() {
  if (!riff_state.lookup) {
    riff_state.lookup = new (std::nothrow) CachedHuffmanLookup;
    riff_state.lookupUnchecked = true;
  }
  if (!riff_state.lookup) return nullptr;
  // The comparison with the dictionary runs once after each open; later rows take the cached
  // lookup directly. Code that changes the dictionary must set the flag again.
  if (std::exchange(riff_state.lookupUnchecked, false))
    return &CachedLookup(*riff_state.lookup, riff_state.dictionary, riff_state.dictionaryEntries);
  return &riff_state.lookup->lookup;
}

// Reads one row: fetch the record, decode it, undo the differences, then invert, remap and
// deliver. A null `repeated` means the caller wants every row written out.
short Scan(RIFF_IO_Block* b, void* row, bool* repeated) {
  if (!b || !b->in) return kRiffReadFailed;
  if (b->row >= b->rows) return kRiffNoMoreRows;
  if (!b->current) return kRiffReadFailed;
  TKViostream& in = *b->in;
  const long bytes = RiffRowBytes(*b, b->kind);
  if (bytes == 0) {
    ++b->row;
    return kRiffRowDone;
  }
  if (b->raw) {
    if (!ReadNext(in, b->current, bytes)) return kRiffReadFailed;
  } else {
    std::uint8_t* record = b->coded;
    if (!ReadNext(in, record, kRecordHeader)) return kRiffReadFailed;
    // The length is big-endian and includes the header: bytes 01 2C are 300, which leaves 296 of
    // body.
    const long length = long(record[2]) << 8 | record[3];
    // A one-byte row is a bare 4-byte header.
    const long shortest = bytes == 1 ? kRecordHeader : 6;
    // Checked before the body is read, so that a bad length cannot run past the limit for the
    // coded buffer. Six is the header plus one coded byte, rounded up to even.
    if (length > b->limit || length < shortest) return kRiffBadLength;
    if (!ReadNext(in, record + kRecordHeader, length - kRecordHeader)) return kRiffReadFailed;
    const std::uint8_t* body = record + kRecordHeader;
    const long bodyBytes = length - kRecordHeader;
    // The row's first byte is kept in the header; the decoders fill in from the second byte on.
    b->current[0] = record[1];
    bool decoded = false;
    switch (record[0]) {
      case kRecordRaw:
        // A raw body may be longer than the row, as with a padding byte, but not shorter.
        decoded = bodyBytes >= bytes - 1;
        if (decoded) std::memcpy(b->current + 1, body, std::size_t(bytes - 1));
        break;
      case kRecordRunLength:
        decoded = DecodeRunLength(body, bodyBytes, b->current, bytes);
        break;
      case kRecordHuffman:
        decoded = DecodeHuffman(body, bodyBytes, riff_state.dictionary, riff_state.dictionaryEntries,
                                b->current, bytes, RowLookup());
        break;
      default:
        break;
    }
    if (!decoded) return kRiffBadRecord;
    // Zero differences throughout mean the same row as above. Row 0 is excluded because it has no
    // row above it.
    if (repeated && b->row > 0 && AllZero(b->current, bytes)) {
      // The row above again: `previous` stays as it is, and the caller has the row made.
      *repeated = true;
      ++b->row;
      return kRiffRowDone;
    }
    UndoDifferences(b->current, b->previous, bytes, b->row == 0);
  }
  ++b->row;
  // A null `row` skips the row, but only after it was decoded, because the next row's differences
  // build on it.
  if (!row) return kRiffRowDone;
  // Inversion uses the stored level count, so it must precede the remap: with 16 levels, 3 becomes
  // 12 and is then scaled. Both follow the undoing of differences, which works on the coded
  // values.
  if (b->kind == kRiffKindMask8Inverted)
    for (long i = 0; i < bytes; ++i) b->current[i] = static_cast<std::uint8_t>(b->levels - 1 - b->current[i]);
  if (b->remap)
    for (long i = 0; i < bytes; ++i) b->current[i] = b->remapTable[b->current[i]];
  Deliver(*b, b->current, row);
  return kRiffRowDone;
}

}  // namespace

short ri_scan(RIFF_IO_Block* b, void* row) { return Scan(b, row, nullptr); }

// When `repeated` comes back true, `row` was not written and the caller must reuse the row above.
short ri_scan_repeat(RIFF_IO_Block* b, void* row, bool& repeated) {
  repeated = false;
  return Scan(b, row, &repeated);
}

// Returns the first match as a new handle that the caller must dispose of, or null. The stream is
// left where the reading stopped, so ri_chunk is needed before rows are read again.
char** ri_GetResource(RIFF_IO_Block* b, std::uint32_t type, short id, unsigned char* name,
                      long* dataPosition) {
  if (!b || !b->in || b->header.resources == 0) return nullptr;
  TKViostream& in = *b->in;
  const long streamLength = StreamLength(in);
  char** found = nullptr;
  long at = b->base + long(b->header.resources);
  for (;;) {
    resource_header h{};
    if (!ReadAt(in, at, &h, sizeof h)) break;
    swap_resource_header(&h);
    // A record must hold its header, name and data.
    if (h.length < sizeof h || long(h.length) > streamLength - at) break;
    if (h.type != type || h.id != id) {
      at += long(h.length);
      continue;
    }
    // The sum is made in 64 bits, so a huge data length cannot wrap around and pass. `name`, if
    // given, must hold 256 bytes.
    if (h.nameLength > 256 || sizeof h + h.nameLength + std::uint64_t(h.dataLength) > h.length) break;
    if (name) {
      name[0] = 0;
      if (h.nameLength > 0 && !ReadNext(in, name, h.nameLength)) break;
      // nameLength includes the count byte, so the count can be at most one less: a count of 20 in
      // a 12-byte name becomes 11.
      if (name[0] >= h.nameLength)
        name[0] = static_cast<unsigned char>(h.nameLength > 0 ? h.nameLength - 1 : 0);
    }
    const long data = at + long(sizeof h) + h.nameLength;
    // Room for the data in the document the reader fills.
    canvas* const current = canvas::main_buffer;
    // The memory call works on the current main buffer, so the reader's own one is put in place
    // for it and the previous one restored right after.
    canvas::main_buffer = riff_main_buffer;
    RIP_memory_prep(h.dataLength);
    canvas::main_buffer = current;
    char** handle = FullNewHandle(long(h.dataLength));
    if (!handle) break;
    if (dataPosition) *dataPosition = data;
    if (!ReadAt(in, data, *handle, long(h.dataLength))) {
      FullDisposeHandle(handle);
      break;
    }
    // Application types are swapped to host order here, which lets callers copy fields straight
    // out; other types keep their file order.
    if (IsAppResType(type)) ByteSwapper(1, static_cast<unsigned long>(type), long(h.dataLength), *handle);
    found = handle;
    break;
  }
  // Reaching the end of the list or a failed read may leave an error set, which would block later
  // reads from the same stream.
  in.clear();
  return found;
}

short ri_close(RIFF_IO_Block* b) {
  RiffFreeBlock(b);
  return 0;
}
