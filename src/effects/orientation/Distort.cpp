/*
 * Distorts the current layer, or the selected shapes, so that its rectangle fills a four-cornered
 * figure, and records, prints, parses and replays that command. calculate_quad turns the corners
 * into a projective map and its inverse; shapes and selection paths go point by point through the
 * forward map, while pixels are fetched through the inverse one. The menu command and playback
 * both end in perform_distort, which opens the undo step, and then record a token. The point
 * callback takes no context, so its map and rectangle stand in the shared state `S` and must be
 * stored there before each walk over points.
 */
#include "effects/orientation/Distort.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "effects/canvas/LayerReplacement.h"
#include "effects/core/EffectFrame.h"
#include "effects/orientation/LayerOutlines.h"
#include "framework/IndexString.h"
#include "picture/commands/LayerBounds.h"
#include "effects/core/EffectsHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SamplingBicubic.h"
#include "picture/model/Sampling.h"
#include "picture/tree/LayerCollapseHooks.h"
#include "picture/tree/LayerVisitors.h"
#include "raster/Queue.h"
#include "scripting/Playback.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionEffect.h"
#include "selection/floaters/FloatSelection.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketTransform.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeTransform.h"
#include "transform/ReferenceMapping.h"
#include "transform_layers/FloaterHandles.h"
#include "transform_layers/LayerTransforms.h"

