// The clone mapping of one to four control-point pairs, checked against maps the test computes on
// its own: similarities and affine maps in complex numbers, the bilinear map forwards from the
// unit square, and the projective map solved as a linear system.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

#include "CloneHost.h"
#include "brushengine/clone/CloneSpans.h"
#include "brushengine/clone/CloneWarp.h"

namespace {

using C = std::complex<double>;
using Map = std::function<C(C)>;

constexpr double kFix = 65536.0;

C Fixed(C z) { return z * kFix; }

// Where map_clone_fixed sends a real point (given to it in 16.16, as near as 16.16 can say).
C MapFixed(C z) {
  const int32_t in[2] = {int32_t(std::lround(z.real() * kFix)), int32_t(std::lround(z.imag() * kFix))};
  int32_t out[2];
  map_clone_fixed(in, out);
  return {double(out[0]), double(out[1])};
}

C MapShort(short h, short v) {
  Point p;
  map_clone_short(h, v, &p);
  return {double(p.h), double(p.v)};
}

// Both point maps agree with the reference: 16.16 to within two units, whole pixels to within one
// (the map truncates, and a reference a hair below a whole number truncates one lower).
void ExpectMapsLike(const Map& reference, const std::vector<C>& points) {
  for (C z : points) {
    const C expected = reference(z);
    const C got = MapFixed(z);
    EXPECT_NEAR(got.real(), expected.real() * kFix, 2) << "x of " << z;
    EXPECT_NEAR(got.imag(), expected.imag() * kFix, 2) << "y of " << z;
    const C whole{std::round(z.real()), std::round(z.imag())};
    const C expected_whole = reference(whole);
    const C got_whole = MapShort(short(whole.real()), short(whole.imag()));
    EXPECT_NEAR(got_whole.real(), std::trunc(expected_whole.real()), 1) << "h of " << whole;
    EXPECT_NEAR(got_whole.imag(), std::trunc(expected_whole.imag()), 1) << "v of " << whole;
  }
}

// The four-point maps round a 16.16 result by adding a half and truncating, which takes a negative
// value one unit towards 0.
void ExpectIdentity() {
  for (C z : {C{0, 0}, C{123, 45}, C{-7, 300}}) {
    EXPECT_EQ(MapShort(short(z.real()), short(z.imag())), z);
    const C got = MapFixed(z + C{0.25, 0.5}), expected = Fixed(z + C{0.25, 0.5});
    EXPECT_NEAR(got.real(), expected.real(), 1) << z;
    EXPECT_NEAR(got.imag(), expected.imag(), 1) << z;
  }
}

TEST(CloneMapping, OnePairIsAnOffsetFromDestinationToSource) {
  CloneHost host;
  host.SetPairs(1, {{10, 20, 110, 60}});
  EXPECT_EQ(host.clone_delta_h, -100);
  EXPECT_EQ(host.clone_delta_v, -40);
  EXPECT_EQ(host.master_clone_delta_h, -100);
  EXPECT_EQ(host.master_clone_delta_v, -40);
  EXPECT_EQ(MapShort(150, 80), C(50, 40));
  Point in{80, 150}, out;
  map_clone_point(&in, &out);
  EXPECT_EQ(out.h, 50);
  EXPECT_EQ(out.v, 40);
  short h, v;
  map_clone_short_short(150, 80, &h, &v);
  EXPECT_EQ(h, 50);
  EXPECT_EQ(v, 40);
  EXPECT_EQ(MapFixed({150.25, 80.5}), Fixed({50.25, 40.5}));
}

TEST(CloneMapping, NoOffsetCloneClearsTheOffsets) {
  CloneHost host;
  host.clone_delta_h = host.master_clone_delta_h = 7;
  host.clone_delta_v = host.master_clone_delta_v = -3;
  host.SetPairs(0, {});
  EXPECT_EQ(host.clone_delta_h, 0);
  EXPECT_EQ(host.clone_delta_v, 0);
  EXPECT_EQ(host.master_clone_delta_h, 0);
  EXPECT_EQ(host.master_clone_delta_v, 0);
  ExpectIdentity();
}

// Two pairs: destination d0 (100, 100) -> d1 (130, 140), length 50; source o0 (20, 30) -> o1
// (-60, 90), length 100, a different direction.
constexpr ClonePair kFirst{20, 30, 100, 100};
constexpr ClonePair kSecond{-60, 90, 130, 140};
const C o0{20, 30}, od{-80, 60}, d0{100, 100}, dd{30, 40};

// An affine map of the test's own, and three destination points with their images under it.
C Shear(C z) { return {2 * z.real() + 0.5 * z.imag() + 3, -z.real() + 1.5 * z.imag() + 7}; }
ClonePair ShearPair(C dest) { return {Shear(dest).real(), Shear(dest).imag(), dest.real(), dest.imag()}; }

TEST(CloneMapping, EachAffineTypeMapsAsItsOwnFormula) {
  struct Case {
    int type;
    std::vector<ClonePair> pairs;
    Map reference;
  };
  const std::vector<Case> cases = {
      // Rotation and scale: the destination vector turns into the source vector.
      {2, {kFirst, kSecond}, [](C z) { return o0 + (z - d0) * (od / dd); }},
      // Scale only, by 100 / 50, without turning.
      {3, {kFirst, kSecond}, [](C z) { return o0 + (z - d0) * 2.0; }},
      // Rotation only: the turn of od / dd at unit length.
      {4, {kFirst, kSecond}, [](C z) { return o0 + (z - d0) * (od / dd) / std::abs(od / dd); }},
      // Rotation with a mirror, unit lengths on both sides.
      {5, {kFirst, kSecond}, [](C z) { return o0 + std::conj((z - d0) / (dd / 50.0)) * (od / 100.0); }},
      {6, {ShearPair({10, 20}), ShearPair({90, 30}), ShearPair({40, 110})}, Shear},
  };
  const std::vector<C> points = {{100, 100}, {130, 140}, {117.25, 93.75}, {250, -40.5}, {0, 0}, {-300, 211}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "clone type " << c.type);
    CloneHost host;
    host.bdef.clone_type = uint8_t(c.type);
    host.clone_max = clone_type_row(c.type)->pairs;
    host.clone_cnt = short(c.pairs.size());
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      host.org_h[i] = short(c.pairs[i].src_x);
      host.org_v[i] = short(c.pairs[i].src_y);
      host.dest_h[i] = short(c.pairs[i].dest_x);
      host.dest_v[i] = short(c.pairs[i].dest_y);
    }
    refigure_clone_mapping();
    ExpectMapsLike(c.reference, points);
  }
}

