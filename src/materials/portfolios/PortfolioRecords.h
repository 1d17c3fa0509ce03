// The records of a portfolio library file as they lie in memory (host order) and the conversions
// between that and the file's big-endian order. The structures have the file's layout byte for
// byte, so a transfer is one copy and a conversion in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/BigEndian.h"

// The file is an array of equal tiles.
constexpr std::int32_t kPortTileSize = 57856;
// The header at byte 0 of tile 0; the first record of tile 0 follows it.
constexpr std::int32_t kPortHeaderSize = 164;
// The header of an attribute tile; its first record follows it.
constexpr std::int32_t kAttrTileHeaderSize = 24;
// The header of every record.
constexpr std::int32_t kAttrHeaderSize = 16;
// The pixels of a data tile: 120 rows of 120 words.
constexpr std::int32_t kPortBlockSide = 120;
constexpr std::int32_t kDataTileBytes = kPortBlockSide * kPortBlockSide * 4;
// The fixed part of an item record; its table follows.
constexpr std::int32_t kItemRecordFixed = 248;

// File types of the three libraries, record types.
constexpr std::uint32_t kPortImagePortfolio = platform::fourCharCode("PICD");
constexpr std::uint32_t kPortPatternLibrary = platform::fourCharCode("PATL");
constexpr std::uint32_t kPortNozzleLibrary = platform::fourCharCode("NOZL");
constexpr std::uint32_t kPortCreator = platform::fourCharCode("QLRD");
constexpr std::uint32_t kAttrFree = platform::fourCharCode("FREE");
constexpr std::uint32_t kAttrItem = platform::fourCharCode("FLOT");
constexpr std::uint32_t kAttrThumbnail = platform::fourCharCode("PICT");
constexpr std::uint32_t kAttrPaths = platform::fourCharCode("QZKT");

// Item flags.
constexpr std::uint32_t kItemGroup = 1;
constexpr std::uint32_t kItemMaskUsed = 2;
constexpr std::uint32_t kItemMaskInverted = 4;
constexpr std::uint32_t kItemFeathered = 8;
constexpr std::uint32_t kItemTopLevel = 16;

// The address of a record: byte tile × kPortTileSize + offset. A negative tile designates nothing.
struct attr_pointer {
  std::int32_t tile = -1;
  std::int32_t offset = 0;
  bool null() const { return tile < 0; }
  friend bool operator==(const attr_pointer&, const attr_pointer&) = default;
};
constexpr attr_pointer kNullAttrPointer{};

struct portfolio_header {
  std::uint32_t fileType = 0;
  std::int32_t firstFreeTile = -1;
  std::int32_t freeTiles = 0;
  std::int32_t firstAttrTile = -1;
  attr_pointer firstFreeRecord;
  std::int32_t freeRecords = 0;
  std::int32_t items = 0;
  std::int32_t tiles = 0;
  std::uint8_t reserved[128] = {};
};

struct free_tile_header {
  std::int32_t next = -1;
};

struct attr_tile_header {
  std::int32_t next = -1;
  // The byte length of the run of adjacent tiles allocated with this one.
  std::int32_t runLength = kPortTileSize;
  std::uint8_t reserved[16] = {};
};

struct attr_header {
  std::int32_t length = 0;  // with the header
  std::uint32_t type = 0;
  std::uint32_t reserved[2] = {};
};

// The fixed part of a 'FLOT' body. Fields 16, 18, 20, 120 and 122 mean different things in each
// library; the floating items give them their meaning.
struct item_attr_record {
  std::uint32_t flags = 0;
  std::int16_t height = 0;
  std::int16_t width = 0;
  std::int16_t rows = 0;     // group: its children
  std::int16_t columns = 0;  // group: zero
  std::int32_t resolution = 0;
  std::int16_t field16 = 0;
  std::int16_t field18 = 0;
  std::int32_t field20 = 0;
  std::int32_t feather = 0;
  std::int32_t field28 = 65536;
  attr_pointer paths;
  attr_pointer thumbnail;
  attr_pointer spare;
  std::uint8_t name[64] = {};  // a length byte and at most 63 characters
  std::int16_t field120 = 0;
  std::int16_t field122 = 0;
  std::uint8_t reserved[124] = {};
};

static_assert(sizeof(attr_pointer) == 8);
static_assert(sizeof(portfolio_header) == kPortHeaderSize &&
              offsetof(portfolio_header, firstFreeRecord) == 16 && offsetof(portfolio_header, tiles) == 32);
static_assert(sizeof(free_tile_header) == 4);
static_assert(sizeof(attr_tile_header) == kAttrTileHeaderSize);
static_assert(sizeof(attr_header) == kAttrHeaderSize);
static_assert(sizeof(item_attr_record) == kItemRecordFixed && offsetof(item_attr_record, resolution) == 12 &&
              offsetof(item_attr_record, field20) == 20 && offsetof(item_attr_record, paths) == 32 &&
              offsetof(item_attr_record, name) == 56 && offsetof(item_attr_record, field120) == 120 &&
              offsetof(item_attr_record, reserved) == 124);

// Conversions in place between host and file order; each is its own inverse.
void swap_attr_pointer(attr_pointer& pointer);
void swap_portfolio_header(portfolio_header& header);
void swap_free_tile_header(free_tile_header& header);
void swap_attr_tile_header(attr_tile_header& header);
void swap_attr_header(attr_header& header);
void swap_data_tile(std::uint8_t* tile);
// An item record with its table, `length` bytes. The table's size comes from the flags and counts,
// so they must be in host order when it is converted: `toFile` converts the table first, else last.
// A table the length cannot hold is converted as far as it goes.
void swap_item_attr_record(std::uint8_t* body, std::int32_t length, bool toFile);
// A record body by its type; types not known are left as they are.
void swap_attr_body(std::uint32_t type, std::uint8_t* body, std::int32_t length, bool toFile);

// The table of an item record: groups hold one pointer per child, layers one tile per block.
std::int32_t item_table_bytes(const item_attr_record& item);
