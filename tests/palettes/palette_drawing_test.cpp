// Drawing a palette in its two passes and its chrome, the fills objects share, and the drag
// outline.
#include <gtest/gtest.h>

#include <vector>

#include "PaletteDrawingFixture.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/PaletteObj.h"
#include "palettes/windows/PaletteTheme.h"

namespace {

using namespace palettes;

constexpr std::uint32_t kBackground = 0xECECEC;  // theme brush 1

// The arguments of one call to draw. The rectangle is copied, so it can still be compared after
// draw_palette has returned.
struct DrawCall {
  short pass;
  Rect area;
};

// Paints its rectangle in its colour in the offscreen pass when `paints`; records every call.
class Painter : public palette_obj {
 public:
  // Sets both rect and update_rect, so the place the painter occupies and the place it asks to
  // have updated are the same. The type matters where an object's kind decides its clipping, as in
  // the scroll bar test.
  Painter(Rect r, std::uint32_t colour_, bool paints_, short type_ = 0) : colour(colour_), paints(paints_) {
    rect = update_rect = r;
    type = type_;
  }
  // The call is recorded before any early return, so a painter that paints nothing still shows
  // which passes reached it. True is returned just for a pass 2 call that filled the rectangle;
  // pass 3 gets false even from a painting object.
  bool draw(char** offscreen, const Rect* area, short pass) override {
    calls.push_back({pass, *area});
    if (pass != 2 || !paints) return false;
    palette_fill_rect(offscreen, area, &rect, colour);
    return true;
  }
  std::uint32_t colour;
  bool paints;
  std::vector<DrawCall> calls;
};

bool same(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

class PaletteDrawing : public PaletteDrawingFixture {};

TEST_F(PaletteDrawing, AHiddenPaletteDrawsNothing) {
  palette* p = add(10, 30, 100, 40);
  Painter o({0, 0, 10, 10}, 0xFF0000, true);
  p->objects.PushBack(&o);
  p->window->setVisible(false);
  draw_palette(p, nullptr, 0);
  EXPECT_TRUE(o.calls.empty());
  // The palette's list was given the address of a local, so the object is taken out before it goes
  // out of scope. The other tests end the same way.
  TQueue::Remove(&o);
}

TEST_F(PaletteDrawing, ObjectsThatPaintNothingLeaveTheAreaErasedWithTheThemeBackground) {
  // The last two arguments are width and height: the content is 100 by 40, which makes (99, 39)
  // its last pixel.
  palette* p = add(10, 30, 100, 40);
  Painter o({5, 5, 15, 15}, 0xFF0000, false);
  p->objects.PushBack(&o);
  // Green goes in first, so background colour found afterwards must come from the drawing and not
  // from the window's initial state.
  paint_content(p, 0x00FF00);
  draw_palette(p, nullptr, 0);
  EXPECT_EQ(at(p, 0, 0), kBackground);
  // This pixel lies inside the painter's rectangle, 5 to 15 both ways: an object that reports no
  // painting must not keep its own area from being erased.
  EXPECT_EQ(at(p, 10, 10), kBackground);
  EXPECT_EQ(at(p, 99, 39), kBackground);
  TQueue::Remove(&o);
}

TEST_F(PaletteDrawing, PaintedObjectsReachTheWindowOverTheBackgroundPattern) {
  palette* p = add(10, 30, 100, 40);
  set_background(0x336699);
  // A Rect runs top, left, bottom, right while at takes x, then y. The painter therefore covers x
  // 10 to 29 and y 5 to 14, and the four pixels below test both sides of its left and right edges.
  Painter o({5, 10, 15, 30}, 0xCC0000, true);
  p->objects.PushBack(&o);
  draw_palette(p, nullptr, 0);
  EXPECT_EQ(at(p, 10, 5), 0xCC0000u);
  EXPECT_EQ(at(p, 29, 14), 0xCC0000u);
  EXPECT_EQ(at(p, 30, 14), 0x336699u);
  EXPECT_EQ(at(p, 9, 5), 0x336699u);
  // Both passes, with the area clipped to the content.
  ASSERT_EQ(o.calls.size(), 2u);
  // Pass 2 comes before pass 3, and returning true from pass 2 does not cancel pass 3. A null area
  // stands for the whole content, here 40 rows by 100 columns.
  EXPECT_EQ(o.calls[0].pass, 2);
  EXPECT_TRUE(same(o.calls[0].area, Rect{0, 0, 40, 100}));
  EXPECT_EQ(o.calls[1].pass, 3);
  TQueue::Remove(&o);
}

// No background pattern is loaded: where no object paints, the window shows the dialog
// background, not what an earlier drawing left in the shared offscreen.
TEST_F(PaletteDrawing, WithoutABackgroundPatternWhatNoObjectCoversIsTheDialogBackground) {
  palette* p = add(10, 30, 100, 40);
  Painter everywhere({0, 0, 40, 100}, 0x00FF00, true);
  p->objects.PushBack(&everywhere);
  draw_palette(p, nullptr, 0);
  // Asserted because the rest depends on it: green must have gone through the offscreen once, or
  // the later check for leftovers would prove nothing.
  ASSERT_EQ(at(p, 50, 20), 0x00FF00u);
  // Taken out before the second drawing, or it would paint green again over the whole content.
  TQueue::Remove(&everywhere);
  Painter corner({5, 10, 15, 30}, 0xCC0000, true);
  p->objects.PushBack(&corner);
  draw_palette(p, nullptr, 0);
  EXPECT_EQ(at(p, 10, 5), 0xCC0000u);
  EXPECT_EQ(at(p, 50, 20), kBackground);
  EXPECT_EQ(at(p, 99, 39), kBackground);
  TQueue::Remove(&corner);
}

TEST_F(PaletteDrawing, ChromeOnlyCallsNoObject) {
  palette* p = add(10, 30, 100, 40);
  Painter o({0, 0, 10, 10}, 0xFF0000, true);
  p->objects.PushBack(&o);
  draw_palette(p, nullptr, kDrawChromeOnly);
  EXPECT_TRUE(o.calls.empty());
  TQueue::Remove(&o);
}

TEST_F(PaletteDrawing, AScrollBarOfThePalettesOwnListIsClippedToTheWholeArea) {
  palette* p = add(10, 30, 120, 60);
  p->flags = kScoreCardPalette;  // the content leaves a column at the right
  // Type 21 marks the scroll bar. It occupies x 104 to 119, entirely outside the content, which
  // ends at 104, so clipping it to the content would leave nothing of it.
  Painter bar({0, 104, 60, 120}, 0, false, 21);
  Painter other({0, 0, 60, 104}, 0, false);
  p->objects.PushBack(&bar);
  p->objects.PushBack(&other);
  draw_palette(p, nullptr, 0);
  ASSERT_EQ(bar.calls.size(), 2u);
  ASSERT_EQ(other.calls.size(), 2u);
  EXPECT_TRUE(same(bar.calls[1].area, Rect{0, 0, 60, 120}));
  EXPECT_TRUE(same(other.calls[1].area, Rect{0, 1, 60, 104})) << "the content: inset 1 left, 16 right";
  TQueue::Remove(&bar);
  TQueue::Remove(&other);
}

TEST_F(PaletteDrawing, WithoutRoomForTheOffscreenTheAreaIsDrawnInHalves) {
  palette* p = add(10, 30, 200, 40);
  forget_quick_pic();
  // Room for 20 rows of 200 pixels, not for 40.
  picture_state.quick_pic_capacity = 8 + 200 * 20 * 4 + 100;
  Painter o({0, 0, 40, 200}, 0xCC0000, true);
  p->objects.PushBack(&o);
  draw_palette(p, nullptr, 0);
  std::vector<Rect> offscreen;
  // Pass 3 calls are left out, since the offscreen pass is what shows how the area was divided.
  for (const DrawCall& c : o.calls)
    if (c.pass == 2) offscreen.push_back(c.area);
  ASSERT_EQ(offscreen.size(), 2u);
  EXPECT_TRUE(same(offscreen[0], Rect{0, 0, 20, 200}));
  EXPECT_TRUE(same(offscreen[1], Rect{20, 0, 40, 200}));
  // Row 39 belongs to the lower half, so the second piece reached the window too.
  EXPECT_EQ(at(p, 150, 39), 0xCC0000u);
  TQueue::Remove(&o);
}

TEST_F(PaletteDrawing, WhenNotEvenOneRowFitsEachRowIsErasedAndDrawingEnds) {
  palette* p = add(10, 30, 100, 40);
  // The capacity stays as it was, so the buffer is refused because it is in use and not because it
  // is too small.
  picture_state.quick_pic_in_use = true;  // someone holds the buffer
  Painter o({0, 0, 40, 100}, 0xCC0000, true);
  p->objects.PushBack(&o);
  paint_content(p, 0x00FF00);
  draw_palette(p, nullptr, 0);
  EXPECT_TRUE(o.calls.empty());
  EXPECT_EQ(at(p, 0, 0), kBackground);
  EXPECT_EQ(at(p, 99, 39), kBackground);
  TQueue::Remove(&o);
}

TEST_F(PaletteDrawing, ScoreCardChromeFramesThePortInTheButtonFrameColour) {
  palette* p = add(10, 30, 120, 60);
  p->flags = kScoreCardPalette;
  draw_palette(p, nullptr, 0);
  const std::uint32_t frame = theme_brush_colour(kBrushButtonFrame);
  // The port is 120 by 60, so its last column is 119 and its last row is 59.
  EXPECT_EQ(at(p, 0, 30), frame);    // left edge
  EXPECT_EQ(at(p, 119, 30), frame);  // right edge
  EXPECT_EQ(at(p, 60, 59), frame);   // bottom edge
  EXPECT_NE(at(p, 60, 0), frame) << "the frame's top lies above the port";
}

TEST_F(PaletteDrawing, GrowBoxChromeErasesOutsideTheContentAndFramesIt) {
  palette* p = add(10, 30, 120, 60);
  p->flags = kScoreCardPalette | kPaletteGrowBox;
  paint_content(p, 0x00FF00);
  draw_palette(p, nullptr, kDrawChromeOnly);
  const std::uint32_t frame = theme_brush_colour(kBrushButtonFrame);
  // The content runs from x = 1 to 103: its frame is at x = 0 and x = 104.
  EXPECT_EQ(at(p, 0, 30), frame);
  // Without a grow box the right edge of the frame is at x = 119, the port's last column; with one
  // it moves in to the content's edge.
  EXPECT_EQ(at(p, 104, 30), frame);
  EXPECT_EQ(at(p, 110, 5), kBackground) << "the column right of the frame is erased";
  EXPECT_EQ(at(p, 50, 30), 0x00FF00u) << "the content is left alone";
}

// Both input rectangles share one coordinate system; the expected one is relative to the top left
// corner of area.
struct FillRectCase {
  Rect area;
  Rect rect;
  Rect expected;  // in the offscreen's own coordinates; empty: nothing
};

// The result is the overlap moved by the area's origin. In the first case 12, 25, 18, 35 less (10,
// 20) gives 2, 5, 8, 15. In the third, the rectangle is first cut to 25, 50, 30, 60 and then
// becomes 15, 30, 20, 40. The last one does not meet the area and fills nothing.
TEST(PaletteFillRect, FillsThePartInsideTheAreaInTheAreasCoordinates) {
  const FillRectCase cases[] = {
      {{10, 20, 30, 60}, {12, 25, 18, 35}, {2, 5, 8, 15}},
      {{10, 20, 30, 60}, {0, 0, 15, 30}, {0, 0, 5, 10}},
      {{10, 20, 30, 60}, {25, 50, 90, 90}, {15, 30, 20, 40}},
      {{10, 20, 30, 60}, {40, 0, 50, 10}, {0, 0, 0, 0}},
  };
  for (const FillRectCase& c : cases) {
    // Each area is 20 rows by 40 columns, so the picture has the same size and 800 pixels.
    char** pic = make_new_pic(20, 40);
    // Cleared first, because pixels outside the expected part are required to be exactly 0.
    std::fill(pic_pixels(pic), pic_pixels(pic) + 800, 0u);
    palette_fill_rect(pic, &c.area, &c.rect, 0xABCDEF);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        // Bottom and right are exclusive, so an expected rectangle of four zeros contains no
        // pixel.
        const bool in =
            y >= c.expected.top && y < c.expected.bottom && x >= c.expected.left && x < c.expected.right;
        ASSERT_EQ(pic_pixels(pic)[y * 40 + x], in ? 0xABCDEFu : 0u) << x << "," << y;
      }
    FullDisposeHandle(pic);
  }
}

TEST_F(PaletteDrawing, TheBackgroundPatternPhaseFollowsTheOriginAndTheShift) {
  // Two rows of one pixel in different colours: the colour found in a picture row tells which
  // pattern row landed there.
  char** pattern = make_new_pic(2, 1);
  pic_pixels(pattern)[0] = 0x111111;
  pic_pixels(pattern)[1] = 0x222222;
  palettes_state.palette_background = pattern;
  char** pic = make_new_pic(2, 1);
  // With origin 1 and no shift, picture row 0 shows pattern row 1, and picture row 1 wraps round
  // to pattern row 0.
  background_fill(pic, 1, 0);  // the pattern's row 0 falls on the picture's row 1
  EXPECT_EQ(pic_pixels(pic)[0], 0x222222u);
  EXPECT_EQ(pic_pixels(pic)[1], 0x111111u);
  palettes_state.gPalettePatternShift = 1;  // a shift of one row undoes it
  background_fill(pic, 1, 0);
  EXPECT_EQ(pic_pixels(pic)[0], 0x111111u);
  // The shared state lets go of the pattern before it is disposed, so it never points at a freed
  // handle.
  palettes_state.palette_background = nullptr;
  FullDisposeHandle(pattern);
  FullDisposeHandle(pic);
}

TEST_F(PaletteDrawing, TheDragOutlineGoesRoundTheGrownRectangleAndASecondDrawingRemovesIt) {
  palette* p = add(10, 30, 100, 80);
  // Top 30 - 1 - 12 = 17 and left 10 - 1 = 9. Bottom 40 + 1 + 1 = 42 and right 30 + 1 + 1 = 32 are
  // exclusive, so the last row is 41 and the last column 31.
  const Rect r{30, 10, 40, 30};
  xor_gray_rect(p->window, p->window, &r);
  // Grown by 1, the top by 12 more, bottom and right by 1 more: (17, 9) to (41, 31) inclusive.
  const platform::Point o = platform::contentOrigin(*p->window);
  EXPECT_TRUE(p->window->overlay().at(o.x + 9, o.y + 17));
  EXPECT_TRUE(p->window->overlay().at(o.x + 31, o.y + 41));
  EXPECT_FALSE(p->window->overlay().at(o.x + 32, o.y + 41));
  // 20 + 30 is even, as with the points that are set, so the grey pattern would have set this one
  // had the inside been filled.
  EXPECT_FALSE(p->window->overlay().at(o.x + 20, o.y + 30)) << "an outline, not a fill";
  EXPECT_FALSE(p->window->overlay().at(o.x + 10, o.y + 17))
      << "grey: every other pixel from the port's origin";
  EXPECT_TRUE(p->window->overlay().at(o.x + 11, o.y + 17));
  // The outline is combined by exclusive or, so the same rectangle must be passed again to cancel
  // it exactly.
  xor_gray_rect(p->window, p->window, &r);
  EXPECT_TRUE(p->window->overlay().empty());
}

}  // namespace