namespace {

constexpr short kProgressString = 2;     // of the transform progress list
constexpr short kFirstCornerLabel = 74;  // of the value labels list: 74..81 corners, 82..85 rect, 86
constexpr int kRecordDoubles = 33;
// Must equal what PutToken writes after packing: header, stored record, four shorts of rectangle
// and one short of flag. Playback refuses a token of another length.
constexpr int kTokenLength = kTokenHeaderSize + kExtendedRecordStoredSize + 8 + 2;  // 418

DistortState& S = distort_state();

int32_t ToFixed(double v) { return int32_t(std::trunc(v * 65536.0 + 0.5)); }

// The index wraps, so k + 1 is the next corner, k + 2 the opposite one and k + 3 the one before,
// whatever k is.
double* Corner(quad* q, int k) {
  double* const corners[4] = {q->p0, q->p1, q->p2, q->p3};
  return corners[k & 3];
}

double Cross(double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; }

// The shape map: a 16.16 point of the union rectangle through the quad.
void distort_proc(int32_t* p) {
  // The rectangle's origin is kept in 16.16 and its size in whole pixels: with dp_left at 10 *
  // 65536 and 200 columns, x = 60 gives u = 50 / 200 = 0.25.
  double const u = double(p[0] - S.dp_left) / 65536.0 / S.dp_fscols;
  double const v = double(p[1] - S.dp_top) / 65536.0 / S.dp_fsrows;
  double out[2];
  quad_forward(S.dp_q, u, v, out);
  p[0] = ToFixed(out[0]);
  p[1] = ToFixed(out[1]);
}

void xform_proc(cruiser* item) {
  // Invalidated before and after the transform, because the shape may cover a different area once
  // its points have moved.
  host_floater_inval(item);
  transform_shape(item, distort_proc);
  host_floater_inval(item);
}

// The 33 doubles of the record in their fixed order, behind the four bytes the picture stands in.
void PackQuad(quad const& q, uint8_t out[kExtendedRecordMemorySize]) {
  double const v[kRecordDoubles] = {q.p0[0],  q.p0[1],  q.p1[0],  q.p1[1],  q.p2[0],  q.p2[1],  q.p3[0],
                                    q.p3[1],  q.m01[0], q.m01[1], q.m12[0], q.m12[1], q.m23[0], q.m23[1],
                                    q.m30[0], q.m30[1], q.a,      q.d,      q.g,      q.b,      q.e,
                                    q.h,      q.c,      q.f,      q.A,      q.B,      q.C,      q.D,
                                    q.E,      q.F,      q.G,      q.H,      q.I};
  std::memset(out, 0, 4);
  std::memcpy(out + 4, v, sizeof v);
}

// Reads just the first 16 of the 33 doubles, the corners and edge midpoints. The coefficients and
// `pic` are not restored, so calculate_quad has to run before the quad is used for mapping.
void UnpackCorners(uint8_t const in[kExtendedRecordMemorySize], quad* q) {
  double v[16];
  std::memcpy(v, in + 4, sizeof v);
  double* const to[8] = {q->p0, q->p1, q->p2, q->p3, q->m01, q->m12, q->m23, q->m30};
  for (int i = 0; i < 8; ++i) {
    to[i][0] = v[2 * i];
    to[i][1] = v[2 * i + 1];
  }
}

// The order of these writes is the token's layout; EditorElements and the reading part of
// proc_distort step through it in the same order.
void PutToken(session_channel* channel, quad const& q, int16_t const rect[4], bool oversample) {
  token_header h{kTokenDistort, 0, kTokenLength};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  uint8_t record[kExtendedRecordMemorySize];
  PackQuad(q, record);
  token_put_to(channel, record, kExtendedRecordMemorySize, kValueExtendedRecord);
  token_put_to(channel, rect, 8, kValueShorts);
  int16_t const flag = oversample ? 1 : 0;
  token_put_to(channel, &flag, 2, kValueShorts);
}

// Top, left, bottom, right, the order playback indexes by number; without an item all four are 0.
void BoundsOf(cruiser const* p, int16_t rect[4]) {
  rect[0] = p ? p->bounds.top : 0;
  rect[1] = p ? p->bounds.left : 0;
  rect[2] = p ? p->bounds.bottom : 0;
  rect[3] = p ? p->bounds.right : 0;
}

// The whole text first: a line that fails leaves nothing written.
bool Parse(session_channel* channel, char** text) {
  short r[4];
  char const* const sides[4] = {"top", "left", "bottom", "right"};
  for (int i = 0; i < 4; ++i)
    if (!kw_short(text, sides[i], &r[i], -32767, 32767)) return false;
  bool const oversample = kw_optional(text, "oversampled");
  if (!assure_eol(text)) return false;
  quad q;
  char line[kScriptLineBuffer];
  char const* const names1[8] = {"p0X", "p0Y", "p1X", "p1Y", "p2X", "p2Y", "p3X", "p3Y"};
  char const* const names2[8] = {"p01X", "p01Y", "p12X", "p12Y", "p23X", "p23Y", "p30X", "p30Y"};
  double* const first[8] = {&q.p0[0], &q.p0[1], &q.p1[0], &q.p1[1], &q.p2[0], &q.p2[1], &q.p3[0], &q.p3[1]};
  double* const second[8] = {&q.m01[0], &q.m01[1], &q.m12[0], &q.m12[1],
                             &q.m23[0], &q.m23[1], &q.m30[0], &q.m30[1]};
  if (!continuation_line(text, line, "quad1")) return false;
  for (int i = 0; i < 8; ++i)
    if (!kw_double(text, names1[i], first[i], 1, 0)) return false;
  if (!assure_eol(text) || !continuation_line(text, line, "quad2")) return false;
  for (int i = 0; i < 8; ++i)
    if (!kw_double(text, names2[i], second[i], 1, 0)) return false;
  if (!assure_eol(text)) return false;
  int16_t const rect[4] = {r[0], r[1], r[2], r[3]};
  PutToken(channel, q, rect, oversample);
  return true;
}

// Writes the three lines Parse reads, with the same keywords in the same order. Corners keep three
// decimals, so 12.34567 comes back as 12.346.
void Print(quad const& q, int16_t const rect[4], bool oversample) {
  char line[320];
  std::snprintf(line, sizeof line,
                oversample ? "distort top %d left %d bottom %d right %d oversampled\n"
                           : "distort top %d left %d bottom %d right %d\n",
                rect[0], rect[1], rect[2], rect[3]);
  script_output(line);
  std::snprintf(line, sizeof line,
                "quad1 p0X %8.3f p0Y %8.3f p1X %8.3f p1Y %8.3f p2X %8.3f p2Y %8.3f p3X %8.3f p3Y %8.3f\n",
                q.p0[0], q.p0[1], q.p1[0], q.p1[1], q.p2[0], q.p2[1], q.p3[0], q.p3[1]);
  script_output(line);
  std::snprintf(
      line, sizeof line,
      "quad2 p01X %8.3f p01Y %8.3f p12X %8.3f p12Y %8.3f p23X %8.3f p23Y %8.3f p30X %8.3f p30Y %8.3f\n",
      q.m01[0], q.m01[1], q.m12[0], q.m12[1], q.m23[0], q.m23[1], q.m30[0], q.m30[1]);
  script_output(line);
}

// Walks the token body in PutToken's order, taking each offset before stepping over the value it
// belongs to. The corners, the rectangle and the flag become editable; the other 25 doubles are
// passed over, and playback works them out again or replaces them.
bool EditorElements(session_channel* channel) {
  if (session_get_bytes(channel, nullptr, 4, kValueBytes)) return false;
  for (int i = 0; i < kRecordDoubles; ++i) {
    if (i < 8) add_sl_double(short(kFirstCornerLabel + i), get_session_offset(channel), 0.0, 0.0);
    if (session_get_bytes(channel, nullptr, 8, kValueExtended)) return false;
  }
  for (int i = 0; i < 4; ++i) {
    add_sl_short(short(kFirstCornerLabel + 8 + i), get_session_offset(channel), 0, 0);
    if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
  }
  add_sl_check_box(short(kFirstCornerLabel + 12), get_session_offset(channel));
  return session_get_bytes(channel, nullptr, 2, kValueShorts) == 0;
}

// One projective step of the inverse map: the numerators and the denominator at a point.
struct Projective {
  double u, v, w;
};

// A 16.16 source position for the sampler, or false for a point outside the source (or beyond
// the map's vanishing line, where the denominator has the wrong sign).
bool SourceAt(Projective const& p, double sign, int W, int H, long* x, long* y) {
  if (!(p.w * sign > 0)) return false;
  double const su = p.u / p.w, sv = p.v / p.w;
  // Limits the position before ToFixed narrows it to 32 bits. Values just under 0 pass here and
  // may still round to 0; the test on the fixed values then drops what is really outside.
  if (!(su > -1.0 && sv > -1.0 && su < W && sv < H)) return false;
  long const fx = ToFixed(su), fy = ToFixed(sv);
  if (fx < 0 || fy < 0 || fx >= long(W) * 65536 || fy >= long(H) * 65536) return false;
  *x = fx;
  *y = fy;
  return true;
}

}  // namespace

