// The dab shapes: one dab drawn as an 8-bit coverage image (the circle with its profile curves,
// the watercolour rim, the pencil tip and the captured picture; the single pixel; the speckle
// bristles; the rectangle of rendered dabs), and the two previews of the current brush.
//
// Units: radii and phases are 16.16 pixels, angles 16.16 radians, squeezes 16.16 factors.
// Positions u, v handed to the value functions are 16.16 in units of the dab radius (the dab is
// the unit disc); distances are 14-bit, 16384 being the radius.
#pragma once

#include <cstdint>
#include <memory>

struct BrushDefinition;

// A dab image: rows x cols bytes, row by row, stride cols.
using DabBuffer = std::unique_ptr<uint8_t[]>;

// Where a dab image lies: left and top are the offsets of its first column and row from the
// reference pixel (zero or negative).
struct DabExtent {
  int16_t rows = 0;
  int16_t cols = 0;
  int16_t left = 0;
  int16_t top = 0;
};

// The pen picture of a captured dab: a handle of penpic_nrows x penpic_ncols bytes.
using PenPicture = uint8_t**;

// Size of the rim table of the watercolour profile: entry i is water_profile(i / 16, radius).
constexpr int kRimTableSize = 512;

// --- Dab functions. Each answers a new image, or none (nothing allocated) when the current
// definition has no radius or thinness, or memory runs out.
DabBuffer compute_circular_pen_dab(PenPicture pen_picture, int32_t radius, int32_t angle, int32_t x_squeeze,
                                   int32_t y_squeeze, int32_t h_phase, int32_t v_phase,
                                   const uint8_t* rim_table, int32_t bristle_scale, DabExtent& out,
                                   bool squeezed);
// Whether the circular dab draws `d` with the pencil profile. The pencil is only drawn squeezed
// (its tip follows the squeeze); unsqueezed, that profile has no value and the dab stays empty.
bool circular_dab_draws_pencil(const BrushDefinition& d);
// The pencil at rest for the previews: squeeze 1.0, turned by `angle` (16.16 radians) and thinned
// as the current definition is.
DabBuffer compute_pencil_preview_dab(int32_t radius, int32_t angle, DabExtent& out);
// How far a circular dab of `radius` reaches from its centre (16.16 pixels): the radius times the
// wider squeeze, so a factor above 1.0 widens the box as one below 1.0 narrows it. An unsqueezed
// dab reaches its radius. Its image is 2 * (reach >> 16) + 4 pixels square.
int64_t circular_dab_reach(int32_t radius, int32_t x_squeeze, int32_t y_squeeze);
// A 1 x 1 image holding 255 at the reference pixel.
DabBuffer compute_single_pixel_pen_dab(PenPicture pen_picture, int32_t radius, int32_t angle,
                                       int32_t x_squeeze, int32_t y_squeeze, int32_t h_phase, int32_t v_phase,
                                       const uint8_t* rim_table, int32_t bristle_scale, DabExtent& out,
                                       bool squeezed);
// The speckle dab of the static bristle brush; bristle_scale is the current radius over the
// definition's (16.16). The angle and the rim table are not used.
DabBuffer compute_bristle_pen_dab(int32_t radius, int32_t angle, int32_t h_phase, int32_t v_phase,
                                  const uint8_t* rim_table, int32_t bristle_scale, DabExtent& out);
// The part of the endless point pattern (tile size `scale` pixels) inside a dab of `radius`
// pixels centred at (-h_phase, -v_phase), each point drawn as a small cone. The pattern is the
// same for every call with the same arguments: the shared random seed is set to `seed`.
DabBuffer render_bristle_array(double radius, double h_phase, double v_phase, double scale, double factor,
                               double x_centre, double y_centre, bool cone, double rand_rad,
                               double avg_min_dist, int32_t seed, DabExtent& out);
// A bar of width x height (16.16 pixels), for previews of rendered dabs.
DabBuffer compute_rectangular_pen_dab(int32_t width, int32_t height, DabExtent& out);

// --- Values at one position.
// The profile `kind` at (u, v) of a dab of `radius`; kind 6 is full up to `soft` (4 x distance).
// The squeezes do not change the value.
uint8_t GetDabValueAtPosition(int32_t u, int32_t v, int32_t radius, int32_t soft, const uint8_t* rim_table,
                              const uint8_t* curve, int kind, int32_t x_squeeze, int32_t y_squeeze);
// The pencil tip with its widest point at x = a: called with (u, v, A, A, 1 / (1 - A),
// 1 / (-1 - A)).
uint8_t GetPencilDabValueAtPosition(int32_t u, int32_t v, double a, double tip_at, double tip_scale,
                                    double tail_scale);
// The pencil's tip parameter A for a pen of x-squeeze `x_squeeze` (16.16).
double pencil_tip_position(int32_t x_squeeze);
// The captured picture stretched over the square [-1, 1]^2; 0 outside it.
uint8_t GetCapturedDabValueAtPosition(int32_t u, int32_t v, PenPicture pen_picture);
// The 14-bit distance of (u, v) from the centre, from the standard dab's grid.
int16_t standard_dab_lookup(int32_t u, int32_t v);
// Builds the standard dab (distance grid and curves 1 to 4) once; it then lives until the end.
void build_standard_dab();
// The standard dab, or none while it is not built.
const uint8_t* standard_dab_data();
// Curve k (1 to 4) of the standard dab: 4097 values at distances i / 4096; none when not built.
const uint8_t* standard_dab_curve(int k);
// The watercolour rim at x pixels inside the edge of a dab of radius r pixels: even values on the
// outer rim, odd ones inside it, 65 deep inside.
uint8_t water_profile(double x, double r);
// Fills a rim table for a dab of radius r pixels.
void fill_rim_table(uint8_t* rim_table, double r);

// --- Previews into 32-bit images (0xAARRGGBB, alpha 0). row_bytes is the stride in bytes.
// The current definition's dab, centred, as 255 - coverage in grey.
void display_brush_dab(PenPicture pen_picture, int32_t radius, int32_t angle, uint32_t* destination, int rows,
                       int cols, int row_bytes);
// The outline of the brush size (radius and minimum radius, times `scale`), centred.
void brush_fpu(uint32_t* destination, int rows, int cols, int row_bytes, float scale);

// --- The speckle point set, read at engine start-up.
// Reads 'PST2' 1 from the application resource file; false without it, without memory, or when
// its count is not a number of records the resource holds.
bool install_speckle_fpu();
// The shared random generator's next value, in [0, 1].
double urand_local();

// The point set: npoints points (x, y) in the unit square, pointbuf[2k] and pointbuf[2k + 1]; the
// mean distance of a point to its nearest neighbour; and sqrt(npoints), the pattern's scale.
extern int16_t npoints;
extern double* pointbuf;
extern double avgmindist;
extern double s_scale;
