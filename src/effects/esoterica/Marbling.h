// Marbling: a recipe of rake steps pulled through the picture as through paint floating on water.
// Each step drags the picture along one axis with evenly spaced tines whose paths may be sine
// waves. The worker maps every destination pixel backwards through the steps, last step first,
// and samples the picture as it was at the position it finds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/Queue.h"
#include "raster/RasterTypes.h"

class canvas;
class picture;

constexpr std::uint16_t kTokenApplyMarbling = 61;
constexpr short kMenuTextMarbling = 61;
constexpr short kTitleMarbling = 175;  // progress title, string list 1
constexpr std::size_t kMarbleRecordSize = 42;
constexpr int kPullEntries = 1024, kWaveEntries = 8192;

// One rake step. On disk (and in the recipe resource) it is a 42-byte record; see
// marble_to_record.
struct marble_settings : queue {
  std::uint8_t horizontal = 1;  // 1: pulled along x, tines spaced along y
  float waviness = 0.5f;        // wave amplitude, a fraction of the tine spacing
  float wavelength = 0.25f;     // a fraction of the extent along the pull
  float phase = 0;              // a fraction of the wavelength
  float spacing = 0.16667f;     // tine spacing, a fraction of the extent across the pull
  float pull = 0.5f;            // negative: pulled the other way
  float offset = 0;             // tine position, a fraction of the spacing
  // Work tables of a run's private copy; null otherwise.
  double* pull_table = nullptr;
  double* wave_table = nullptr;
};

// The 42 bytes of a step in memory order (the resource flipper turns the floats big-endian): the
// links and table pointers are written as zeros and ignored when read.
void marble_to_record(const marble_settings& step, std::uint8_t out[kMarbleRecordSize]);
void marble_from_record(const std::uint8_t in[kMarbleRecordSize], marble_settings* step);

// Recipes are queues of heap-allocated steps in application order.
marble_settings* new_marble_step(const marble_settings& from);
void free_marble_steps(queue* steps);  // empties the queue
// Appends copies of `from`'s steps to `to`; false when a step could not be had (the copy is
// then shorter).
bool copy_marble_steps(const queue* from, queue* to);

// The current recipe and its quality (1 to 4), kept for the run of the program and replaced as a
// whole when the marbling dialog is confirmed.
queue* marble_steps();
short& marble_quality();

// A private copy of `step` made ready for marble_func: its fields scaled and inverted, its two
// tables filled. False when a table cannot be had (nothing is left allocated).
bool prepare_marble_step(const marble_settings& step, marble_settings* prepared);
void release_marble_step(marble_settings* prepared);

// Maps one normalised position through the inverse of one prepared step: (along, across) are
// (x, y) for a horizontal step and (y, x) for a vertical one.
void marble_func(double along, double across, double* along_out, double* across_out,
                 const marble_settings* step);

// Resamples `area` of `source` (its own coordinates) through every step of `steps` at `quality`
// (1 nearest, 2 bilinear, 3 and above adaptive supersampling) and writes the colour of the rows;
// the top bytes of the pixels stay. The pixels are read as they were before the document's top
// undo frame when it saved `source`, else as they are. `obey_selection`: a shaped selection
// protects what it leaves out. False, nothing written, when memory is short; a stop through the
// progress display leaves the rows written so far (effects::aborted set).
bool marbleize(picture* source, canvas* document, Rect* area, queue* steps, short quality,
               bool obey_selection);