TEST(CloneMapping, CoincidentSourcePointsCountAsUnitLength) {
  CloneHost host;
  // The source vector has no length: it counts as 1, so scale-only scales by 1 / 50 ...
  host.SetPairs(3, {{20, 30, 100, 100}, {20, 30, 130, 140}});
  ExpectMapsLike([](C z) { return o0 + (z - d0) / 50.0; }, {{130, 140}, {200, 0}});
  // ... and the types that follow the source vector collapse onto the first source point.
  for (int type : {2, 4, 5}) {
    SCOPED_TRACE(::testing::Message() << "clone type " << type);
    host.SetPairs(type, {{20, 30, 100, 100}, {20, 30, 130, 140}});
    ExpectMapsLike([](C) { return o0; }, {{130, 140}, {-5, 17}});
  }
}

TEST(CloneMapping, TooFewPairsOrAnAwaitedPointKeepTheIdentity) {
  CloneHost host;
  const std::vector<ClonePair> quad = {
      {0, 0, 100, 100}, {50, 0, 140, 100}, {50, 50, 140, 140}, {0, 50, 100, 140}};
  for (int type = 1; type <= 8; ++type) {
    SCOPED_TRACE(::testing::Message() << "clone type " << type);
    // A full set of points first, so that a mapping that is not the identity stands.
    host.SetPairs(type, {quad[0], quad[1], quad[2], quad[3]});
    host.clone_cnt = short(host.clone_max - 1);
    refigure_clone_mapping();
    ExpectIdentity();
    EXPECT_EQ(host.clone_delta_h, 0);

    host.SetPairs(type, {quad[0], quad[1], quad[2], quad[3]});
    host.clone_awaiting = 1;
    refigure_clone_mapping();
    ExpectIdentity();
    host.clone_awaiting = 0;
  }
  EXPECT_EQ(std::vector<double>(clone_lxf, clone_lxf + 6), (std::vector<double>{1, 0, 0, 1, 0, 0}));
}

