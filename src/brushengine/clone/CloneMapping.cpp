/*
 * Maps destination points of a clone to the source points they are copied from.
 * refigure_clone_mapping turns the host's control points and clone type into one of three kinds of
 * state: an offset, the affine clone_lxf, or the four-point maps in coef1 and coef2 with
 * quad_kind. It has to run again after the points or the type change. The map_clone functions then
 * pick which state to read by the host's pair count, not by the clone type, and
 * set_identity_mapping resets by that same count.
 */
#include "brushengine/clone/CloneMapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "brushengine/clone/CloneCoordinates.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/clone/MatrixRoutines.h"
#include "brushengine/clone/QuadMaps.h"
#include "brushlibrary/BrushDefinition.h"

// Points are row vectors: x' = x m[0] + y m[2] + m[4] and y' = x m[1] + y m[3] + m[5], with the
// translation in whole-pixel units, not 16.16.
double clone_lxf[6] = {1, 0, 0, 1, 0, 0};
// coef1 is made from the destination quad and coef2 from the source quad; they are only meaningful
// as a pair, for the type in quad_kind.
double coef1[9] = {};
double coef2[9] = {};
int bilinear_ccw = 0;

namespace {

// The clone type whose four-point map coef1 and coef2 hold; 0 while none is set up, and the maps
// then leave points where they are.
int quad_kind = 0;

// A value the host has not supplied reads as zero. A missing clone_max therefore means no pairs,
// and points map to themselves.
template <typename T>
T HostValue(T* p) {
  return p ? *p : T{};
}

bool HasControlPoints() {
  return glbTessary.clone_org_h && glbTessary.clone_org_v && glbTessary.clone_dest_h &&
         glbTessary.clone_dest_v;
}

short ClonePairs() { return HostValue(glbTessary.clone_max); }
int CloneType() { return glbTessary.bdef ? glbTessary.bdef->clone_type : 0; }
bool Tiling() { return glbTessary.bdef && (glbTessary.bdef->clone_flags & kClone4PtTiling); }

// The working and master offsets are kept equal here; a pointer the host left null is skipped.
void SetOffset(short h, short v) {
  if (glbTessary.clone_delta_h) *glbTessary.clone_delta_h = h;
  if (glbTessary.master_clone_delta_h) *glbTessary.master_clone_delta_h = h;
  if (glbTessary.clone_delta_v) *glbTessary.clone_delta_v = v;
  if (glbTessary.master_clone_delta_v) *glbTessary.master_clone_delta_v = v;
}

using Complex = std::complex<double>;

Complex SourcePoint(int i) { return {double(glbTessary.clone_org_h[i]), double(glbTessary.clone_org_v[i])}; }
Complex DestPoint(int i) { return {double(glbTessary.clone_dest_h[i]), double(glbTessary.clone_dest_v[i])}; }

// A pair's vector length, 1.0 when it is too short to divide by.
double SafeLength(Complex v) {
  const double l = std::abs(v);
  return l < 0.01 ? 1.0 : l;
}

// A quarter turn of a pair's vector: (h, v) to (v, -h).
Complex QuarterTurn(Complex v) { return {v.imag(), -v.real()}; }

// The affine map taking the three destination points to the three source points; false when the
// destination points lie on one line.
bool FindAffine(const std::array<Complex, 3>& dest, const std::array<Complex, 3>& source, double m[9]) {
  return find_affine_map(dest[0].real(), dest[0].imag(), dest[1].real(), dest[1].imag(), dest[2].real(),
                         dest[2].imag(), source[0].real(), source[0].imag(), source[1].real(),
                         source[1].imag(), source[2].real(), source[2].imag(), m);
}

// The two-pair types make up a third pair from the first two.
struct TwoPairs {
  // The first source point and the vector to the second, then the same for the destination. lo and
  // ld are the two vectors' lengths, never below 0.01, so they can be divided by.
  Complex o0, od, d0, dd;
  double lo, ld;
};
TwoPairs ReadTwoPairs() {
  TwoPairs p;
  p.o0 = SourcePoint(0);
  p.od = SourcePoint(1) - p.o0;
  p.d0 = DestPoint(0);
  p.dd = DestPoint(1) - p.d0;
  p.lo = SafeLength(p.od);
  p.ld = SafeLength(p.dd);
  return p;
}
// If both destination points coincide, all three points do, and FindAffine reports failure.
std::array<Complex, 3> TurnedDestination(const TwoPairs& p) {
  return {p.d0, p.d0 + p.dd, p.d0 + QuarterTurn(p.dd)};
}

bool RotateScale(double m[9]) {
  const TwoPairs p = ReadTwoPairs();
  // Each side keeps its own length and direction, so the map both scales and turns. A destination
  // vector (10, 0) with a source vector (0, 20) doubles lengths and turns by a quarter.
  return FindAffine(TurnedDestination(p), {p.o0, p.o0 + p.od, p.o0 + QuarterTurn(p.od)}, m);
}
bool ScaleOnly(double m[9]) {
  const TwoPairs p = ReadTwoPairs();
  // Only the length of the source vector is used. With vectors (10, 0) and (0, 20), s is 2 and the
  // destination's direction is kept, so a point 10 to the right reads 20 to the right.
  const double s = p.lo / p.ld;
  return FindAffine(TurnedDestination(p), {p.o0, p.o0 + s * p.dd, p.o0 + s * QuarterTurn(p.dd)}, m);
}
bool RotateOnly(double m[9]) {
  const TwoPairs p = ReadTwoPairs();
  // Here the source vector is cut to the destination's length, which leaves only the turn: for
  // lengths 10 and 20, t is 0.5.
  const double t = p.ld / p.lo;
  return FindAffine(TurnedDestination(p), {p.o0, p.o0 + t * p.od, p.o0 + t * QuarterTurn(p.od)}, m);
}
// Unit vectors, turned opposite ways on the two sides: a mirror without scale.
bool RotateMirror(double m[9]) {
  const TwoPairs p = ReadTwoPairs();
  const Complex du = p.dd / p.ld, ou = p.od / p.lo;
  // The opposite signs of the quarter turns make the mirror. With both vectors pointing right,
  // destination (0, 1) pairs with source (0, -1), so x is kept and y changes sign.
  return FindAffine({p.d0, p.d0 + du, p.d0 - QuarterTurn(du)}, {p.o0, p.o0 + ou, p.o0 + QuarterTurn(ou)}, m);
}
bool Shear(double m[9]) {
  return FindAffine({DestPoint(0), DestPoint(1), DestPoint(2)},
                    {SourcePoint(0), SourcePoint(1), SourcePoint(2)}, m);
}

void ReadQuad(const ClonePoint* points, double quad[8]) {
  for (int i = 0; i < 4; ++i) {
    quad[2 * i] = points[i].x;
    quad[2 * i + 1] = points[i].y;
  }
}

// Whether three of the quad's corners lie on one line: no projective map reaches such a quad.
bool HasThreeInLine(const double quad[8]) {
  for (int skip = 0; skip < 4; ++skip) {
    double p[6];
    for (int i = 0, k = 0; i < 4; ++i)
      if (i != skip) {
        p[k++] = quad[2 * i];
        p[k++] = quad[2 * i + 1];
      }
    // Twice the signed area of the triangle left when one corner is skipped. The points (0, 0),
    // (1, 0), (2, 0) give 0.
    const double cross = (p[2] - p[0]) * (p[5] - p[1]) - (p[3] - p[1]) * (p[4] - p[0]);
    if (std::fabs(cross) <= kQuadEpsilon) return true;
  }
  return false;
}

bool HasArea(const double quad[8]) {
  double cx, cy, area;
  // The sign of the area depends on which way round the corners run, so only its size is tested.
  return poly_centroid(quad, 4, &cx, &cy, &area) == 0 && std::fabs(area) > kQuadEpsilon;
}

bool Bilinear() {
  if (!glbTessary.clone_dest || !glbTessary.clone_src) return false;
  double dest[8], source[8];
  ReadQuad(glbTessary.clone_dest, dest);
  ReadQuad(glbTessary.clone_src, source);
  // This test comes before anything is written, so a refused quad leaves coef1, coef2 and
  // quad_kind untouched.
  if (!HasArea(dest)) return false;
  setup_bilinear_quad_mapping(dest, coef1);
  setup_bilinear_quad_mapping(source, coef2);
  bilinear_ccw = is_bilinear_ccw(dest);
  quad_kind = kBilinearClone;
  return true;
}

bool Perspective() {
  if (!glbTessary.clone_dest || !glbTessary.clone_src) return false;
  double dest[8], source[8];
  ReadQuad(glbTessary.clone_dest, dest);
  ReadQuad(glbTessary.clone_src, source);
  if (HasThreeInLine(dest) || HasThreeInLine(source)) return false;
  // A point goes from the destination quad to the unit square by coef1, then from the square to
  // the source quad by coef2.
  setup_perspective_quad_to_square_mapping(dest, coef1);
  setup_perspective_square_to_quad_mapping(source, coef2);
  quad_kind = kPerspectiveClone;
  return true;
}

// How a clone type sets its mapping up: an affine map into m (types 2 to 6), or in place (the
// others); false when the points give no usable mapping.
enum class SetupKind { Offsets, Affine, Quad };
// An Affine row must have its affine function and a Quad row its quad function, because
// refigure_clone_mapping calls them without a null test.
struct CloneTypeSetup {
  CloneTypeRow row;
  SetupKind kind;
  bool (*affine)(double m[9]);
  bool (*quad)();
};

// The clone type is the index into this table, so moving or inserting a row changes the meaning of
// the types after it.
constexpr std::array kCloneTypes{
    CloneTypeSetup{{"NoOffsetClone0", 0}, SetupKind::Offsets, nullptr, nullptr},
    CloneTypeSetup{{"NormalClone1", 1}, SetupKind::Offsets, nullptr, nullptr},
    CloneTypeSetup{{"RotateScaleClone2", 2}, SetupKind::Affine, RotateScale, nullptr},
    CloneTypeSetup{{"ScaleClone2", 2}, SetupKind::Affine, ScaleOnly, nullptr},
    CloneTypeSetup{{"RotateClone2", 2}, SetupKind::Affine, RotateOnly, nullptr},
    CloneTypeSetup{{"RotateMirrorClone2", 2}, SetupKind::Affine, RotateMirror, nullptr},
    CloneTypeSetup{{"RotateScaleShearClone3", 3}, SetupKind::Affine, Shear, nullptr},
    CloneTypeSetup{{"BilinearClone4", 4}, SetupKind::Quad, nullptr, Bilinear},
    CloneTypeSetup{{"PerspectiveClone4", 4}, SetupKind::Quad, nullptr, Perspective},
};

const CloneTypeSetup* SetupOf(int clone_type) {
  return clone_type >= 0 && clone_type < int(kCloneTypes.size()) ? &kCloneTypes[size_t(clone_type)] : nullptr;
}

}  // namespace

