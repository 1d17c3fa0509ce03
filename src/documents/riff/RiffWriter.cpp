// Writing a raster stream: chunks of coded rows, resources, and the header and
// extended chunk table patched in at close.
#include <cstring>
#include <new>

#include "documents/byteorder/ByteSwap.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "documents/riff/RiffBlock.h"
#include "documents/riff/RiffRows.h"
#include "documents/riff/RiffState.h"
#include "documents/riff/RiffStream.h"
#include "kvcore/files/KVStream.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace {

// The widest 32-bit row whose records a 16-bit length can still describe.
constexpr long kWidestCodedRow = 16382;

// Offsets count from the record's own base, so a record placed after others in the stream still
// holds values relative to its start.
long Position(const RIFF_IO_Block& b) { return b.out->tell() - b.base; }

// Evenness is judged from the base as well, not from the start of the stream.
void PadToEven(RIFF_IO_Block& b) {
  if (Position(b) & 1) b.out->put(0);
}

void Write(RIFF_IO_Block& b, const void* bytes, long count) {
  if (count > 0) b.out->write(static_cast<const char*>(bytes), count);
}

// The row as the caller gives it, in the stream's byte layout (planes for 32-bit kinds).
void TakeRow(RIFF_IO_Block& b, const void* row, long bytes) {
  if (RiffKindIs32Bit(b.kind)) SplitPlanes(static_cast<const std::uint32_t*>(row), b.width, b.current);
  else std::memcpy(b.current, row, std::size_t(bytes));
}

}  // namespace

// Nothing is written here. The caller gets a block that ro_close or RiffFreeBlock must free, or
// null when an argument is negative, the stream is missing, a coded row is too wide or memory runs
// out.
RIFF_IO_Block* ro_open(TKViostream* stream, long rows, long width, short kind, short extendedCount, bool raw,
                       long base) {
  if (!stream || rows < 0 || width < 0 || extendedCount < 0) return nullptr;
  // At 16382 pixels a 32-bit row takes 65528 bytes. Raw rows carry no record length, so they are
  // exempt.
  if (!raw && width > kWidestCodedRow) return nullptr;
  auto* b = new (std::nothrow) RIFF_IO_Block;
  if (!b) return nullptr;
  b->out = stream;
  // A base of -1 starts the record at the stream's present position; any other value is taken as
  // the base itself.
  b->base = base == -1 ? stream->tell() : base;
  b->rows = rows;
  b->width = width;
  b->raw = raw;
  b->extendedCount = extendedCount;
  RiffSetChunkKind(*b, kind);
  // A record without rows and columns skips the buffers and the extended table, yet can still take
  // resources and be closed.
  if (rows == 0 && width == 0) return b;
  // Four bytes a pixel is room for a 32-bit row, whatever kind the record opens with.
  bool ok = RiffAllocateBuffers(*b, 4 * width, true);
  if (ok && extendedCount > 0) {
    // The entries start zeroed because ro_close writes the whole table, including indexes no chunk
    // was given.
    b->extended = new (std::nothrow) RIFF_Extended_Chunk[std::size_t(extendedCount)]();
    ok = b->extended != nullptr;
  }
  if (!ok) {
    RiffFreeBlock(b);
    return nullptr;
  }
  return b;
}

// The counting pass before the coding one: rows go through the same plane split and differencing
// as in ro_scan, so the counts describe the bytes it will code. Counts are added to `frequencies`,
// which the caller must clear first. Rows must come in order, since each is differenced with the
// one before.
void ro_compute(RIFF_IO_Block* b, const void* row, std::uint32_t* frequencies) {
  if (!b || !b->current || !row) return;
  const long bytes = RiffRowBytes(*b, b->kind);
  TakeRow(*b, row, bytes);
  DifferenceRow(b->current, b->previous, bytes, b->row == 0);
  // Four tallies side by side: a run of one byte value would wait on one counter at each byte.
  std::uint32_t tally[4][256] = {};
  // With 10 bytes this loop counts 8, and the last 2 go to the first tally below.
  long i = 0;
  for (; i + 4 <= bytes; i += 4) {
    ++tally[0][b->current[i]];
    ++tally[1][b->current[i + 1]];
    ++tally[2][b->current[i + 2]];
    ++tally[3][b->current[i + 3]];
  }
  for (; i < bytes; ++i) ++tally[0][b->current[i]];
  for (int v = 0; v < 256; ++v) frequencies[v] += tally[0][v] + tally[1][v] + tally[2][v] + tally[3][v];
  ++b->row;
}

