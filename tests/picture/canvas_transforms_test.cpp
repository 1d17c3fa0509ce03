// The view transforms of a document: worked values of zoom, rotation, rounding to whole pixels and
// the one-pixel growth of bounding rectangles.
#include <gtest/gtest.h>

#include <cstdint>

#include "picture/records/CanvasTransforms.h"
#include "picture/records/OffsetAffine2D.h"
#include "rect_assertions.h"

namespace {

// 1.0 in 16.16 fixed point, the format of the centres, scales and matrix terms here.
constexpr int32_t kOne = 0x10000;
constexpr int32_t kIdentity[4] = {kOne, 0, 0, kOne};
// Used as given, this turns window into picture. The picture-to-window direction takes its
// transpose, so x' = -y and y' = x.
constexpr int32_t kQuarterTurn[4] = {0, -kOne, kOne, 0};

// Shifts as unsigned because shifting a negative signed value left was undefined before C++20.
int32_t fixed(int whole) { return int32_t(uint32_t(whole) << 16); }

// Centres are pairs with the horizontal value first, unlike Point, whose first member is v.
CanvasTransforms view(int32_t const* picture_centre, int32_t const* window_centre, int32_t scale,
                      int32_t const* matrix) {
  CanvasTransforms t;
  t.Init(picture_centre, window_centre, scale, matrix);
  return t;
}

// With both centres at the origin the offsets vanish, leaving scale and rotation alone to be
// checked.
CanvasTransforms view_at_origin(int32_t scale, int32_t const* matrix) {
  int32_t const origin[2] = {0, 0};
  return view(origin, origin, scale, matrix);
}

TEST(CanvasTransforms, IdentityViewKeepsEveryPointAndGrowsRectanglesByOnePixel) {
  int32_t const centre[2] = {fixed(100), fixed(50)};
  // The same centre on both sides cancels out, so each point must come back unchanged, negative
  // ones included.
  CanvasTransforms const t = view(centre, centre, kOne, kIdentity);
  struct Case {
    short v, h;
  };
  for (Case c : {Case{0, 0}, Case{7, 5}, Case{12, -3}, Case{200, 300}, Case{-40, -90}}) {
    SCOPED_TRACE(testing::Message() << "point (" << c.v << ", " << c.h << ")");
    Point const p{c.v, c.h};
    Point out{};
    t.picture_point_to_window_point(&p, &out);
    EXPECT_EQ(out.v, c.v);
    EXPECT_EQ(out.h, c.h);
    t.window_point_to_picture_point(&p, &out);
    EXPECT_EQ(out.v, c.v);
    EXPECT_EQ(out.h, c.h);
  }
  Rect const r{0, 0, 10, 10};
  Rect out{};
  t.picture_rect_to_window_rect(&r, &out);
  // The near edges stay at 0; the far edges round to 10 and then grow by one pixel to 11. The same
  // growth applies in both directions.
  EXPECT_TRUE(same_rect(out, {0, 0, 11, 11}));
  t.window_rect_to_picture_rect(&r, &out);
  EXPECT_TRUE(same_rect(out, {0, 0, 11, 11}));
}

TEST(CanvasTransforms, DoubleZoomAboutTheOrigin) {
  CanvasTransforms const t = view_at_origin(2 * kOne, kIdentity);
  struct Case {
    bool to_window;
    short in, out;  // the same on both axes
  };
  Case const cases[] = {
      {true, 10, 20}, {false, 20, 10}, {false, 21, 10},  // 10.5 rounds down: the bias is 15/65536, not a half
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.to_window ? "picture " : "window ") << c.in);
    Point const p{c.in, c.in};
    Point out{};
    if (c.to_window) t.picture_point_to_window_point(&p, &out);
    else t.window_point_to_picture_point(&p, &out);
    EXPECT_EQ(out.v, c.out);
    EXPECT_EQ(out.h, c.out);
  }
}

