#pragma once
// The raster stream's scan-line coding: the row transform (planes and
// differences) and the three record forms. Each works on the bytes of one row
// after its first byte, which the record header carries unchanged.

#include <cstdint>

struct dictent;
struct h_node;

// Record methods.
enum : std::uint8_t { kRecordHuffman = 0, kRecordRaw = 1, kRecordRunLength = 2 };
inline constexpr long kRecordHeader = 4;

// Splits a row of 32-bit pixels into four planes, most significant byte first.
void SplitPlanes(const std::uint32_t* pixels, long width, std::uint8_t* planes);
// Joins four planes of width bytes into 32-bit pixels.
void JoinPlanes(const std::uint8_t* planes, long width, std::uint32_t* pixels);

// Differences of the row against its left neighbour and the row above; the
// first row of a chunk (first) only copies its values into previous.
void DifferenceRow(std::uint8_t* row, std::uint8_t* previous, long bytes, bool first);
void UndoDifferences(std::uint8_t* row, std::uint8_t* previous, long bytes, bool first);

// The Huffman record of row[1..bytes) into record; its length, or 0xFFFF when
// a byte has no code or the record would not fit 16 bits. Nothing is written
// past record + limit: a record longer than limit is measured, not written.
std::uint32_t HuffmanRecord(const std::uint8_t* row, long bytes, const h_node* tree, std::uint8_t* record,
                            long limit);
// The run-length record of row[1..bytes) into record (room for RunLengthRoom(bytes)).
// Its length, at most 65535.
std::uint32_t RunLengthRecord(const std::uint8_t* row, long bytes, std::uint8_t* record);
constexpr long RunLengthRoom(long bytes) { return 2 * bytes + 16; }

// Which record a row is written as, from the lengths of its Huffman and
// run-length records (compared unsigned; a failed Huffman record is 0xFFFF)
// and the record limit: the Huffman record when it fits and the run-length one
// is not strictly shorter, else the run-length record when it fits, else raw.
std::uint8_t ChooseRecord(std::uint32_t huffman, std::uint32_t runLength, long limit);

// The first kLookupBits bits of every code of a dictionary, looked up at once:
// per bit pattern the byte and code length it starts with (and the byte after it
// when its code ends within the bits too), or the entry the walk reaches after
// those bits, or that the dictionary leads nowhere.
inline constexpr int kLookupBits = 12;
struct HuffmanLookup {
  std::uint32_t slot[1 << kLookupBits];
};
void BuildHuffmanLookup(const dictent* dictionary, int entries, HuffmanLookup& lookup);

// A lookup with the dictionary it was made from: the layers and pages of a document mostly share
// one dictionary, and a lookup takes far longer to make than a dictionary to compare.
struct CachedHuffmanLookup {
  HuffmanLookup lookup;
  int entries = -1;  // none made yet
  std::uint8_t from[4 * 511];
};
// The lookup of the dictionary, made again only when it differs from the one the cache holds.
const HuffmanLookup& CachedLookup(CachedHuffmanLookup& cache, const dictent* dictionary, int entries);

// Decodes the body of a record (its bytes after the header) into row[1..bytes);
// false when it is malformed: no read or write leaves body or row. The lookup,
// when given, must be that of the dictionary.
bool DecodeHuffman(const std::uint8_t* body, long bodyBytes, const dictent* dictionary, int entries,
                   std::uint8_t* row, long bytes, const HuffmanLookup* lookup = nullptr);
bool DecodeRunLength(const std::uint8_t* body, long bodyBytes, std::uint8_t* row, long bytes);