// Destination points on one line leave the affine set-up without an inverse, and a destination
// quadrilateral without area (or, for the projective map, with three corners in line) leaves the
// four-point set-up without one: the mapping stays the identity instead of mapping through
// infinities.
TEST(CloneMapping, DegenerateDestinationPointsKeepTheIdentity) {
  struct Case {
    int type;
    std::vector<ClonePair> pairs;
  };
  const std::vector<Case> cases = {
      {2, {{20, 30, 100, 100}, {60, 90, 100, 100}}},
      {3, {{20, 30, 100, 100}, {60, 90, 100, 100}}},
      {4, {{20, 30, 100, 100}, {60, 90, 100, 100}}},
      {5, {{20, 30, 100, 100}, {60, 90, 100, 100}}},
      {6, {{0, 0, 10, 10}, {50, 0, 20, 20}, {0, 50, 40, 40}}},
      {6, {{0, 0, 10, 10}, {50, 0, 10, 10}, {0, 50, 10, 10}}},
      {7, {{0, 0, 10, 10}, {50, 0, 20, 20}, {50, 50, 30, 30}, {0, 50, 40, 40}}},
      {8, {{0, 0, 10, 10}, {50, 0, 20, 20}, {50, 50, 30, 30}, {0, 50, 40, 40}}},
      {8, {{0, 0, 10, 10}, {50, 0, 50, 10}, {50, 50, 90, 10}, {0, 50, 40, 60}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "clone type " << c.type);
    CloneHost host;
    // A sound mapping first, which the degenerate points must not leave behind.
    host.SetPairs(c.type, {{5, 5, 0, 0}, {60, 5, 50, 0}, {60, 70, 50, 50}, {5, 70, 0, 50}});
    host.clone_cnt = short(c.pairs.size());
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      host.org_h[i] = short(c.pairs[i].src_x);
      host.org_v[i] = short(c.pairs[i].src_y);
      host.dest_h[i] = short(c.pairs[i].dest_x);
      host.dest_v[i] = short(c.pairs[i].dest_y);
      host.clone_points[i] = {c.pairs[i].src_x, c.pairs[i].src_y};
      host.clone_points[4 + i] = {c.pairs[i].dest_x, c.pairs[i].dest_y};
    }
    refigure_clone_mapping();
    ExpectIdentity();
  }
}

// A steep scale sends points far beyond any picture: they stop at the edge of the 16-bit range.
TEST(CloneMapping, MappedPointsStayInTheSixteenBitRange) {
  CloneHost host;
  host.SetPairs(3, {{0, 0, 0, 0}, {30000, 0, 1, 0}});
  EXPECT_EQ(MapShort(10, 0), C(32767, 0));
  EXPECT_EQ(MapShort(-10, 0), C(-32768, 0));
  EXPECT_EQ(MapFixed({10, 0}), C(double(INT32_MAX), 0));
  EXPECT_EQ(MapFixed({-10, 0}), C(double(INT32_MIN), 0));

  host.SetPairs(1, {{30000, -30000, -30000, 30000}});
  EXPECT_EQ(MapShort(10, -10), C(32767, -32768));
  EXPECT_EQ(MapFixed({10, -10}), C(double(INT32_MAX), double(INT32_MIN)));
}

// The four-point references. A quad is four corners, P0 -> (0, 0), P1 -> (1, 0), P2 -> (1, 1),
// P3 -> (0, 1) of the unit square.
using Quad = std::array<C, 4>;

C BilinearFromSquare(const Quad& q, double u, double v) {
  return q[0] + (q[1] - q[0]) * u + (q[3] - q[0]) * v + (q[2] - q[3] - q[1] + q[0]) * (u * v);
}

