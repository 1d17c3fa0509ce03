#pragma once
// Colour-mix tables of the Lumivane rendering framework: the absorption and
// density tables that dye-style (subtractive) paint mixing looks up.
//
// Model. A channel value c (0..255) is read as a reflectance R = (c + 1) / 256.
// Its absorption is the optical density -ln R, scaled so that black (c = 0)
// absorbs kMaxAbsorption and white (c = 255) absorbs 0. Layering two paints
// multiplies their reflectances, i.e. adds their absorptions, so a mix reads
//     density[absorption[a] + absorption[b] * f]
// and the density table turns a summed absorption back into a channel value
// (256 * exp(-x / K) - 1, rounded and limited to 0..255). The scale K makes the
// absorption step between neighbouring channel values at least one unit, so the
// tables are exact inverses: density[absorption[c]] == c for every c.
//
// Sizes. The absorption table has 256 entries. The density table is long
// enough for the largest index any mix forms: an absorption plus eight times
// another (the strongest brush mix), i.e. up to 9 * kMaxAbsorption; sums past
// black's absorption all read 0.

namespace Lumivane {

constexpr int kAbsorptionTableLength = 256;
constexpr int kMaxAbsorption = 2047;
constexpr int kDensityTableLength = 9 * kMaxAbsorption + 1;

// 256 signed 16-bit absorptions, one per channel value. Never null here.
short* getAbsorptionTable();

// kDensityTableLength channel values, indexed by a summed absorption.
unsigned char* getDensityTable();

}  // namespace Lumivane
