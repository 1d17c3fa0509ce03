#pragma once
// The RIFF raster stream: raster planes stored as chunks of scan lines, each
// row delta-coded and kept as the shortest of a Huffman, a run-length and a
// raw record, followed by tagged resource records. Writing functions begin
// with ro_, reading functions with ri_. Every offset inside a stream is
// relative to its base, the position of its 64-byte header in the byte
// stream, so several streams can follow one another. Multi-byte fields are
// big-endian in the stream.
//
// The code tree of the writer and the dictionary of the reader are
// process-wide (riff_init makes them once): one stream is coded or decoded
// at a time.

#include <cstdint>
#include <vector>

#include "outside/ribbolt/RiffHeader.h"

class TKViostream;
class canvas;

// One entry of a code dictionary: the value followed for a 0 bit, then for a
// 1 bit. A value with bit 15 set is a leaf (its low byte the decoded byte);
// any other value leads to another entry.
struct dictent {
  std::uint16_t zero;
  std::uint16_t one;
};

// A node of the code tree.
struct h_node {
  std::uint8_t value;   // the byte of a leaf
  std::uint8_t flags;   // kHuffLeaf, kHuffTaken, kHuffNeverSeen, and the code length (low 5 bits)
  std::uint16_t entry;  // the inner node's entry number in the dictionary
  std::uint16_t one;    // child reached by a 1 bit (kHuffNone: none)
  std::uint16_t zero;   // child reached by a 0 bit
  std::uint32_t code;   // right-aligned
  std::uint32_t frequency;
};
enum : std::uint8_t { kHuffLeaf = 0x40, kHuffTaken = 0x80, kHuffNeverSeen = 0x20, kHuffLengthMask = 0x1F };
inline constexpr std::uint16_t kHuffNone = 0xFFFF;
inline constexpr int kHuffNodes = 512;
inline constexpr int kMaxDictionaryEntries = 511;

// An entry of the extended chunk table (8 bytes in the stream).
struct RIFF_Extended_Chunk {
  std::uint16_t kind;
  std::uint16_t reserved;  // written as 0
  std::uint32_t offset;    // 0: absent
};

// The 18-byte header of a resource record.
#pragma pack(push, 2)
struct resource_header {
  std::uint32_t length;  // the whole record; 0 ends the list
  std::uint32_t type;    // four-character code
  std::int16_t id;
  std::uint16_t dataOffset;  // 18 + name field length
  std::uint32_t dataLength;
  std::uint16_t nameLength;  // 0, or the length-prefixed name rounded up to even
};
#pragma pack(pop)
static_assert(sizeof(resource_header) == 18);

// Pixel kinds the stream knows.
enum : short { kRiffKindMask8Inverted = 0, kRiffKindLevels = 1, kRiffKindMask = 8 };
// True for the kinds stored as four planes of 32-bit pixels (5, 7 and 9).
constexpr bool RiffKindIs32Bit(short kind) { return kind == 5 || kind == 7 || kind == 9; }

// The state of one open stream; the caller owns it between open and close.
struct RIFF_IO_Block {
  RIFF_Header header{};  // host order
  TKViostream* in = nullptr;
  TKViostream* out = nullptr;
  long row = 0;    // row counter of the current chunk
  long limit = 0;  // record limit: row bytes + 4, rounded down to even
  std::uint8_t* coded = nullptr;
  std::uint8_t* rle = nullptr;  // writing
  std::uint8_t* previous = nullptr;
  std::uint8_t* current = nullptr;
  RIFF_Extended_Chunk* extended = nullptr;  // writing
  short extendedCount = 0;
  long base = 0;
  float resolution = 0;  // reading
  long rows = 0;
  long width = 0;
  long levels = 0;
  short kind = 0;  // the current chunk's
  bool raw = false;
  bool remap = false;
  std::uint8_t remapTable[256] = {};
  // Ours: the resource list has begun; the buffers' capacity in row bytes.
  bool resourcesBegun = false;
  long capacity = 0;
  // Writing: the last row of the chunk as coded (differenced) and its two records' lengths. A row
  // that codes the same (a blank page's every row) reuses the records still in `coded` and `rle`.
  std::vector<std::uint8_t> lastCoded;
  std::uint32_t lastHuffman = 0;
  std::uint32_t lastRunLength = 0;
  bool lastKept = false;
};

// --- Start-up and the coder ---------------------------------------------------
// Makes the process-wide dictionary and code tree (once); false when memory is short.
bool riff_init();
// The process-wide dictionary (512 entries) and its entry count, and the code tree.
dictent* riff_dictionary();
int riff_dictionary_entries();
h_node* riff_code_tree();

// Builds the code tree from 256 byte counts; returns the root's node index.
// A tree whose codes would pass 31 bits is built again from halved counts.
int h_build(std::uint32_t* frequencies);
// Gives every node its code and length; returns the total of length x count over the leaves.
unsigned long long h_bitassign(int root);
// Writes the dictionary of the tree into riff_dictionary(); returns its entry count.
int huff_dict(int root);
bool write_dictionary(TKViostream* stream, const dictent* dictionary, int count);
// Reads count entries (byte offsets in the stream) into dictionary as entry numbers.
// With no stream the entries already in dictionary are converted. False for more than 511.
bool read_dictionary(TKViostream* stream, dictent* dictionary, int count);

// --- Writing ------------------------------------------------------------------
// A base of -1 takes the stream's current position. Null when memory is short,
// or when a coded row could not be described by a record.
RIFF_IO_Block* ro_open(TKViostream* stream, long rows, long width, short kind, short extendedCount, bool raw,
                       long base);
void ro_compute(RIFF_IO_Block* block, const void* row, std::uint32_t* frequencies);
void ro_chunk(RIFF_IO_Block* block, short kind, short index);
void ro_scan(RIFF_IO_Block* block, const void* row);
// name: a length-prefixed string, or null for none. The data of a type of the
// application resource-type table is written in file order (and given back in host order).
void ro_AddResource(RIFF_IO_Block* block, void* data, long size, std::uint32_t type, short id,
                    const unsigned char* name);
void ro_AddResource(RIFF_IO_Block* block, char** handle, std::uint32_t type, short id,
                    const unsigned char* name);
void ro_EndResources(RIFF_IO_Block* block);
void ro_close(RIFF_IO_Block* block, bool anotherFollows);

// --- Reading ------------------------------------------------------------------
RIFF_IO_Block* ri_open(TKViostream* stream, long levelsWanted, long base);
bool ri_chunk(RIFF_IO_Block* block, short index);
// Results of ri_scan.
enum : short {
  kRiffRowDone = 0,
  kRiffNoMoreRows = 1,
  kRiffBadRecord = 2,
  kRiffBadLength = 3,
  kRiffReadFailed = -1
};
short ri_scan(RIFF_IO_Block* block, void* row);
// As ri_scan, for a caller that keeps the row it made of the one before: a row coded as the same
// (every difference zero, as on a blank page) is neither undone nor delivered, and `repeated` is
// set: the caller's row before is this row too. The first row of a chunk is always delivered.
short ri_scan_repeat(RIFF_IO_Block* block, void* row, bool& repeated);
// The resource's data in host order, in a handle of its length (FullDisposeHandle frees it);
// null when missing or damaged. name: 256 bytes for a length-prefixed string, or null.
char** ri_GetResource(RIFF_IO_Block* block, std::uint32_t type, short id, unsigned char* name,
                      long* dataPosition);
short ri_close(RIFF_IO_Block* block);

void swap_resource_header(resource_header* header);
void swap_extended_chunk(RIFF_Extended_Chunk* entry);