TEST(CanvasTransforms, FixedToPointAddsFifteenThenShifts) {
  CanvasTransforms const t = view_at_origin(kOne, kIdentity);
  struct Case {
    int32_t fixed;
    short whole;
  };
  // A value becomes (fixed + 15) >> 16 with the shift rounding down. So -15 gives 0 and -16 gives
  // -1, while 0xFFF1 + 15 is exactly 0x10000 and gives 1. Adding half a pixel instead would break
  // the 0x8000 case.
  Case const cases[] = {
      {-1, 0},           // just below 0 still rounds up to it
      {-15, 0},          //
      {-16, -1},         // beyond the bias: down to -1
      {0x8000, 0},       // a half rounds down
      {0xFFF0, 0},       // 16/65536 below 1
      {0xFFF1, 1},       // 15/65536 below 1
      {fixed(-3), -3},   //
      {fixed(7) + 1, 7}  //
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << "fixed " << c.fixed);
    int32_t const in[2] = {c.fixed, c.fixed};
    Point out{};
    t.picture_fixed_to_window_point(in, &out);
    EXPECT_EQ(out.h, c.whole);
    EXPECT_EQ(out.v, c.whole);
  }
}

TEST(CanvasTransforms, QuarterTurnSwapsWidthAndHeight) {
  CanvasTransforms const t = view_at_origin(kOne, kQuarterTurn);
  Rect const tall{0, 0, 20, 10};  // 10 wide, 20 high
  Rect out{};
  t.picture_rect_to_window_rect(&tall, &out);
  // The turn puts x' between -20 and 0 and y' between 0 and 10. Each far edge then gains a pixel,
  // so 20 becomes 21 and 10 becomes 11.
  EXPECT_EQ(out.right - out.left, 21);
  EXPECT_EQ(out.bottom - out.top, 11);

  // The corners in their order: top-left, top-right, bottom-left, bottom-right; x' = -y, y' = x.
  int32_t corners[8];
  t.picture_rect_to_window_rect4(&tall, corners);
  // Pairs of x, y in 16.16. The top-right corner (10, 0) goes to (0, 10) and the bottom-left (0,
  // 20) to (-20, 0). Unlike the bounding rectangle, the corners get no extra pixel.
  int32_t const want[8] = {0, 0, 0, fixed(10), fixed(-20), 0, fixed(-20), fixed(10)};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[i], want[i]) << "value " << i;

  // Back to the picture: the inverse turn.
  Point const w{3, -5};  // window (x -5, y 3)
  Point p{};
  // The inverse is x = y' and y = -x', so window (-5, 3) gives picture (3, 5).
  t.window_point_to_picture_point(&w, &p);
  EXPECT_EQ(p.h, 3);
  EXPECT_EQ(p.v, 5);
}

TEST(CanvasTransforms, InitComputesTermsThroughTruncation) {
  struct Case {
    char const* name;
    int32_t scale;
    int32_t const* matrix;
    // The terms combine as x' = a x + c y and y' = b x + d y, which the quarter turn shows: b = 1
    // carries x into y', and c = -1 carries y into x'. Swapping b and c would turn the picture the
    // other way.
    int32_t to_window[4];   // a, b, c, d
    int32_t to_picture[4];  // a, b, c, d
  };
  Case const cases[] = {
      {"double zoom", 2 * kOne, kIdentity, {2 * kOne, 0, 0, 2 * kOne}, {kOne / 2, 0, 0, kOne / 2}},
      // 65536 / 3 = 21845.33 truncates toward zero
      {"triple zoom", 3 * kOne, kIdentity, {3 * kOne, 0, 0, 3 * kOne}, {21845, 0, 0, 21845}},
      // The window-to-picture matrix is the transpose of the picture-to-window one.
      {"quarter turn", kOne, kQuarterTurn, {0, kOne, -kOne, 0}, {0, -kOne, kOne, 0}},
      // Past 256.0 a term leaves single precision's 24 bits: 16777217 passes through the float as
      // 16777216; 65536 / 256.0000153 = 255.99998 truncates to 255.
      {"zoom just past 256", 0x1000001, kIdentity, {16777216, 0, 0, 16777216}, {255, 0, 0, 255}},
      {"quarter turn just past 256", 0x1000001, kQuarterTurn, {0, 16777216, -16777216, 0}, {0, -255, 255, 0}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasTransforms const t = view_at_origin(c.scale, c.matrix);
    int32_t got[4];
    // Fetch skips outputs passed as null, so only the four matrix terms are read and the
    // translations are ignored.
    t.picture_to_window.Fetch(&got[0], &got[1], &got[2], &got[3], nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], c.to_window[i]) << "picture to window term " << i;
    t.window_to_picture.Fetch(&got[0], &got[1], &got[2], &got[3], nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], c.to_picture[i]) << "window to picture term " << i;
  }
}

