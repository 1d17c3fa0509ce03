// The native document's byte layout as data: the header's versions and flags, the flags each kind
// of record carries, the chunk slots of a picture record, and the fixed resource records (mask
// channel, layer properties, liquid-ink settings, pattern settings) with their sizes and offsets.
// Records are built here in host order; the resource-type table converts MASK, IPAR and LIPR to
// file order as they are written, while WRAP and the two origin words of IPAR stay in the
// writer's own order (least significant byte first).
#pragma once

#include <cstddef>
#include <cstdint>

#include "outside/ribbolt/RiffHeader.h"

// Header versions: records with chunk tables, and records without chunks (or older files).
constexpr std::uint32_t kRiffVersionExtended = 0x22000;
constexpr std::uint32_t kRiffVersionMaskSlots = 0x21000;
constexpr std::uint32_t kRiffVersionPlain = 0x20000;

constexpr std::uint16_t kRiffColourKind = 7;  // 32-bit colour, mask, wet or layer-mask pixels
constexpr std::uint16_t kRiffMaskKind = 8;    // 8-bit mask-channel samples
constexpr std::uint16_t kRiffDepthKind = 9;   // 32-bit impasto depth samples
constexpr std::uint16_t kRiffLevels = 256;
constexpr float kRiffDocumentFloat = 1.8f;  // header field 40 of the document record

// Bytes before the chunk table: the header, and for the document the level table.
constexpr long kRiffDocumentBase = 320;
constexpr long kRiffLayerBase = 64;

// Header flags (offset 8).
enum : std::uint16_t {
  kRecordRawRows = 0x0001,
  kRecordDocument = 0x0002,
  kRecordUnitIsCm = 0x0004,  // read only
  kRecordWatercolour = 0x0008,
  kRecordNoLevels = 0x0010,
  kRecordLiquidInk = 0x0020,
  kRecordLayerMask = 0x0040,
  kRecordText = 0x0080,
  kRecordLayer = 0x0100,
  kRecordSelected = 0x0200,
  kRecordMaskInUse = 0x0400,
  kRecordObeySelection = 0x0800,
  kRecordMode2 = 0x1000,
  kRecordMaskInverted = 0x2000,
  kRecordShape = 0x4000,
  kRecordPlugin = 0x8000,
};

// The kinds of record a document is written as.
enum class RecordKind : std::uint8_t {
  kDocument,
  kImageLayer,
  kWatercolour,
  kLiquidInk,
  kGroup,
  kShape,
  kText,
  kPlugin,
  kLayerMask,
};

// The flags a record of a kind always has, and those its conditions may add.
struct RecordFlagsRow {
  RecordKind kind;
  std::uint16_t always;
  std::uint16_t optional;
  bool pixels;  // carries chunks of pixels
};
inline constexpr RecordFlagsRow kRecordFlagsTable[] = {
    {RecordKind::kDocument, kRecordDocument, kRecordRawRows, true},
    {RecordKind::kImageLayer, 0x0110,
     kRecordRawRows | kRecordSelected | kRecordMaskInUse | kRecordObeySelection | kRecordMode2 |
         kRecordMaskInverted,
     true},
    {RecordKind::kWatercolour, 0x0118,
     kRecordRawRows | kRecordSelected | kRecordMaskInUse | kRecordMaskInverted, true},
    {RecordKind::kLiquidInk, 0x0130,
     kRecordRawRows | kRecordSelected | kRecordMaskInUse | kRecordMaskInverted, true},
    {RecordKind::kGroup, 0x0110, kRecordSelected, false},
    {RecordKind::kShape, 0x4110, kRecordSelected, false},
    {RecordKind::kText, 0x0190, kRecordSelected, false},
    {RecordKind::kPlugin, 0x8110, kRecordSelected, false},
    {RecordKind::kLayerMask, 0x0150, kRecordRawRows, true},
};

constexpr RecordFlagsRow const& record_row(RecordKind kind) {
  for (RecordFlagsRow const& row : kRecordFlagsTable)
    if (row.kind == kind) return row;
  return kRecordFlagsTable[0];
}
// The flags of a record of `kind` whose conditions hold the bits of `conditions`; bits the kind
// cannot carry are dropped.
constexpr std::uint16_t record_flags(RecordKind kind, std::uint16_t conditions) {
  RecordFlagsRow const& row = record_row(kind);
  return static_cast<std::uint16_t>(row.always | (conditions & row.optional));
}

