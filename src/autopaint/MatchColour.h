// Match Color's transfer: a target area given the luminance and colour statistics of a whole
// source picture, each pulled towards it by its own weight, its spread widened or narrowed, and
// both scaled by one intensity. Pixels stream row by row through the callers' readers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "autopaint/ColourMatching.h"

// The dialog's settings, kept for the run of the program. With these initial values the transfer
// keeps the target's statistics (weights 0, spreads 1).
struct MatchColourSettings {
  double y = 0;          // luminance weight, 0..1
  double y_std = 0;      // luminance variance, -1..1
  double cbcr = 0;       // colour weight, 0..1
  double cbcr_std = 0;   // colour variance, -1..1
  double intensity = 1;  // 0..1
  short using_item = 1;  // the source's item in the source pop-up, from 1
};
MatchColourSettings& match_colour_settings();

// Reads row `y` (`width` pixels from the area's left) into `row`; false when it cannot.
using MatchRowReader = std::function<bool(int y, std::uint32_t* row)>;

// The YCbCr statistics of rows top..bottom-1 of `width` pixels; false (nothing stored) for an
// empty area or a row that cannot be read.
bool ycbcr_statistics(int top, int bottom, int width, const MatchRowReader& read, ChannelStatistics& out);

// The statistics the target is remapped onto, from its own (`own`) and the source's.
ChannelStatistics match_colour_aim(const ChannelStatistics& own, const ChannelStatistics& source,
                                   const MatchColourSettings& settings);

// One row of RGB pixels remapped from the target's own statistics onto `aim`.
void match_colour_row(std::span<std::uint32_t> row, const ChannelStatistics& aim,
                      const ChannelStatistics& own);
