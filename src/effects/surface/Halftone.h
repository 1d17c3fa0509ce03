// Halftone screens as papers: a square tile of thresholds that repeats without a seam, from a spot
// function, a screen period (the wavelength, in pixels) and a screen angle. The rotated screen is
// rounded to whole lattice vectors, the smallest square that repeats exactly is built, the pixels
// of one cell are ranked by the spot function and the ranks spread evenly over 1 .. 255.
#pragma once

#include <cstdint>
#include <vector>

struct halftone_description {
  short spot = 1;
  float angle = 0;       // radians
  float wavelength = 5;  // pixels
};
// The last screen asked for.
halftone_description& halftone_R();

// One pixel of a cell: its index, its spot value and its angle around the cell's centre.
struct spot_entry {
  int32_t index;
  float value;
  float angle;
};
static_assert(sizeof(spot_entry) == 12);

using SpotFunction = float (*)(float x, float y);
constexpr short kSpotKinds = 8;
// The spot function of kind 1 .. 8, none for another.
SpotFunction spot_function(short kind);

short sdrnd(double x);
short gcd(short a, short b);
bool spot_gtr(const spot_entry* p, const spot_entry* q);

// The paper item (22-byte header and S x S thresholds); empty when even the simplest angle cannot
// be had. May simplify the description's angle when memory is short.
std::vector<uint8_t> compute_halftone(halftone_description* d, SpotFunction spot);
// The same for the given screen: empty without a message for an unknown spot kind, with stop
// alert 11 when memory fails.
std::vector<uint8_t> make_halftone(float wavelength, float angle, short spot);
// The tile's side of an item compute_halftone made (0 for none).
int halftone_side(const std::vector<uint8_t>& item);