// Chunk slots of the document record and of image, watercolour and liquid-ink layers.
constexpr short kSlotColour = 0;
constexpr short kSlotLayerMaskPlane = 1;
constexpr short kSlotWet = 2;
constexpr short kSlotFirstMaskChannel = 3;
// m mask channels, then one unused slot, then the depth plane when it is written.
constexpr short chunk_slot_count(int mask_channels, bool depth) {
  return short(mask_channels + 5 + (depth ? 1 : 0));
}
constexpr short mask_channel_slot(int index) { return short(kSlotFirstMaskChannel + index); }
constexpr short depth_slot(int mask_channels) { return short(kSlotFirstMaskChannel + mask_channels + 1); }
// Where chunk 0 starts in a raw record: after the base and a chunk table of `slots` entries.
constexpr long raw_first_chunk(long base, short slots) { return base + 8L * slots; }

// Mask channel resource MASK (104 bytes).
namespace mask_record {
constexpr std::size_t kSize = 104;
constexpr std::size_t kPolarity = 0;  // 0: samples stored inverted
constexpr std::size_t kVisible = 1;
constexpr std::size_t kOpacity = 2;  // 16-bit
constexpr std::size_t kColour = 4;   // 32-bit
constexpr std::size_t kName = 40;    // length-prefixed, 64 bytes
constexpr std::size_t kNameBytes = 64;
}  // namespace mask_record

// Layer properties resource IPAR (544 bytes).
namespace layer_properties {
constexpr std::size_t kSize = 544;
constexpr std::size_t kFeather = 0;  // 32-bit
constexpr std::size_t kSelected = 8;
constexpr std::size_t kReference = 10;
constexpr std::size_t kCompositeMethod = 12;  // 16-bit
constexpr std::size_t kTransformOption = 14;
constexpr std::size_t kUseCount = 18;  // 16-bit
constexpr std::size_t kNestingLevel = 28;
constexpr std::size_t kOpacity = 30;
constexpr std::size_t kName = 32;             // length-prefixed, 256 bytes
constexpr std::size_t kOrigin = 288;          // two 16.16 words, least significant byte first
constexpr std::size_t kMatrices = 296;        // forward then inverse 2 x 2, 16.16
constexpr std::size_t kInstanceOrigin = 328;  // two 16.16 words
constexpr std::size_t kFlagWord = 336;
constexpr std::size_t kDepthMethod = 346;  // 16-bit
constexpr short kCompositeMethods = 26;    // 0..25
constexpr short kDepthMethods = 4;         // 0..3
}  // namespace layer_properties

// Liquid-ink settings resource LIPR (54 bytes; 53 in older files, least significant byte first).
namespace liquid_ink_record {
constexpr std::size_t kSize = 54;
constexpr std::size_t kOlderSize = 53;
constexpr std::size_t kValues = 13;  // 4-byte values at 0..51
constexpr std::size_t kFlag = 52;
}  // namespace liquid_ink_record

// Pattern (wrap-around) settings resource WRAP (12 bytes, five 16-bit values and a 0, all least
// significant byte first).
namespace wrap_record {
constexpr std::size_t kSize = 12;
}

// Host-order stores into a record buffer.
void put_u16(std::uint8_t* record, std::size_t at, std::uint16_t value);
void put_u32(std::uint8_t* record, std::size_t at, std::uint32_t value);
// Little-endian stores, for the fields kept in the writer's own byte order.
void put_le16(std::uint8_t* record, std::size_t at, std::uint16_t value);
void put_le32(std::uint8_t* record, std::size_t at, std::uint32_t value);
// A length-prefixed copy of `text` into `room` bytes at `at` (cut to room - 1 bytes).
void put_pstring(std::uint8_t* record, std::size_t at, std::size_t room, unsigned char const* text);

// The pattern settings of a picture as the WRAP record holds them.
struct WrapSettings {
  bool enabled = false;
  short type = 1;
  short offset = 0;
  short extra[2] = {0, 0};
};
void pack_wrap(WrapSettings const& settings, std::uint8_t out[wrap_record::kSize]);
WrapSettings unpack_wrap(std::uint8_t const* record, std::size_t size);