// The row belongs to a constant table and stays valid for the whole run; a type outside the table
// gives null.
const CloneTypeRow* clone_type_row(int clone_type) {
  const CloneTypeSetup* s = SetupOf(clone_type);
  return s ? &s->row : nullptr;
}

void set_identity_mapping() {
  const short pairs = ClonePairs();
  // Only the state that the mapping functions read for this pair count is reset; the others keep
  // their old values.
  if (pairs <= 1) {
    SetOffset(0, 0);
  } else if (pairs <= 3) {
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    std::copy(identity, identity + 6, clone_lxf);
  } else {
    // Leaving the last four-point map in place would map by stale points.
    quad_kind = 0;
  }
}

void refigure_clone_mapping() {
  if (!HasControlPoints()) {
    set_identity_mapping();
    return;
  }
  const short awaiting = HostValue(glbTessary.clone_awaiting), count = HostValue(glbTessary.clone_cnt);
  const short pairs = ClonePairs();
  // A destination point still awaited, or fewer pairs set than needed, means the mapping is not
  // ready yet, so points stay where they are.
  if (awaiting != 0 || count < pairs || (count == 0 && pairs == 0)) {
    set_identity_mapping();
    return;
  }
  const CloneTypeSetup* setup = SetupOf(CloneType());
  if (!setup || setup->row.pairs == 0) {
    SetOffset(0, 0);
    return;
  }
  switch (setup->kind) {
    // The offset is source minus destination: source 120 and destination 100 give 20, so
    // destination 105 reads 125. A difference of 60000 is held to 32767.
    case SetupKind::Offsets: {
      // Points at opposite ends of the range are further apart than 16 bits hold.
      SetOffset(short_in_pixel_range(glbTessary.clone_org_h[0] - glbTessary.clone_dest_h[0]),
                short_in_pixel_range(glbTessary.clone_org_v[0] - glbTessary.clone_dest_v[0]));
      return;
    }
    case SetupKind::Affine: {
      double m[9];
      // Points on one line give no inverse: keep the identity rather than map through garbage.
      if (!setup->affine(m)) {
        set_identity_mapping();
        return;
      }
      if (pairs == 2 || pairs == 3) {
        // The third column of the 3 by 3 matrix (m[2], m[5], m[8]) is dropped, leaving the six
        // values in the order clone_lxf is read.
        const double lxf[6] = {m[0], m[1], m[3], m[4], m[6], m[7]};
        std::copy(lxf, lxf + 6, clone_lxf);
      }
      return;
    }
    case SetupKind::Quad:
      // Cleared first so that a failed setup cannot leave the previous quad's map in use, whatever
      // the pair count.
      quad_kind = 0;
      if (!setup->quad()) set_identity_mapping();
      return;
  }
}