DistortState& distort_state() {
  static DistortState state;
  return state;
}

// Right and bottom corners sit on the last pixel, not past it: a rectangle from 0 to 100 gives
// corners at 0 and 99. The order is top left, top right, bottom right, bottom left.
void init_quad(quad* q, Rect const& r) {
  q->p0[0] = r.left, q->p0[1] = r.top;
  q->p1[0] = r.right - 1, q->p1[1] = r.top;
  q->p2[0] = r.right - 1, q->p2[1] = r.bottom - 1;
  q->p3[0] = r.left, q->p3[1] = r.bottom - 1;
}

// Takes the source size from the bounds of `pic`, which must therefore be set; a null one gives
// false.
bool calculate_quad(quad* q) {
  cruiser const* p = q->pic;
  if (!p) return false;
  return calculate_quad(q, p->bounds.right - p->bounds.left, p->bounds.bottom - p->bounds.top);
}

// Solves the map that sends the unit square to the quad: (0,0) to p0, (1,0) to p1, (1,1) to p2 and
// (0,1) to p3. A parallelogram needs no perspective terms, so g and h are 0. On false the
// coefficients may be partly written and must not be used.
bool calculate_quad(quad* q, int W, int H) {
  double const x0 = q->p0[0], y0 = q->p0[1], x1 = q->p1[0], y1 = q->p1[1];
  double const x2 = q->p2[0], y2 = q->p2[1], x3 = q->p3[0], y3 = q->p3[1];
  double const sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
  if (sx == 0 && sy == 0) {
    q->a = x1 - x0, q->b = x2 - x1, q->c = x0;
    q->d = y1 - y0, q->e = y2 - y1, q->f = y0;
    q->g = q->h = 0;
  } else {
    double const den = (x1 - x2) * (y3 - y2) - (y1 - y2) * (x3 - x2);
    // Zero when p1, p2 and p3 lie on one line, where no perspective map exists.
    if (den == 0) return false;
    q->g = (sx * (y3 - y2) - sy * (x3 - x2)) / den;
    q->h = (sy * (x1 - x2) - sx * (y1 - y2)) / den;
    q->a = x1 - x0 + q->g * x1, q->b = x3 - x0 + q->h * x3, q->c = x0;
    q->d = y1 - y0 + q->g * y1, q->e = y3 - y0 + q->h * y3, q->f = y0;
  }
  double const a = q->a, b = q->b, c = q->c, d = q->d, e = q->e, f = q->f, g = q->g, h = q->h;
  // The inverse as an adjugate matrix: source x is (A*x + D*y + G) / (C*x + F*y + I), source y the
  // same with B, E and H. W and H are already in the numerators, and the determinant is not
  // divided out because it cancels in the quotient. A square with corners at 0 and 10 and W = 100
  // has A = 1000 and I = 100, so x = 5 reads source column 50.
  q->A = (e - h * f) * W, q->B = (g * f - d) * H, q->C = d * h - g * e;
  q->D = (h * c - b) * W, q->E = (a - g * c) * H, q->F = g * b - a * h;
  q->G = (b * f - e * c) * W, q->H = (c * d - a * f) * H, q->I = a * e - d * b;
  // The denominator is linear over the square: positive at its four corners means positive
  // throughout. A corner where it is not, or a map without an inverse, is no quadrilateral.
  for (double w : {1.0 + g, 1.0 + g + h, 1.0 + h})
    if (!(w > 0) || !std::isfinite(w)) return false;
  for (double v : {q->A, q->B, q->C, q->D, q->E, q->F, q->G, q->H, q->I})
    if (!std::isfinite(v)) return false;
  double const jac = a * (e - h * f) - b * (d - g * f) + c * (d * h - g * e);
  if (jac == 0 || W <= 0 || H <= 0) return false;
  return true;
}