// The projective map of the square onto a quad (Heckbert): x = (a u + b v + c) / (g u + h v + 1)
// and the same for y, the eight unknowns from the four corners by Gaussian elimination.
struct Projective {
  double k[8];
  C operator()(double u, double v) const {
    const double w = k[6] * u + k[7] * v + 1;
    return {(k[0] * u + k[1] * v + k[2]) / w, (k[3] * u + k[4] * v + k[5]) / w};
  }
};
Projective ProjectiveFromSquare(const Quad& q) {
  const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  double a[8][9] = {};
  for (int i = 0; i < 4; ++i) {
    const double u = corners[i][0], v = corners[i][1], x = q[i].real(), y = q[i].imag();
    const double rx[9] = {u, v, 1, 0, 0, 0, -u * x, -v * x, x};
    const double ry[9] = {0, 0, 0, u, v, 1, -u * y, -v * y, y};
    std::copy(rx, rx + 9, a[2 * i]);
    std::copy(ry, ry + 9, a[2 * i + 1]);
  }
  for (int col = 0; col < 8; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 8; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    std::swap(a[col], a[pivot]);
    for (int r = 0; r < 8; ++r) {
      if (r == col) continue;
      const double f = a[r][col] / a[col][col];
      for (int k = col; k < 9; ++k) a[r][k] -= f * a[col][k];
    }
  }
  Projective p{};
  for (int i = 0; i < 8; ++i) p.k[i] = a[i][8] / a[i][i];
  return p;
}

const Quad kSourceQuad = {C{10, 10}, C{60, 15}, C{55, 70}, C{5, 50}};
// The same destination quad run both ways round, so that both roots of the bilinear inverse serve.
const Quad kDestQuad = {C{100, 100}, C{200, 110}, C{210, 220}, C{90, 190}};
const Quad kDestQuadReversed = {C{100, 100}, C{90, 190}, C{210, 220}, C{200, 110}};

void SetQuads(CloneHost& host, int type, const Quad& dest, const Quad& source) {
  host.SetPairs(type, {{source[0].real(), source[0].imag(), dest[0].real(), dest[0].imag()},
                       {source[1].real(), source[1].imag(), dest[1].real(), dest[1].imag()},
                       {source[2].real(), source[2].imag(), dest[2].real(), dest[2].imag()},
                       {source[3].real(), source[3].imag(), dest[3].real(), dest[3].imag()}});
}

const double kSquarePoints[] = {0.1, 0.35, 0.5, 0.8, 0.95};

TEST(CloneMapping, BilinearTypeInvertsTheDestinationQuad) {
  for (const Quad& dest : {kDestQuad, kDestQuadReversed}) {
    SCOPED_TRACE(::testing::Message() << "destination corner 1 at " << dest[1]);
    CloneHost host;
    SetQuads(host, 7, dest, kSourceQuad);
    for (double u : kSquarePoints)
      for (double v : kSquarePoints) {
        const C z = BilinearFromSquare(dest, u, v);
        const C expected = BilinearFromSquare(kSourceQuad, u, v);
        const C got = MapFixed(z);
        EXPECT_NEAR(got.real(), expected.real() * kFix, 4) << u << ", " << v;
        EXPECT_NEAR(got.imag(), expected.imag() * kFix, 4) << u << ", " << v;
      }
  }
}

TEST(CloneMapping, PerspectiveTypeMapsQuadToQuadThroughTheSquare) {
  CloneHost host;
  SetQuads(host, 8, kDestQuad, kSourceQuad);
  const Projective to_dest = ProjectiveFromSquare(kDestQuad), to_source = ProjectiveFromSquare(kSourceQuad);
  for (double u : kSquarePoints)
    for (double v : kSquarePoints) {
      const C expected = to_source(u, v);
      const C got = MapFixed(to_dest(u, v));
      EXPECT_NEAR(got.real(), expected.real() * kFix, 4) << u << ", " << v;
      EXPECT_NEAR(got.imag(), expected.imag() * kFix, 4) << u << ", " << v;
      const C whole =
          MapShort(short(std::lround(to_dest(u, v).real())), short(std::lround(to_dest(u, v).imag())));
      EXPECT_NEAR(whole.real(), expected.real(), 2);
      EXPECT_NEAR(whole.imag(), expected.imag(), 2);
    }
}

