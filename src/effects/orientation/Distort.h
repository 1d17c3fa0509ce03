// Distort: the selected layer, its outlines or the selected shapes carried from their bounding
// rectangle onto a convex quadrilateral by the projective map of the unit square. Image layers
// are resampled into a new layer that takes the old one's place; shapes move point by point. One
// undo step, recorded as "distort" with the corners and edge handles.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;
class cruiser;
struct frisket;

constexpr std::uint16_t kTokenDistort = 43;
constexpr short kMenuTextDistort = 43;
constexpr short kDistortDialog = 63;
constexpr short kAlertDistortNoLayer = 249;

// The quadrilateral, in document pixels (y down). The corners are the images of the unit square's
// (0,0), (1,0), (1,1), (0,1); the edge handles those of the edge midpoints. The forward map takes
// (u, v) to ((a u + b v + c) / (g u + h v + 1), (d u + e v + f) / (g u + h v + 1)); A..I map a
// document point back to source pixels (the adjugate, its columns scaled by the source's size).
struct quad {
  cruiser* pic = nullptr;  // the layer (or shape) being distorted: its bounds give the source size
  double p0[2]{}, p1[2]{}, p2[2]{}, p3[2]{};
  double m01[2]{}, m12[2]{}, m23[2]{}, m30[2]{};
  double a = 0, d = 0, g = 0, b = 0, e = 0, h = 0, c = 0, f = 0;
  double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, H = 0, I = 0;
};

// The quad's corners as the square's four corners of a rectangle (top, left, bottom, right),
// right and bottom one pixel in.
void init_quad(quad* q, Rect const& r);
// The forward and inverse maps from the corners and the size of the picture's bounds (of
// `width` x `height` without a picture). False when the corners make no proper quadrilateral:
// three of them in a line, or the map's denominator reaching zero over the square.
bool calculate_quad(quad* q);
bool calculate_quad(quad* q, int width, int height);
void calculate_quad_midpoints(quad* q);
// The forward map of (u, v).
void quad_forward(quad const& q, double u, double v, double out[2]);

// Maps a selection outline (16.16, relative to the source's top-left, of width x height pixels)
// and all its children onto the quad; its bounds are recomputed.
void perspect_frisket(frisket* f, quad const& q, int width, int height);

// The corner drag: P (corner `k`) moves to `m` only where the quadrilateral stays strictly convex,
// in the orientation of the first rectangle. False, nothing moved, otherwise.
bool drag_quad_corner(quad* q, int k, double const m[2]);
// The edge drag of handle `k` (0 m01, 1 m12, 2 m23, 3 m30): both its corners move by (dx, dy).
void drag_quad_edge(quad* q, int k, double dx, double dy);
// Every corner turned by `radians` about the mean of the corners, through the 16.16 sine and
// cosine the outline is drawn with.
void rotate_quad(quad* q, double radians);

// Fills `destination` (a layer whose bounds are where the quad's corners lie, the corners already
// relative to it) from the quad's picture: bicubic, or nine bilinear samples with `oversample`;
// the depth plane too when the destination has one. False when the quad is degenerate or no row
// buffer could be had; the destination is then left as it was made.
bool compute_quad(quad* q, picture* destination, bool oversample);

// The distortion on the current layer of the main canvas. False when it did nothing because it
// failed (alert 249 shown when the new layer could not be made or filled); true otherwise,
// also when there is no layer of a kind it distorts.
bool perform_distort(quad* q, bool oversample);

struct DistortState {
  quad distortQ;
  short distort_oversampled = 0;
  // The union rectangle the shape map reads (16.16 left and top, pixels across and down).
  quad dp_q;
  int32_t dp_left = 0, dp_top = 0;
  int dp_fscols = 0, dp_fsrows = 0;
};
DistortState& distort_state();

// The dialog: true on OK with distort_state().distortQ shaped and distort_oversampled set.
using DistortDialog = bool (*)();
// The command: a selection with no layer is first lifted into one, a layer that cannot be
// resampled is offered to be made one, then `dialog` shapes the quad; on OK the distortion runs
// and, when it did not fail, is recorded.
void do_distort(DistortDialog dialog);

void rec_distort(quad const& q, bool oversample);
bool proc_distort(short op, session_channel* channel, token_header* header, char** text, bool alternate);