// Needs coefficients calculate_quad accepted. The denominator is then positive over the whole unit
// square, but a point outside it can reach zero.
void quad_forward(quad const& q, double u, double v, double out[2]) {
  double const w = q.g * u + q.h * v + 1;
  out[0] = (q.a * u + q.b * v + q.c) / w;
  out[1] = (q.d * u + q.e * v + q.f) / w;
}

// These are images of the edge centres under perspective, not averages. For corners (0,0), (4,0),
// (3,2), (1,2) the left one is (0.67, 1.33) instead of (0.5, 1). The coefficients must be current.
void calculate_quad_midpoints(quad* q) {
  quad_forward(*q, 0.5, 0, q->m01);
  quad_forward(*q, 1, 0.5, q->m12);
  quad_forward(*q, 0.5, 1, q->m23);
  quad_forward(*q, 0, 0.5, q->m30);
}

// Expects the path relative to the source's top left corner, so the map's origin is 0. It
// overwrites the shared map in `S`, and the bounds are taken again once the points have moved.
void perspect_frisket(frisket* f, quad const& q, int width, int height) {
  if (!f || width <= 0 || height <= 0) return;
  bool const locked = temp_lock_frisket(f);
  S.dp_q = q;
  S.dp_left = S.dp_top = 0;
  S.dp_fscols = width;
  S.dp_fsrows = height;
  process_frisket(f, distort_proc);
  frisket_bounds(f);
  temp_unlock_frisket(f, locked);
}

