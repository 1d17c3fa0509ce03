// Colour sets made from pixels, and pixels changed through the current colour set: the 256
// colours of an image by median cut, a new set of those colours, posterizing to the set's nearest
// colours through a small cache, and the swap of each entry's colour for its alternate colour.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

using ColorPalette = std::array<uint32_t, 256>;

// The 256 colours of `rows` rows of `width` pixels, each row read by `read_row` into the buffer;
// `palette` is cleared first and stays so when memory runs out.
using RowReader = std::function<void(short row, uint32_t* out)>;
bool colors_from_rows(short rows, short width, const RowReader& read_row, ColorPalette& palette);

// Replaces the current set by one holding each colour of `palette` once, in palette order, with
// 8 x 8 swatches: up to 32 colours in one row, else 32 columns. The last entry is selected.
// False when there is no set to add to (the new set could not be made).
bool add_colors_to_set(const ColorPalette& palette);

// The nearest entry's colour for each pixel colour, remembering the last four colours asked.
class PosterizeCache {
 public:
  // The colour (low 24 bits) of the entry nearest to `colour`'s low 24 bits.
  uint32_t map(uint32_t colour);
  struct Slot {
    uint32_t source = 0, mapped = 0;
    long uses = 0;
  };
  const std::array<Slot, 4>& slots() const { return slots_; }
  int used() const { return used_; }

 private:
  std::array<Slot, 4> slots_{};
  int used_ = 0;
};
// Each pixel of a row becomes its top byte with the mapped colour.
void posterize_row(uint32_t* row, long count, PosterizeCache& cache);

// Each pixel whose colour is an entry's colour takes that entry's alternate colour (the first
// such entry); the top byte stays. An entry without an alternate colour leaves its pixels as
// they are.
class ColorSwapper {
 public:
  void swap_row(uint32_t* row, long count);

 private:
  bool known_ = false;
  uint32_t last_ = 0, replacement_ = 0;
};