// A square destination quad, so that a step of its side is a step of 1 across the unit square.
const Quad kSquareDest = {C{100, 100}, C{140, 100}, C{140, 140}, C{100, 140}};

TEST(CloneMapping, TilingRepeatsTheSourceBeyondTheQuad) {
  for (int type : {7, 8}) {
    SCOPED_TRACE(::testing::Message() << "clone type " << type);
    CloneHost host;
    host.bdef.clone_flags = kClone4PtTiling;
    SetQuads(host, type, kSquareDest, kSourceQuad);
    const C inside{110.5, 120.25};
    const C first = MapFixed(inside);
    for (C beyond : {C{40, 0}, C{-40, 0}, C{0, 40}, C{80, -120}}) {
      const C got = MapFixed(inside + beyond);
      EXPECT_NEAR(got.real(), first.real(), 2) << beyond;
      EXPECT_NEAR(got.imag(), first.imag(), 2) << beyond;
    }
    // Without the flag the map runs on past the quad.
    host.bdef.clone_flags = 0;
    EXPECT_GT(std::abs(MapFixed(inside + C{40, 0}) - first), 10 * kFix);
  }
}

// Spans, sampled through a neighbourhood reader that only records where it was asked.
std::vector<C> sampled;
void RecordNeighbourhood(picture*, PictureLayerType, long x, long y, uint32_t* top, uint32_t*,
                         unsigned short*, unsigned short*, const FixRect*, long) {
  sampled.emplace_back(double(x), double(y));
  top[0] = uint32_t(sampled.size());
}
uint32_t FirstOfNeighbourhood(const uint32_t* top, const uint32_t*, unsigned short, unsigned short) {
  return top[0];
}

struct SpanHost : CloneHost {
  SpanHost() {
    source.width = 1000;
    source.height = 1000;
    clone_source = &source;
    functions.pb_get_tmap_neighborhood = RecordNeighbourhood;
    functions.interpolate_neighborhood = FirstOfNeighbourhood;
    Install();
    sampled.clear();
  }
  picture source;
};

TEST(CloneSpans, EachSpanSamplesThePixelCentresMapped) {
  struct Case {
    const char* name;
    int type;
    void (*span)(short, short, short, uint32_t*);
    double tolerance;  // the affine span adds a rounded step per pixel
  };
  const Case cases[] = {
      {"affine", 2, get_affine_clone_span, 24},
      {"bilinear", 7, get_bilinear_clone_span, 4},
      {"perspective", 8, get_perspective_clone_span, 4},
  };
  const Projective to_dest = ProjectiveFromSquare(kDestQuad), to_source = ProjectiveFromSquare(kSourceQuad);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpanHost host;
    host.source.wrap_enabled = 1;  // read wherever the map goes
    if (c.type == 2) host.SetPairs(2, {kFirst, kSecond});
    else SetQuads(host, c.type, kDestQuad, kSourceQuad);
    std::vector<uint32_t> out(40, 0);
    c.span(110, 150, short(out.size()), out.data());
    ASSERT_EQ(sampled.size(), out.size());
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i], i + 1);  // each pixel holds its own sample
      const C centre{110.5 + double(i), 150.5};
      C expected;
      if (c.type == 2) {
        expected = o0 + (centre - d0) * (od / dd);
      } else {
        // Find the centre's square point by Newton's method on the forward map, then go on to
        // the source.
        double u = 0.5, v = 0.5;
        for (int step = 0; step < 50; ++step) {
          const double e = 1e-6;
          auto f = [&](double uu, double vv) {
            return c.type == 7 ? BilinearFromSquare(kDestQuad, uu, vv) : to_dest(uu, vv);
          };
          const C r = f(u, v) - centre, du = (f(u + e, v) - f(u, v)) / e, dv = (f(u, v + e) - f(u, v)) / e;
          const double det = du.real() * dv.imag() - dv.real() * du.imag();
          u -= (r.real() * dv.imag() - dv.real() * r.imag()) / det;
          v -= (du.real() * r.imag() - r.real() * du.imag()) / det;
        }
        expected = c.type == 7 ? BilinearFromSquare(kSourceQuad, u, v) : to_source(u, v);
      }
      EXPECT_NEAR(sampled[i].real(), expected.real() * kFix, c.tolerance) << "pixel " << i;
      EXPECT_NEAR(sampled[i].imag(), expected.imag() * kFix, c.tolerance) << "pixel " << i;
    }
  }
}

