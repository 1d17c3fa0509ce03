// Where an effect takes each pixel's strength from: the fixed sources of its pop-up (uniform,
// paper grain, the image's, the clone source's or the current gradient's luminance) followed,
// after a separator, by the document's mask rows. One copy for every effect that varies its strength per
// pixel.
#pragma once

#include <cstdint>
#include <initializer_list>

class picture;
struct mask_entry;

namespace effects {

enum class StrengthSource : uint8_t { Uniform, Paper, Image, Clone, Gradient, Mask };

// An effect's pop-up: its fixed sources in menu order (item 1 first), and the choice a clone
// source item falls back to without a clone source, and a mask row that is no longer there.
struct SourceMenu {
  StrengthSource fixed[4];
  short count;
  short clone_fallback;
  short mask_fallback;
};

// The two integer luminances the effects use.
constexpr uint8_t luminance_truncated(uint32_t p) {
  return uint8_t((30 * ((p >> 16) & 0xFF) + 59 * ((p >> 8) & 0xFF) + 11 * (p & 0xFF)) / 100);
}
constexpr int luminance_rounded(uint32_t p) {
  return (30 * int((p >> 16) & 0xFF) + 59 * int((p >> 8) & 0xFF) + 11 * int(p & 0xFF) + 50) / 100;
}

// What choice `code` of `menu` is: a fixed source, or Mask for a code past the separator (the
// separator itself reads as the first fixed source).
StrengthSource source_of(const SourceMenu& menu, short code);
// The mask row a code past the separator names, or null.
mask_entry* source_mask_row(const SourceMenu& menu, short code);
// The choice as it can be used now: the clone item without a clone source, a vanished mask row,
// the separator and codes below 1 fall back as the menu says.
short normalise_source(const SourceMenu& menu, short code);
// False for a mask row that gives no strength (of no kind 1 to 4, or without its store).
bool source_usable(const SourceMenu& menu, short code);
// The strength (0..255) of `count` pixels of row `row` of `target` from column `column` (its
// coordinates; `pixels` the row as read). Uniform gives 255.
void source_row(const SourceMenu& menu, short code, picture* target, short row, short column, short count,
                const uint32_t* pixels, uint8_t* out);

}  // namespace effects