// Moves corner k to `m` only if the quad stays convex; otherwise it is left unchanged. The tests
// keep `m` beyond the diagonal of its two neighbours and on the inner side of both lines through
// the opposite corner, with signs for the corner order of init_quad. For a square from 0 to 10,
// moving p0 to (8,8) makes the first product 60, past the diagonal, and is refused. Coefficients
// and midpoints are not updated.
bool drag_quad_corner(quad* q, int k, double const m[2]) {
  double const* R = Corner(q, k + 3);
  double const* N = Corner(q, k + 1);
  double const* O = Corner(q, k + 2);
  bool const ok = Cross(N[0] - R[0], N[1] - R[1], m[0] - R[0], m[1] - R[1]) < 0 &&
                  Cross(m[0] - N[0], m[1] - N[1], O[0] - N[0], O[1] - N[1]) < 0 &&
                  Cross(O[0] - R[0], O[1] - R[1], m[0] - R[0], m[1] - R[1]) < 0;
  if (!ok) return false;
  double* P = Corner(q, k);
  P[0] = m[0];
  P[1] = m[1];
  return true;
}

// Moves both ends of edge k, where edge 3 joins p3 to p0. There is no convexity test here;
// calculate_quad rejects a quad that cannot be mapped.
void drag_quad_edge(quad* q, int k, double dx, double dy) {
  for (double* p : {Corner(q, k), Corner(q, k + 1)}) {
    p[0] += dx;
    p[1] += dy;
  }
}

// Turns about the mean of the four corners, which is summed up before the first corner moves.
// Midpoints and coefficients keep their old values until they are calculated again.
void rotate_quad(quad* q, double radians) {
  double cx = 0, cy = 0;
  for (int k = 0; k < 4; ++k) {
    cx += Corner(q, k)[0] / 4;
    cy += Corner(q, k)[1] / 4;
  }
  double const s = dummy_sin(radians), c = dummy_cos(radians);
  for (int k = 0; k < 4; ++k) {
    double* p = Corner(q, k);
    double const x = p[0] - cx, y = p[1] - cy;
    p[0] = c * x - s * y + cx;
    p[1] = s * x + c * y + cy;
  }
}