TEST(CanvasTransforms, CentresPlaceThePictureCentreAtTheWindowCentre) {
  int32_t const picture_centre[2] = {fixed(200), fixed(150)};
  int32_t const window_centre[2] = {fixed(40), fixed(30)};
  CanvasTransforms const t = view(picture_centre, window_centre, 2 * kOne, kIdentity);
  int32_t out[2];
  // The offset from the picture centre is zero here, so neither scale nor matrix can move the
  // result off the window centre.
  t.picture_fixed_to_window_fixed(picture_centre, out);
  EXPECT_EQ(out[0], window_centre[0]);
  EXPECT_EQ(out[1], window_centre[1]);
  // One pixel right of the centre lands two pixels right of the window centre.
  int32_t const right[2] = {fixed(201), fixed(150)};
  t.picture_fixed_to_window_fixed(right, out);
  // The offset of 1 is doubled and added to the window centre: 2 x (201 - 200) + 40 = 42. The
  // vertical offset is zero and stays at 30.
  EXPECT_EQ(out[0], fixed(42));
  EXPECT_EQ(out[1], fixed(30));
  int32_t back[2] = {0, 0};
  t.window_fixed_to_picture_fixed(out, back);
  EXPECT_EQ(back[0], right[0]);
  EXPECT_EQ(back[1], right[1]);
  // Input and output are the same array, so both coordinates must be read before either is
  // written.
  t.window_fixed_to_picture_fixed(out, out);  // in place
  EXPECT_EQ(out[0], right[0]);
  EXPECT_EQ(out[1], right[1]);
  // Vectors ignore both centres.
  int32_t const step[2] = {fixed(1), fixed(-1)};
  // A step of (1, -1) is only scaled: doubled towards the window, halved towards the picture.
  // Adding a centre here would spoil distances.
  t.picture_fixed_to_window_fixed_vector(step, out);
  EXPECT_EQ(out[0], fixed(2));
  EXPECT_EQ(out[1], fixed(-2));
  t.window_fixed_to_picture_fixed_vector(step, out);
  EXPECT_EQ(out[0], kOne / 2);
  EXPECT_EQ(out[1], -kOne / 2);
}

TEST(CanvasTransforms, FixedResultsTruncateTowardZeroWhileTheDoubleFormKeepsFractions) {
  // At 150 % a value of 3/65536 becomes 4.5/65536.
  CanvasTransforms const t = view_at_origin(kOne + kOne / 2, kIdentity);
  int32_t const in[2] = {3, -3};
  int32_t fixed_out[2];
  t.picture_fixed_to_window_fixed(in, fixed_out);
  EXPECT_EQ(fixed_out[0], 4);
  EXPECT_EQ(fixed_out[1], -4);  // toward zero, not -5
  double real_out[2];
  t.picture_fixed_to_window_real64(in, real_out);
  // The double form stays in units of 1/65536 and is not turned into pixels; it simply skips the
  // truncation.
  EXPECT_DOUBLE_EQ(real_out[0], 4.5);
  EXPECT_DOUBLE_EQ(real_out[1], -4.5);
}

TEST(CanvasTransforms, PointsBecomeWholeFixedValues) {
  CanvasTransforms const t = view_at_origin(kOne, kIdentity);
  // Vertical first, so v is -2 and h is 5, whereas the fixed output puts the horizontal value
  // first.
  Point const p{-2, 5};
  int32_t out[2];
  t.picture_point_to_window_fixed(&p, out);
  EXPECT_EQ(out[0], fixed(5));
  EXPECT_EQ(out[1], fixed(-2));
  t.window_point_to_picture_fixed(&p, out);
  EXPECT_EQ(out[0], fixed(5));
  EXPECT_EQ(out[1], fixed(-2));
  Rect const r{1, 2, 3, 4};
  int32_t corners[8];
  t.window_rect_to_picture_rect4(&r, corners);
  // Each corner is h then v. The Rect has top 1, left 2, bottom 3, right 4, so the top-left corner
  // is (2, 1) and the bottom-right (4, 3).
  int32_t const want[8] = {fixed(2), fixed(1), fixed(4), fixed(1), fixed(2), fixed(3), fixed(4), fixed(3)};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[i], want[i]) << "value " << i;
}