// Starts a chunk at the next even offset: at position 101 one zero byte is put and 102 is
// recorded. Indexes 0 to 2 go into the header and, when there is one, the extended table too;
// higher ones go into the table alone.
void ro_chunk(RIFF_IO_Block* b, short kind, short index) {
  if (!b) return;
  PadToEven(*b);
  const auto offset = static_cast<std::uint32_t>(Position(*b));
  if (index >= 0 && index <= 2) b->header.chunk[index] = offset;
  if (index >= 0 && index < b->extendedCount && b->extended)
    b->extended[index] = {static_cast<std::uint16_t>(kind), 0, offset};
  RiffSetChunkKind(*b, kind);
}

void ro_scan(RIFF_IO_Block* b, const void* row) {
  if (!b || !b->current || !row) return;
  const long bytes = RiffRowBytes(*b, b->kind);
  if (bytes == 0) {  // a plane without columns has nothing to store (nor does the reader read anything)
    ++b->row;
    return;
  }
  // Raw 32-bit pixels stay interleaved and go out high byte first on any host: 0x00112233 becomes
  // 00 11 22 33.
  if (b->raw) {
    if (RiffKindIs32Bit(b->kind)) {
      const auto* pixels = static_cast<const std::uint32_t*>(row);
      for (long i = 0; i < b->width; ++i) {
        const std::uint8_t be[4] = {
            static_cast<std::uint8_t>(pixels[i] >> 24), static_cast<std::uint8_t>(pixels[i] >> 16),
            static_cast<std::uint8_t>(pixels[i] >> 8), static_cast<std::uint8_t>(pixels[i])};
        std::memcpy(b->current + 4 * i, be, 4);
      }
      Write(*b, b->current, bytes);
    } else {
      Write(*b, row, bytes);
    }
    ++b->row;
    return;
  }
  TakeRow(*b, row, bytes);
  DifferenceRow(b->current, b->previous, bytes, b->row == 0);
  const std::uint32_t limit = static_cast<std::uint32_t>(b->limit);
  // A record is made from the coded row alone (with the chunk's tree and limit): a row coded as
  // the one before has the same records, still in their buffers.
  const bool again = b->lastKept && b->lastCoded.size() == std::size_t(bytes) &&
                     std::memcmp(b->lastCoded.data(), b->current, std::size_t(bytes)) == 0;
  if (!again) {
    // The tree is shared state, not part of the block, so it must be the current chunk's tree
    // whenever rows are scanned.
    b->lastHuffman = HuffmanRecord(b->current, bytes, riff_state.h_tree, b->coded, b->limit);
    b->lastRunLength = RunLengthRecord(b->current, bytes, b->rle);
    b->lastCoded.assign(b->current, b->current + bytes);
    b->lastKept = true;
  }
  const std::uint32_t huffman = b->lastHuffman;
  const std::uint32_t runLength = b->lastRunLength;
  switch (ChooseRecord(huffman, runLength, b->limit)) {
    case kRecordHuffman:
      Write(*b, b->coded, huffman);
      break;
    case kRecordRunLength:
      Write(*b, b->rle, runLength);
      break;
    default: {
      // Raw: exactly the limit, the bytes after the row zero.
      std::uint8_t* record = b->coded;
      // The first data byte sits in the record's header, so the copy starts at the second byte.
      // The limit is stored high byte first (0x0204 as 02 04), and the clearing keeps leftovers of
      // the coded record out of the tail.
      std::memset(record, 0, std::size_t(b->limit));
      record[0] = kRecordRaw;
      record[1] = b->current[0];
      record[2] = static_cast<std::uint8_t>(limit >> 8);
      record[3] = static_cast<std::uint8_t>(limit);
      std::memcpy(record + kRecordHeader, b->current + 1, std::size_t(bytes - 1));
      Write(*b, record, b->limit);
      b->lastKept = false;  // the raw record took the place of the coded one
    }
  }
  ++b->row;
}