// Fills `destination` by asking for each of its pixels where it comes from in `q->pic`. The
// corners must be relative to the destination's top left, and both pictures need correct content
// offsets. Selection paths are carried over first; an empty destination is then a success without
// pixels.
bool compute_quad(quad* q, picture* destination, bool oversample) {
  auto* source = dynamic_cast<picture*>(q->pic);
  if (!source || !destination || !calculate_quad(q)) return false;
  int const W = source->bounds.right - source->bounds.left, H = source->bounds.bottom - source->bounds.top;
  if (!emptyqueue(&source->friskets) && copy_frisket_queue(&destination->friskets, &source->friskets)) {
    for (queue* e = destination->friskets.next; e != &destination->friskets; e = e->next) {
      auto* f = static_cast<frisket*>(e);
      // The path goes from the source's content position to origin 0, through the map, and on to
      // the destination's content position, since perspect_frisket works from 0.
      int32_t const out[2] = {-source->content_left * 65536, -source->content_top * 65536};
      int32_t const in[2] = {destination->content_left * 65536, destination->content_top * 65536};
      translate_frisket(f, out);
      perspect_frisket(f, *q, W, H);
      translate_frisket(f, in);
    }
    destination->feathered = source->feathered;
    destination->feather = source->feather;
  }
  destination->selection_rendered = 1;
  destination->mask_selection = 0;
  int const width = destination->bounds.right - destination->bounds.left;
  int const height = destination->bounds.bottom - destination->bounds.top;
  destination->selection_bounds =
      Rect{destination->content_top, destination->content_left, short(destination->content_top + height),
           short(destination->content_left + width)};
  if (width <= 0 || height <= 0) return true;
  if (!transform_faults().Allow()) return false;
  std::vector<uint32_t> row(static_cast<size_t>(width));
  uint32_t const background = source->color_db->GetConstValue();
  bool const depth = destination->plane_valid(kDepthPlane) && source->plane_valid(kDepthPlane);
  uint32_t const depth_background = depth ? source->depth_db->GetConstValue() : 0;
  // The samplers read a pixel whole at its centre, half a pixel in.
  long const ox = long(source->content_left) * 65536 + 0x8000,
             oy = long(source->content_top) * 65536 + 0x8000;
  // The side of the vanishing line the quadrilateral lies on.
  double centre[2];
  quad_forward(*q, 0.5, 0.5, centre);
  // The undivided inverse keeps the determinant's sign, so a mirrored quad has a negative
  // denominator all over its inside. The centre tells which sign counts as inside.
  double const sign = q->C * centre[0] + q->F * centre[1] + q->I < 0 ? -1.0 : 1.0;

  unsigned char title[256] = {};
  GetIndexString(title, kScaleProgressList, kProgressString);
  host_progress_start(std::string(reinterpret_cast<char const*>(title + 1), title[0]).c_str());
  double const third = 1.0 / 3.0;
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < (depth ? 2 : 1); ++plane) {
      bool const colour = plane == 0;
      picture_database& to = colour ? destination->color_db : destination->depth_db;
      uint32_t const bg = colour ? background : depth_background;
      if (!oversample) {
        // Numerators and denominator are linear in x, so a step to the next pixel is three
        // additions; only the division in SourceAt is done per sample.
        Projective p{q->D * y + q->G, q->E * y + q->H, q->F * y + q->I};
        for (int x = 0; x < width; ++x) {
          long sx = 0, sy = 0;
          if (!SourceAt(p, sign, W, H, &sx, &sy)) row[size_t(x)] = bg;
          else if (colour) row[size_t(x)] = pb_get_cubic_tmap_alpha(source, sx + ox, sy + oy);
          else row[size_t(x)] = pb_get_tmap_dd(source, sx + ox, sy + oy);
          p.u += q->A, p.v += q->B, p.w += q->C;
        }
      } else {
        // Nine samples per pixel, at -1/3, 0 and +1/3 in both directions, so the walk starts a
        // third of a pixel up and left.
        double const fy = y - third;
        Projective start{q->A * -third + q->D * fy + q->G, q->B * -third + q->E * fy + q->H,
                         q->C * -third + q->F * fy + q->I};
        for (int x = 0; x < width; ++x) {
          uint32_t sum[4] = {0, 0, 0, 0};
          double dsum = 0;
          for (int j = 0; j < 3; ++j) {
            Projective p{start.u + j * q->D * third, start.v + j * q->E * third, start.w + j * q->F * third};
            for (int i = 0; i < 3; ++i) {
              long sx = 0, sy = 0;
              uint32_t v = bg;
              if (SourceAt(p, sign, W, H, &sx, &sy))
                v = colour ? pb_get_tmap_alpha(source, sx + ox, sy + oy)
                           : pb_get_tmap_dd(source, sx + ox, sy + oy);
              if (colour)
                for (int k = 0; k < 4; ++k) sum[k] += (v >> (8 * k)) & 0xFF;
              else dsum += double(v);
              p.u += q->A * third, p.v += q->B * third, p.w += q->C * third;
            }
          }
          if (colour) {
            uint32_t out = 0;
            // Each byte is averaged by itself and rounded: three samples of 255 and six of 0 give
            // (765 + 4) / 9 = 85. Samples outside the source add the background, which softens the
            // edges.
            for (int k = 0; k < 4; ++k) out |= ((sum[k] + 4) / 9) << (8 * k);
            row[size_t(x)] = out;
          } else {
            // Depth is averaged as one whole 32-bit value; nine of them can exceed 32 bits, hence
            // the sum in double.
            row[size_t(x)] = uint32_t(std::clamp(std::trunc((dsum + 4) / 9), 0.0, 4294967295.0));
          }
          start.u += q->A, start.v += q->B, start.w += q->C;
        }
      }
      to->pb_put(destination->content_top + y, destination->content_left, width, row.data());
    }
    host_progress_fraction(float(y + 1) / float(height));
  }
  host_progress_done();
  return true;
}