TEST(Rect4Bounds, BoundsReachOnePixelBeyondTheRoundedMaxima) {
  struct Case {
    char const* name;
    int32_t corners[8];
    Rect want;
  };
  // Corners are h, v pairs, while the expected Rect is top, left, bottom, right. In the fraction
  // case the v values 0xFFF1 and -16 round to 1 and -1, so top is -1 and bottom is 1 + 1 = 2.
  // Every h rounds to 0, giving left 0 and right 1. The last two cases make the fourth corner the
  // extreme one, so a loop that stops early fails.
  Case const cases[] = {
      {"one point",
       {fixed(3), fixed(4), fixed(3), fixed(4), fixed(3), fixed(4), fixed(3), fixed(4)},
       {4, 3, 5, 4}},
      {"corners in any order",
       {fixed(9), fixed(1), fixed(-2), fixed(6), fixed(4), fixed(-7), fixed(0), fixed(0)},
       {-7, -2, 7, 10}},
      {"fractions round with the bias", {-1, 0xFFF1, 0x8000, -16, 0, 0, 0, 0}, {-1, 0, 2, 1}},
      {"the last corner lowest and rightmost",
       {0, 0, fixed(1), fixed(1), fixed(2), fixed(2), fixed(10), fixed(20)},
       {0, 0, 21, 11}},
      {"the last corner highest and leftmost",
       {0, 0, fixed(1), fixed(1), fixed(2), fixed(2), fixed(-10), fixed(-20)},
       {-20, -10, 3, 3}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Rect out{};
    Rect4Bounds(c.corners, &out);
    EXPECT_TRUE(same_rect(out, c.want));
  }
}

TEST(OffsetAffine2D, TermsTranslationsAndTheMatrixAlone) {
  COffsetAffine2D t;
  // The arguments are the four matrix terms, then the destination offset, then the source offset.
  // A point has the source offset subtracted, goes through the matrix, and then gets the
  // destination offset added.
  t.Init(2 * kOne, 0, 0, 3 * kOne, fixed(10), fixed(20), fixed(1), fixed(2));
  int32_t p[2] = {fixed(2), fixed(4)};
  t.Transform(p);  // (2 (2 - 1) + 10, 3 (4 - 2) + 20)
  EXPECT_EQ(p[0], fixed(12));
  EXPECT_EQ(p[1], fixed(26));

  int32_t v[2] = {fixed(2), fixed(4)};
  // Only the matrix applies: 2 x 2 = 4 and 3 x 4 = 12, with neither offset.
  t.VecTransform(v);
  EXPECT_EQ(v[0], fixed(4));
  EXPECT_EQ(v[1], fixed(12));

  int32_t const move[2] = {fixed(1), fixed(-1)};
  // Translate adds to the destination offset, (10, 20) to (11, 19), and TranslateSource to the
  // source offset, (1, 2) to (2, 1). The matrix must stay as it was.
  t.Translate(move);
  t.TranslateSource(move);
  int32_t dx = 0, dy = 0, sx = 0, sy = 0, a = 0;
  t.Fetch(&a, nullptr, nullptr, nullptr, &dx, &dy, &sx, &sy);
  EXPECT_EQ(a, 2 * kOne);
  EXPECT_EQ(dx, fixed(11));
  EXPECT_EQ(dy, fixed(19));
  EXPECT_EQ(sx, fixed(2));
  EXPECT_EQ(sy, fixed(1));

  double d[2] = {double(fixed(3)) + 0.5, double(fixed(1))};
  t.Transform(d);  // (2 (3.5/65536 - 2) + 11, 3 (1 - 1) + 19) in pixels
  // The extra half unit of 1/65536 is doubled to 1.0, which shows that fractions survive the
  // double form.
  EXPECT_DOUBLE_EQ(d[0], double(fixed(13)) + 1.0);
  EXPECT_DOUBLE_EQ(d[1], double(fixed(19)));
}

TEST(OffsetAffine2D, DefaultIsTheIdentity) {
  // Usable without a call to Init. The values are not whole pixels, so any rounding to pixels
  // would show.
  COffsetAffine2D const t;
  int32_t p[2] = {12345, -67890};
  t.Transform(p);
  EXPECT_EQ(p[0], 12345);
  EXPECT_EQ(p[1], -67890);
}

}  // namespace
