/*
 * Turns pixel rows into a 256-colour palette by median cut, makes a new colour set from such a
 * palette, and recolours rows through the current set. colors_from_rows fills the palette;
 * add_colors_to_set replaces the set, lays it out and tells the interface. Recolouring looks up
 * the low 24 bits of a pixel and puts its top byte back. PosterizeCache and ColorSwapper remember
 * earlier answers without rechecking them, so an object serves for as long as the set stays the
 * same.
 */
#include "colour/ColorSetMapping.h"

#include <algorithm>
#include <new>
#include <vector>

#include "colour/ColorSetHooks.h"
#include "colour/ColorSetTokens.h"
#include "colour/ColorSetView.h"
#include "colour/ColorSets.h"
#include "colour/ColourHooks.h"
#include "colour/MedianCut.h"
#include "scripting/Playback.h"

namespace {

constexpr short kBits = 5;
constexpr short kColours = 256;
constexpr short kRowLimit = 32;

void push_short(const char* category, short value) {
  if (auto f = colour_hooks().update_short) f(category, value, true);
}

}  // namespace

bool colors_from_rows(short rows, short width, const RowReader& read_row, ColorPalette& palette) {
  palette.fill(0);
  // From here on term_quantize must run on each way out, the failing ones included; the palette is
  // still zero on those.
  if (!init_quantize(kBits)) return false;
  std::vector<uint32_t> row;
  try {
    row.assign(std::size_t(std::max<short>(width, 1)), 0);
  } catch (const std::bad_alloc&) {
    term_quantize();
    return false;
  }
  for (short y = 0; y < rows; ++y) {
    read_row(y, row.data());
    add_popularity(row.data(), width, kBits);
  }
  ColorSpec table[kColours];
  for (short i = 0; i < kColours; ++i) table[i] = ColorSpec{uint16_t(i), 0, 0, 0};
  const bool cut = do_median_cut(table, 0, kColours, kBits);
  term_quantize();
  if (!cut) return false;
  // The table holds 16-bit channels and the palette 8-bit ones, so 0xFF80 becomes 0xFF.
  for (short i = 0; i < kColours; ++i)
    palette[std::size_t(i)] =
        uint32_t(table[i].red >> 8) << 16 | uint32_t(table[i].green >> 8) << 8 | uint32_t(table[i].blue >> 8);
  return true;
}

bool add_colors_to_set(const ColorPalette& palette) {
  // A playing script is not stopped by the question about unsaved changes.
  if (playback_globals().global_pbs == nullptr)
    if (auto test = color_set_hooks().test_color_set_changes; test && !test()) return false;
  if (!make_new_color_set()) return false;
  rec_new_color_set();
  ColorSetLayout& layout = color_set_state().layout;
  layout.width = layout.height = 8;
  short added = 0;
  for (uint32_t colour : palette) {
    if (search_cset_by_color(colour, nullptr)) continue;
    // A refused entry ends the loop, but the colours added so far stay and the layout is made for
    // them.
    if (!add_color_to_set("", colour, kNoAltColor, false, false, 0, 0, 0)) break;
    ++added;
  }
  if (added <= kRowLimit) {
    layout.rows = 1;
    layout.cols = std::max<short>(added, 1);
  } else {
    layout.cols = kRowLimit;
    // Rounded up to whole rows: 70 colours give (70 + 31) / 32 = 3.
    layout.rows = short((added + kRowLimit - 1) / kRowLimit);
  }
  push_short("Color Set Rows", layout.rows);
  push_short("Color Set Columns", layout.cols);
  push_short("Color Set Square Height", layout.height);
  push_short("Color Set Square Width", layout.width);
  if (auto f = colour_hooks().update_void) f("Color Set List", true);
  color_set_state().color_set_changes = true;
  if (auto f = color_set_hooks().redo_window_list) f();
  ShowEntry(short(color_count() - 1));
  return true;
}

uint32_t PosterizeCache::map(uint32_t colour) {
  colour &= 0xFFFFFF;
  for (int i = 0; i < used_; ++i)
    if (slots_[std::size_t(i)].source == colour) {
      ++slots_[std::size_t(i)].uses;
      return slots_[std::size_t(i)].mapped;
    }
  const short nearest = lookup_color2(colour, nullptr);
  const uint32_t mapped = nearest < 0 ? colour : color_at(nearest)->color & 0xFFFFFF;
  std::size_t slot = std::size_t(used_);
  if (used_ < int(slots_.size())) {
    ++used_;
  } else {
    // The least used slot gives way, the lowest one on a tie: with uses 5, 1, 3, 1 slot 1 is
    // replaced.
    slot = 0;
    for (std::size_t i = 1; i < slots_.size(); ++i)
      if (slots_[i].uses < slots_[slot].uses) slot = i;
  }
  slots_[slot] = Slot{colour, mapped, 1};
  return mapped;
}

void posterize_row(uint32_t* row, long count, PosterizeCache& cache) {
  for (long i = 0; i < count; ++i) row[i] = (row[i] & 0xFF000000) | cache.map(row[i]);
}

void ColorSwapper::swap_row(uint32_t* row, long count) {
  for (long i = 0; i < count; ++i) {
    const uint32_t colour = row[i] & 0xFFFFFF;
    // A run of equal pixels is looked up once. Without known_ a first black pixel would match the
    // initial last_ and skip its lookup.
    if (!known_ || colour != last_) {
      set_color entry;
      last_ = colour;
      known_ = true;
      // No entry, or an entry without an alternate colour: the pixel stays.
      replacement_ = search_cset_by_color(colour, &entry) && entry.alt_color != kNoAltColor
                         ? entry.alt_color & 0xFFFFFF
                         : colour;
    }
    row[i] = (row[i] & 0xFF000000) | replacement_;
  }
}
