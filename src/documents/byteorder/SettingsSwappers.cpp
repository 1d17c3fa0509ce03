/*
 * Holds the field layouts of the settings records as constant tables and runs them through
 * SwapFields, which checks each field against the size given. The impasto record is the one
 * composite: a head, an array of lights and a tail, converted in that order. A null record is
 * ignored.
 */
#include "documents/byteorder/SettingsSwappers.h"

#include "documents/byteorder/ByteSwapFields.h"

namespace {

constexpr FieldRun kIlluminant[] = {W(0), W(2), L(4, 28)};
constexpr FieldRun kEmapHead[] = {W(0), W(2), W(4)};
constexpr FieldRun kEmapTail[] = {L(646, 662), W(666), W(668), W(670), W(676)};
constexpr FieldRun kGoldenGrid[] = {L(0), L(4), D(8), D(16), L(24, 44), D(48), D(56), W(64), W(66)};
constexpr FieldRun kLayoutGrid[] = {L(0), W(4), W(6), L(8), L(56, 68), W(72)};
constexpr FieldRun kAutoPainting[] = {L(11772), L(11780), L(11788), L(11796), L(11800), L(11804)};

// Overlapping fields would have their shared bytes swapped twice, which garbles both values.
static_assert(FieldsDisjoint(kIlluminant) && FieldsDisjoint(kEmapHead) && FieldsDisjoint(kEmapTail) &&
              FieldsDisjoint(kGoldenGrid) && FieldsDisjoint(kLayoutGrid));

constexpr std::size_t kFirstIlluminant = 6;

}  // namespace

void swap_illuminant(std::uint8_t* illuminant) {
  if (illuminant) SwapFields(kIlluminant, illuminant, long(kIlluminantSize));
}

void swap_packed_emap_impasto(std::uint8_t* record, std::size_t size) {
  if (!record) return;
  SwapFields(kEmapHead, record, long(size));
  for (std::size_t i = 0; i < kIlluminantCount; ++i) {
    const std::size_t at = kFirstIlluminant + i * kIlluminantSize;
    // swap_illuminant assumes a full 32 bytes, so a light that is cut off is skipped whole. With a
    // size of 100 the lights at 6 and 38 are converted, but the one at 70 would end at 102.
    if (at + kIlluminantSize <= size) swap_illuminant(record + at);
  }
  SwapFields(kEmapTail, record, long(size));
}

void swap_golden_grid_param(std::uint8_t* record, std::size_t size) {
  if (record) SwapFields(kGoldenGrid, record, long(size));
}

void swap_layout_grid_param(std::uint8_t* record, std::size_t size) {
  if (record) SwapFields(kLayoutGrid, record, long(size));
}

void swap_autopainting_settings_param(std::uint8_t* record, std::size_t size) {
  if (record) SwapFields(kAutoPainting, record, long(size));
}
