// The pieces of a native document's records that the reader takes apart: header fields kept in
// big-endian order, the mask-channel, layer-property and note resources. Each resource is used
// only at the size it has.
#pragma once

#include <cstdint>

#include "kvcore/strings/KVStringUTF8.h"
#include "outside/ribbolt/RiffHeader.h"
#include "picture/model/Picture.h"

struct RIFF_IO_Block;
struct user_mask;
class canvas;
class cruiser;
class layer;

namespace riff_read {

constexpr std::uint32_t Code(char const (&c)[5]) {
  return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
         std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint8_t(c[3]);
}
inline std::int32_t be32(std::uint8_t const* at) {
  return std::int32_t(std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
                      at[3]);
}
inline std::int16_t be16(std::uint8_t const* at) { return std::int16_t(at[0] << 8 | at[1]); }

// Top and left from fields 36 and 38, bottom and right from the record's rows and width.
Rect record_bounds(RIFF_Header const& h);

// The record's resource list is whole: every record up to the end mark lies inside the stream of
// `stream_length` bytes.
bool resources_intact(RIFF_IO_Block* record, long stream_length);

// MASK `id` of the record given to the channel: shown, overlay opacity and colour, name, polarity.
// Whether the samples are stored inverted (polarity 0). Without the resource the channel keeps its
// settings and the samples are taken as they are.
bool apply_mask_settings(RIFF_IO_Block* record, short id, user_mask* channel);

// The layer properties resource IPAR.
struct LayerProperties {
  std::int32_t feather = 0;
  bool selected = false;
  bool reference = false;
  std::uint8_t transform_option = 0;
  std::uint16_t use_count = 0;
  std::int32_t origin[2] = {0, 0};
  std::int32_t matrices[8] = {};
  std::int32_t instance_origin[2] = {0, 0};
  std::uint32_t flag_word = 0;
  std::int16_t nesting_level = 1;
  std::uint16_t opacity = 0;
  std::uint16_t composite_method = 0;
  std::uint16_t depth_method = 0;
  TKVStringUTF8 name;
};
// False when the record has no IPAR of the full size.
bool read_layer_properties(RIFF_IO_Block* record, LayerProperties& out);
// Feather, selection, reference settings, flag word, opacity, methods (out-of-range ones become 0)
// and name.
void apply_layer_properties(LayerProperties const& props, layer* l);
// NOTE of the record as the item's note (at most 256 bytes).
void attach_note(RIFF_IO_Block* record, cruiser* item);
// QZKT of a layer record as the layer's live selection paths.
void attach_friskets(RIFF_IO_Block* record, picture* p);
// ANNO of the record as the picture's colour labels, in place of any it had.
void attach_annotations(RIFF_IO_Block* record, picture* p);
// Hands the record's embedded profile ('PRFL') to the colour manager and prepares the import
// transform: true when rows are to go through it (import_row), false without a profile or when
// the manager cannot convert from it.
bool prepare_import_profile(RIFF_IO_Block* record);
// A host-ordered row of `width` pixels into the internal RGB space, in place; the top bytes stay.
void import_row(std::uint32_t* row, long width);
// The document's impasto lighting from its chunk; a damaged chunk is passed over.
void attach_lighting(RIFF_IO_Block* record, canvas* doc);

// The liquid-ink settings of the record in host order (54 bytes; an older 53-byte record is
// converted first). False without a LIPR of either size.
bool read_liquid_ink_parameters(RIFF_IO_Block* record, std::uint8_t out[54]);

}  // namespace riff_read