void ro_AddResource(RIFF_IO_Block* b, void* data, long size, std::uint32_t type, short id,
                    const unsigned char* name) {
  if (!b || !b->out || size < 0 || (size > 0 && !data)) return;
  // The header points at the first resource only; the others are found by adding up lengths, so
  // nothing else may be written between them.
  if (!b->resourcesBegun) {
    PadToEven(*b);
    b->header.resources = static_cast<std::uint32_t>(Position(*b));
    b->resourcesBegun = true;
  }
  // A length byte and the characters, rounded up to even: names of 2 and of 3 characters both take
  // 4 bytes. No name or an empty one takes none.
  const long nameField = name && name[0] ? (1 + name[0] + 1) & ~1L : 0;
  resource_header h{};
  // The total includes the padding, while dataLength below does not: 5 bytes under a 2-character
  // name give 18 + 4 + 5 + 1 = 28, with a data length of 5.
  h.length = static_cast<std::uint32_t>(18 + nameField + size + (size & 1));
  h.type = type;
  h.id = id;
  h.dataOffset = static_cast<std::uint16_t>(18 + nameField);
  h.dataLength = static_cast<std::uint32_t>(size);
  h.nameLength = static_cast<std::uint16_t>(nameField);
  swap_resource_header(&h);
  Write(*b, &h, sizeof h);
  if (nameField > 0) {
    Write(*b, name, 1 + name[0]);
    if ((1 + name[0]) & 1) b->out->put(0);
  }
  const bool convert = IsAppResType(type);
  // The caller's data is converted in place and converted back after the write, so it must be
  // writable.
  if (convert) ByteSwapper(0, static_cast<unsigned long>(type), size, static_cast<char*>(data));
  Write(*b, data, size);
  if (convert) ByteSwapper(1, static_cast<unsigned long>(type), size, static_cast<char*>(data));
  if (size & 1) b->out->put(0);
}

void ro_AddResource(RIFF_IO_Block* b, char** handle, std::uint32_t type, short id,
                    const unsigned char* name) {
  if (!handle) return;
  ro_AddResource(b, *handle, GetHandleSize(handle), type, id, name);
}

// Four zero bytes stand where the next resource's length would be and end the list; a real length
// is at least 18. Without resources nothing is written.
void ro_EndResources(RIFF_IO_Block* b) {
  if (!b || !b->resourcesBegun) return;
  const std::uint8_t end[4] = {0, 0, 0, 0};
  Write(*b, end, 4);
}

// Writes the header last, when the offsets are known, over space that must already be set aside at
// the base, and likewise for the extended table. The block is freed, so the pointer is dead
// afterwards.
void ro_close(RIFF_IO_Block* b, bool anotherFollows) {
  if (!b) return;
  TKViostream& out = *b->out;
  if (anotherFollows) {
    PadToEven(*b);
    b->header.endOffset = static_cast<std::uint32_t>(Position(*b));
  }
  out.FlushBuffer();
  const long end = out.tell();
  riffByteSwapHeader(&b->header);
  out.seek(b->base, TKViostream::beg);
  Write(*b, &b->header, sizeof b->header);
  // Back to host order, because the table's offset is read from the header just below.
  riffByteSwapHeader(&b->header);
  // Up to three chunks fit in the header, so a table that small is not written.
  if (b->extendedCount > 3 && b->extended) {
    for (short i = 0; i < b->extendedCount; ++i) swap_extended_chunk(&b->extended[i]);
    out.seek(b->base + long(b->header.extendedTable), TKViostream::beg);
    Write(*b, b->extended, long(sizeof(RIFF_Extended_Chunk)) * b->extendedCount);
    for (short i = 0; i < b->extendedCount; ++i) swap_extended_chunk(&b->extended[i]);
  }
  // Leaves the stream at its end, so a following record is appended and does not overwrite this
  // one.
  out.seek(end, TKViostream::beg);
  RiffFreeBlock(b);
}

void swap_resource_header(resource_header* h) {
  if (!h) return;
  // By byte offset: the packed fields cannot be pointed at.
  auto* p = reinterpret_cast<std::uint8_t*>(h);
  ASI_ByteSwapLONG(p + 0);   // length
  ASI_ByteSwapLONG(p + 4);   // type
  ASI_ByteSwapWORD(p + 8);   // id
  ASI_ByteSwapWORD(p + 10);  // data offset
  ASI_ByteSwapLONG(p + 12);  // data length
  ASI_ByteSwapWORD(p + 16);  // name field length
}

void swap_extended_chunk(RIFF_Extended_Chunk* e) {
  if (!e) return;
  ASI_ByteSwapWORD(&e->kind);
  ASI_ByteSwapWORD(&e->reserved);
  ASI_ByteSwapLONG(&e->offset);
}
