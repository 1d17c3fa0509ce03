// Palette-layout data ('PLOC', 'PLYT' and 'BLSE' resources of the settings file): where each
// palette is, its size, whether it shows, and for a palette of cards which cards it holds in
// which order. A 34-byte header, then 482 bytes a palette. Held in host order in memory; the
// flipper turns it to and from the file's order (most significant byte first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/ResourceMap.h"
#include "raster/RasterTypes.h"

namespace palettes {

using platform::ResType;

constexpr short kLayoutVersion = 7;
constexpr std::size_t kLayoutHeaderSize = 34;
constexpr std::size_t kLayoutEntrySize = 482;
constexpr std::size_t kCardRecordSize = 10;
// The card list of an entry holds this many records and the 4-byte end mark.
constexpr std::size_t kMaxSavedCards = 45;
constexpr std::size_t kCardListSize = 460;

constexpr ResType kPLOC = 0x504C4F43;  // 'PLOC'
constexpr ResType kPLYT = 0x504C5954;  // 'PLYT'
constexpr ResType kBLSE = 0x424C5345;  // 'BLSE'

// Screen-edge bits of an entry.
enum EdgeBits : short { kEdgeLeft = 1, kEdgeTop = 2, kEdgeRight = 4, kEdgeBottom = 8 };

struct SavedCard {
  std::int32_t card_number = 0;
  bool open = false;
  bool shown = true;
  short menu_id = -1;
  short open_height = 0;
};

struct PaletteLayoutEntry {
  short number = 0;
  bool score_card = false;
  bool switched = false;
  bool visible = false;
  bool open = false;
  short state = 0;
  Rect rect{};  // the content, global
  std::vector<SavedCard> cards;
  short scroll_offset = 0;
  short edges = 0;
};

struct PaletteLayout {
  Rect color_set{};
  bool color_set_visible = false;
  Rect frame_stack{};
  bool palettes_hidden = false;
  std::uint8_t colour_form = 0;
  std::vector<PaletteLayoutEntry> entries;
};

// The data's size for a number of palettes.
constexpr std::size_t layout_size(std::size_t palettes) {
  return kLayoutHeaderSize + kLayoutEntrySize * palettes;
}

// Host-order bytes of the layout. A palette of more than 45 cards keeps the first 45 (`cut` then
// names the palettes that lost cards).
std::vector<std::uint8_t> encode_layout(const PaletteLayout& layout, std::vector<short>* cut = nullptr);
// Reads host-order bytes: false, with the reason in `why`, for another version, a size that is
// not 34 + 482 × the count, or a card list without its end mark.
bool decode_layout(std::span<const std::uint8_t> bytes, PaletteLayout& out, std::string* why = nullptr);

// The named layouts ('PLYT') share the byte order of 'PLOC', whose flipper the program's resource
// types already install; this installs the same rule for 'PLYT'. ('BLSE' is another record here.)
void register_palette_layout_flippers();

}  // namespace palettes
