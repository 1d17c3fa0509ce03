// Capturing a paper from a rectangle of a document: its grey, made to tile without a seam by
// blending its first rows and columns toward the ones cut off at the far edges.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"

constexpr short kAlertPaperVolumeFull = 563;
constexpr short kAlertPaperNameTooLong = 335;
// Paper names from the name dialog are shorter than this.
constexpr int kPaperNameLimit = 32;
// The crossfade the dialog starts from the first time.
constexpr int kFirstCrossfade = 16;

// The paper item of `area` of 32-bit pixels (0x00RRGGBB, `rowWords` words a row) with the
// crossfade `crossfade`, first cut to half the width and then to half the height. The item holds
// the first height - o rows and width - o columns (o the crossfade used); empty when the area has
// nothing left.
std::vector<std::uint8_t> capture_texture(const std::uint32_t* pixels, long rowWords, const Rect& area,
                                          int crossfade);
// The grey of a pixel: (30 red + 59 green + 11 blue + 50) / 100.
std::uint8_t capture_grey(std::uint32_t rgb);