// The point is copied through first, so it comes back unchanged while no four-point map is set up.
// Tiling is looked up on each call, so a change of that flag needs no new setup.
void map_clone_quad(const double in[2], double out[2]) {
  out[0] = in[0];
  out[1] = in[1];
  const bool tiling = Tiling();
  if (quad_kind == kBilinearClone) {
    (tiling ? bilinear_quad_wrap_map : bilinear_quad_map)(coef1, coef2, in, out, bilinear_ccw != 0);
  } else if (quad_kind == kPerspectiveClone) {
    (tiling ? perspective_quad_wrap_map : perspective_quad_map)(coef1, coef2, in, out);
  }
}

void map_clone_fixed(const int32_t* in, int32_t* out) {
  // Both inputs are read before anything is written, so in and out may be the same array.
  const int32_t x = in[0], y = in[1];
  switch (ClonePairs()) {
    case 1:
      // The sum is made in 64 bits because an offset near 32767 pixels could overflow 32, and is
      // then clamped. Position 10.5 (0xA8000) with offset 20 gives 30.5 (0x1E8000).
      out[0] = fixed_in_pixel_range(int64_t(x) + int64_t(HostValue(glbTessary.clone_delta_h)) * 65536);
      out[1] = fixed_in_pixel_range(int64_t(y) + int64_t(HostValue(glbTessary.clone_delta_v)) * 65536);
      return;
    case 2:
    case 3: {
      const double* m = clone_lxf;
      // x and y already carry the factor 65536, so only the translation has to be multiplied by
      // it.
      out[0] = fixed_to_int(double(x) * m[0] + double(y) * m[2] + 65536 * m[4]);
      out[1] = fixed_to_int(double(x) * m[1] + double(y) * m[3] + 65536 * m[5]);
      return;
    }
    case 4: {
      const double p[2] = {x / 65536.0, y / 65536.0};
      double q[2];
      map_clone_quad(p, q);
      out[0] = pixel_to_fixed(q[0]);
      out[1] = pixel_to_fixed(q[1]);
      return;
    }
    default:
      out[0] = x;
      out[1] = y;
  }
}