// True also when there is nothing to distort; false for a quad that cannot be mapped or a layer
// that could not be made. Shapes are changed in place, while an image layer is rendered into a new
// one that replaces it.
bool perform_distort(quad* q, bool oversample) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->current_layer) return true;
  cruiser* current = doc->current_layer;
  if (kind_of(current).shape_item || is_group_of_all_shapes(current)) {
    Rect u{};
    // All selected shapes share one map from their union rectangle, so they keep their places
    // relative to each other.
    if (!calculate_union_floater_rect(&u) || u.right <= u.left || u.bottom <= u.top) return true;
    if (!calculate_quad(q, u.right - u.left, u.bottom - u.top)) return false;
    S.dp_left = u.left * 65536;
    S.dp_top = u.top * 65536;
    S.dp_fscols = u.right - u.left;
    S.dp_fsrows = u.bottom - u.top;
    S.dp_q = *q;
    init_operations_undo(kMenuTextDistort);
    for_all_selected_floaters(xform_proc);
    done_with_undo();
  } else if (kind_of(current).real_picture) {
    auto* old = static_cast<layer*>(current);
    q->pic = old;
    if (!calculate_quad(q)) return false;
    host_floater_inval(old);
    // No rectangular path is forced onto a layer without one: drawing it would write the layer's
    // mask bytes outside the undo step, and the distorted layer's bounds follow its pixels anyway.
    old->content_left = short(old->bounds.left - old->origin_h);
    old->content_top = short(old->bounds.top - old->origin_v);
    double minx = q->p0[0], maxx = minx, miny = q->p0[1], maxy = miny;
    for (int k = 1; k < 4; ++k) {
      minx = std::min(minx, Corner(q, k)[0]), maxx = std::max(maxx, Corner(q, k)[0]);
      miny = std::min(miny, Corner(q, k)[1]), maxy = std::max(maxy, Corner(q, k)[1]);
    }
    auto floor16 = [](double v) { return int(ToFixed(v) >> 16); };
    auto ceil16 = [](double v) { return int((int64_t(ToFixed(v)) + 0xFFFF) >> 16); };
    // The corners' extremes enclose the whole quad. One more pixel on each side leaves room for
    // soft edges: 10.25 to 20.25 gives left 10 - 1 = 9 and right 21 + 1 = 22.
    Rect r{short(floor16(miny) - 1), short(floor16(minx) - 1), short(ceil16(maxy) + 1),
           short(ceil16(maxx) + 1)};
    layer* made =
        transform_faults().Allow() ? make_floating_picture(doc, &r, old->color_db->GetConstValue()) : nullptr;
    // compute_quad carries depth only if both pictures have the plane, so the new layer gets one
    // before rendering, or is given up.
    if (made && old->plane_valid(kDepthPlane)) {
      auto const impasto = layer_collapse_hooks().create_impasto_db;
      if (!transform_faults().Allow() || !impasto || !impasto(made)) {
        dispose_picture(made);
        made = nullptr;
      }
    }
    if (!made) {
      host_stop_alert(kAlertDistortNoLayer);
      return false;
    }
    made->bounds = r;
    made->origin_h = short(r.left - made->content_left);
    made->origin_v = short(r.top - made->content_top);
    // A copy is shifted to the new layer's corner, because the caller still records `q` in
    // document coordinates. compute_quad calculates the copy's coefficients anew.
    quad local = *q;
    for (int k = 0; k < 4; ++k) {
      Corner(&local, k)[0] -= r.left;
      Corner(&local, k)[1] -= r.top;
    }
    if (!compute_quad(&local, made, oversample)) {
      dispose_picture(made);
      host_stop_alert(kAlertDistortNoLayer);
      return false;
    }
    remove_marquee();
    // The undo step opens only after rendering has succeeded, so until then a failure leaves the
    // old layer in the document.
    init_operations_undo(kMenuTextDistort);
    replace_layer(doc, old, made, 0, 0);
    done_with_undo();
    host_floater_inval(made);
    recompute_mask_bounds(made, false);
  } else {
    return true;
  }
  doc->changed = true;
  host_menu_update();
  return true;
}

