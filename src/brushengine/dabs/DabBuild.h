// Building a variant's pens: every dab image of the current definition rendered ahead of the
// stroke, one aa_pen per squeeze, angle and radius step, each holding the dab at 1, 4, 16 or 64
// sub-pixel phases. The host's pen_vector holds them all.
//
// Units: radii and phases are 16.16 pixels, angles 16.16 radians, squeezes 16.16 factors.
#pragma once

#include <cstdint>

#include "brushengine/dabs/DabShapes.h"
#include "brushengine/core/PenSet.h"

class TKVStringUTF8;

// Results of build_brush.
constexpr short kBuildDone = 0;
constexpr short kBuildCancelled = 1;
constexpr short kBuildNoMemory = 11;       // stop alert 11 shown
constexpr short kBuildNoPenPicture = 292;  // a captured dab without a captured picture; alert 292 shown

// Builds the pens of the host's bdef and records it in built_bdef. With a title, shows progress
// (and lets the user cancel) and the wait cursor. A refused build (292, or 11 before anything is
// released) keeps the old pens; a failed or cancelled one leaves none and built_bdef's radius 0.
short build_brush(PenPicture pen_picture, const TKVStringUTF8* title);

// One pen set of `phases` x `phases` phase pens; none when any cannot be made.
aa_pen* make_aa_pen(PenPicture pen_picture, int32_t radius, int32_t angle, int32_t x_squeeze,
                    int32_t y_squeeze, int phases, const uint8_t* rim_table, int32_t bristle_scale,
                    bool squeezed);
// One dab image with its centre h_phase, v_phase (16.16 fractions of a pixel) right of and below the
// reference pixel; none for a definition without radius or thinness, a computed dab type, or no memory.
pen_header** make_pen(PenPicture pen_picture, int32_t radius, int32_t angle, int32_t x_squeeze,
                      int32_t y_squeeze, int32_t h_phase, int32_t v_phase, const uint8_t* rim_table,
                      int32_t bristle_scale, bool squeezed);
void dispose_aa_pen(aa_pen* pen);
// Releases the whole pen vector; the host's pen_vector becomes none and, when pens were
// released, built_bdef names no definition (radius 0).
void dispose_brush();

// What build_brush would allocate for the current definition, in bytes; kBrushUnbuildable when it
// cannot be built at all (no radius or thinness, or more steps than the counts hold).
constexpr uint64_t kBrushUnbuildable = UINT64_MAX;
uint64_t compute_brush_size();
uint64_t compute_aa_pen_size(int32_t radius, int32_t angle, int phases, int32_t bristle_scale,
                             int32_t x_squeeze, int32_t y_squeeze);
uint64_t compute_pen_size(int32_t radius, int32_t angle, int32_t h_phase, int32_t v_phase,
                          int32_t bristle_scale, int32_t x_squeeze, int32_t y_squeeze);

// Widens an axis narrower than one pixel at radius r to exactly one pixel; the other axis keeps the
// ratio, at most 1.0.
void fix_squeeze_for_small_radius(int32_t& x_squeeze, int32_t& y_squeeze, int32_t radius);
// Bends the squeeze steps of a pencil along the logit curve; the definition's x limits stay fixed.
void map_squeeze_for_pencil(int32_t x_squeeze, int32_t y_squeeze, int32_t& x_out, int32_t& y_out);
// x mapped linearly from [a0, a1] onto [b0, b1].
double map_between_intervals(double x, double a0, double a1, double b0, double b1);

// Test seam: when set, asked before each allocation of a build; false makes it fail.
extern bool (*pen_allocation_check)();