TEST(CloneSpans, PixelsOffANonPatternSourceOnlyGainTheTopByte) {
  SpanHost host;
  host.source.width = 50;
  // A plain shift: destination (h, v) reads source (h - 20, v).
  host.SetPairs(6, {{0, 0, 20, 0}, {10, 0, 30, 0}, {0, 10, 20, 10}});
  std::vector<uint32_t> out(20, 0x00123456);
  get_affine_clone_span(60, 5, 20, out.data());  // source columns 40 to 59
  ASSERT_EQ(sampled.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[size_t(i)], uint32_t(i + 1));
  for (int i = 10; i < 20; ++i) EXPECT_EQ(out[size_t(i)], 0xFF123456u) << "pixel " << i;
  // Rows above the source and columns left of it are outside too; a pattern is read everywhere.
  sampled.clear();
  get_affine_clone_span(0, -1, 5, out.data());
  EXPECT_TRUE(sampled.empty());
  host.source.wrap_enabled = 1;
  get_affine_clone_span(0, -1, 5, out.data());
  EXPECT_EQ(sampled.size(), 5u);
}

TEST(CloneSpans, NoSourceLeavesTheRowAsItIs) {
  SpanHost host;
  host.clone_source = nullptr;
  host.SetPairs(8, {{0, 0, 0, 0}, {50, 0, 50, 0}, {50, 50, 50, 50}, {0, 50, 0, 50}});
  std::vector<uint32_t> out(8, 0x01020304);
  for (auto span : {get_affine_clone_span, get_bilinear_clone_span, get_perspective_clone_span})
    span(0, 0, 8, out.data());
  EXPECT_EQ(out, std::vector<uint32_t>(8, 0x01020304));
  EXPECT_TRUE(sampled.empty());
}

TEST(CloneWarp, SourceTakesTheDestinationThenTheMappedSpan) {
  struct Case {
    const char* name;
    int type;
    VectorProc warp;
  };
  const Case cases[] = {{"affine", 6, affine_warpproc},
                        {"bilinear", 7, bilinear_warpproc},
                        {"perspective", 8, perspective_warpproc}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpanHost host;
    host.source.width = 50;
    host.source.height = 50;
    // Every type as a shift of 20 columns to the left.
    host.SetPairs(c.type, {{0, 0, 20, 0}, {50, 0, 70, 0}, {50, 50, 70, 50}, {0, 50, 20, 50}});
    if (c.type == 6) host.SetPairs(6, {{0, 0, 20, 0}, {10, 0, 30, 0}, {0, 10, 20, 10}});
    uint32_t dest[6] = {0x00AA0000, 0x00AA0001, 0x00AA0002, 0x00AA0003, 0x00AA0004, 0x00AA0005};
    uint32_t source[6] = {};
    VectorBrushMessage m{};
    m.count = 6;
    m.dest = dest;
    m.source = source;
    m.x = 67;  // source columns 47 to 52: three inside, three beyond the right edge
    m.y = 10;
    c.warp(&m, &host.bsr);
    EXPECT_EQ((std::vector<uint32_t>(source, source + 6)),
              (std::vector<uint32_t>{1, 2, 3, 0xFFAA0003, 0xFFAA0004, 0xFFAA0005}));
    EXPECT_EQ(dest[0], 0x00AA0000u);  // the destination itself is left alone
  }
}

}  // namespace