void do_distort(DistortDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  bool rectangle = false, onLayer = false, whole = false;
  is_selection_effect(doc, &rectangle, &onLayer, nullptr, &whole, true);
  if (!onLayer && !whole) {
    if (!float_selection(doc, doc, rectangle, false, true, true)) return;
    inval_picture_rect(doc, &doc->effect_rect);
    host_menu_update();
  }
  // Read only now, since floating a selection above can give the document another current layer.
  cruiser* current = doc->current_layer;
  if (current && !kind_of(current).shape_item && !kind_of(current).group && effects::needs_commit(current) &&
      !effects::commit_layer(current, true))
    return;
  // A layer's wet watercolour cannot follow the distortion: it is dried into the pixels first.
  if (auto* pic = current ? dynamic_cast<picture*>(current) : nullptr;
      pic && effects_hooks().dry_digital_wet && !effects_hooks().dry_digital_wet(pic, false))
    return;
  // The dialog leaves its result in `S`, from which the corners and the oversampling flag are
  // taken next.
  if (!dialog || !dialog()) return;
  quad* q = &S.distortQ;
  bool const oversample = S.distort_oversampled != 0;
  if (!perform_distort(q, oversample)) return;
  rec_distort(*q, oversample);
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
}

void rec_distort(quad const& q, bool oversample) {
  int16_t rect[4];
  // For an image layer perform_distort has set `pic` to the layer it replaced, so the rectangle
  // tells where the corners stood relative to that layer.
  BoundsOf(q.pic, rect);
  PutToken(nullptr, q, rect, oversample);
}

bool proc_distort(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("distort", proc_distort);
      register_token(short(kTokenDistort), proc_distort, kNeedsDocument | kNeedsSelectionOrFloatingLayer);
      return true;
    case kHandlerParseText:
      return Parse(channel, text);
    case kHandlerEditorElement:
      return EditorElements(channel);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      // Checked before any of the body is read, so that the whole token can still be skipped.
      if (header && header->length != kTokenLength) {
        skip_token(channel, header);
        return false;
      }
      uint8_t record[kExtendedRecordMemorySize];
      int16_t rect[4], flag = 0;
      if (session_get_bytes(channel, record, kExtendedRecordMemorySize, kValueExtendedRecord) ||
          session_get_bytes(channel, rect, 8, kValueShorts) ||
          session_get_bytes(channel, &flag, 2, kValueShorts))
        return false;
      quad q;
      UnpackCorners(record, &q);
      if (op == kHandlerPrintText) {
        Print(q, rect, flag != 0);
        return true;
      }
      canvas* doc = canvas::main_buffer;
      if (!doc || !doc->current_layer) return true;
      if (playback_state const* state = playback_of(text); state && state->map_coordinates) {
        // The rectangle and the corners go through the same mapping, or the shift below would mix
        // two coordinate systems.
        xform_Rect(state, rect);
        for (int k = 0; k < 4; ++k) xform_double_pnt(state, Corner(&q, k));
      }
      cruiser* current = doc->current_layer;
      // The corners follow the layer from where it was recorded to where it is now.
      for (int k = 0; k < 4; ++k) {
        // A layer recorded at left 100 and now at 130 moves each corner 30 to the right.
        Corner(&q, k)[0] += current->bounds.left - rect[1];
        Corner(&q, k)[1] += current->bounds.top - rect[0];
      }
      q.pic = current;
      // A quadrilateral that maps nothing is refused before anything changes.
      if (!calculate_quad(&q)) return false;
      // Only the corners were shifted, so the midpoints from the record no longer fit; they need
      // the coefficients just calculated.
      calculate_quad_midpoints(&q);
      S.distortQ = q;
      S.distort_oversampled = flag != 0;
      if (!perform_distort(&S.distortQ, flag != 0)) return false;
      // Recorded with the corners as played, after mapping and shifting, not with those read from
      // the token.
      rec_distort(S.distortQ, flag != 0);
      host_mask_list_reset();
      host_flo_reset(true);
      host_menu_update();
      return true;
    }
    default:
      return true;
  }
}
