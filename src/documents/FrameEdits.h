// Changing the frames of a frame stack as a whole: blank frames added, frames deleted or erased,
// another stack's frames inserted. Each works on the file and then shows the current index again.
#pragma once

#include <cstdint>

struct multiframe_file;

// The stack cannot keep what was asked: a range outside the frames, or none would remain.
inline constexpr short kAlertBadFrameRange = 360;
// Another stack inserted must have the same height and width, and the same depth.
inline constexpr short kAlertMovieSizeDiffers = 308;
inline constexpr short kAlertMovieDepthDiffers = 310;

// Where frames go: before or after frame `frame`, at the start, at the end.
enum FrameLocation : short { kBeforeFrame = 0, kAfterFrame = 1, kAtStart = 2, kAtEnd = 3 };
long insertion_position(multiframe_file const* mf, short location, long frame);

// n blank frames at p (paper colour at depth 1, else every byte 255). Alert 20 and nothing changed
// when the file cannot grow.
bool add_blank_frames(multiframe_file* mf, long n, long p);
// Refused with alert 360 unless the range lies in the stack and one frame remains.
bool delete_frames(multiframe_file* mf, long first, long n);
// Blank frames over first … first + n − 1; the canvas is stored first unless its frame is erased.
bool erase_frames(multiframe_file* mf, long first, long n);
// The frames of `other` (same size and depth, else alerts 308 and 310) inserted at p, converted to
// this file's byte order. `other` stays open; the caller closes it.
bool insert_frames_from(multiframe_file* mf, multiframe_file* other, long p);