// The whole-pixel counterpart of map_clone_fixed, with the same choice by pair count. Point lists
// v before h, so the results are stored in that order.
void map_clone_short(short h, short v, Point* out) {
  switch (ClonePairs()) {
    case 1:
      *out = {short_in_pixel_range(v + HostValue(glbTessary.clone_delta_v)),
              short_in_pixel_range(h + HostValue(glbTessary.clone_delta_h))};
      return;
    case 2:
    case 3:
      *out = {lxf_y_short(h, v, clone_lxf), lxf_x_short(h, v, clone_lxf)};
      return;
    case 4: {
      const double p[2] = {double(h), double(v)};
      double q[2];
      // The fraction is dropped afterwards: a mapped 12.9 becomes 12, where map_clone_fixed would
      // keep it.
      map_clone_quad(p, q);
      *out = {real_to_short(q[1]), real_to_short(q[0])};
      return;
    }
    default:
      *out = {v, h};
  }
}

void map_clone_short_short(short h, short v, short* out_h, short* out_v) {
  Point p;
  map_clone_short(h, v, &p);
  *out_h = p.h;
  *out_v = p.v;
}

void map_clone_point(Point* in, Point* out) { map_clone_short(in->h, in->v, out); }

// Gives the offset that takes the drawing target's coordinates to the document's, v first. Drawing
// on the document itself needs none, and a missing origin hook counts as 0.
Point drawing_layer_origin() {
  picture* target = glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
  canvas* document = glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr;
  if (!target || target == document) return {0, 0};
  layer* l = dynamic_cast<layer*>(target);  // a plain picture (a mask's) lies at the origin
  if (!l) return {0, 0};
  return {short(glbFunc.GetOrgY ? glbFunc.GetOrgY(l) : 0), short(glbFunc.GetOrgX ? glbFunc.GetOrgX(l) : 0)};
}

uint32_t clone_source_average(picture* source, Point p) {
  const int32_t radius = glbTessary.cur_radius ? *glbTessary.cur_radius : 0;
  // The static_cast below does no checking of its own, so it rests on this test having picked out
  // a canvas. A missing hook gives pixel value 0.
  if (clone_source_composited(source))
    return glbFunc.load_averaged_pixel_composited
               ? glbFunc.load_averaged_pixel_composited(static_cast<canvas*>(source), p.h, p.v, radius)
               : 0;
  return glbFunc.load_averaged_pixel ? glbFunc.load_averaged_pixel(source, p.h, p.v, radius) : 0;
}
