/*
 * Builds windows on a screen that exists only in memory and checks the frame around them: which
 * part a point falls in, how outer bounds and content convert into each other, what is painted and
 * when, and how dragging, resizing and the close box answer the mouse. Pointer tests queue their
 * mouse events first and then call the tracking function, which takes them from the backend.
 * Drawing tests ask for a frame and then read the window's surface, and it is this read that
 * paints what is owed. Windows belong to the backend's screen, and tests work on references to
 * them.
 */
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/surfaces/Pixel.h"
#include "platform/surfaces/Surface.h"
#include "platform/surfaces/Text.h"
#include "platform/windows/WindowLook.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <utility>

namespace platform {
namespace {

class FrameTest : public ::testing::Test {
 protected:
  // Bounds are the outer rectangle in screen coordinates, frame included, while pixels read from
  // the window's surface count from its own top left.
  Window& make(WindowLayer layer, std::string title, Rect bounds) {
    return backend_.screen().createWindow(layer, std::move(title), bounds);
  }
  // Only queues the event. The tracking calls run until the button goes up, so moves and releases
  // have to be queued before them, in the order they should happen.
  void mouse(EventType type, Point p) {
    Event e;
    e.type = type;
    e.where = p;
    backend_.inject(e);
  }
  HeadlessBackend backend_{800, 600};
};

TEST_F(FrameTest, PartsOfEachKindOfWindow) {
  Window& doc = make(WindowLayer::Document, "Untitled-1", {100, 50, 300, 200});
  Window& palette = make(WindowLayer::Floating, "Colors", {500, 50, 120, 100});
  Window& alert = make(WindowLayer::Modal, "", {100, 350, 200, 100});
  Window& titledModal = make(WindowLayer::Modal, "Canvas Size", {400, 350, 200, 100});
  struct Case {
    const char* name;
    Window* window;
    Point point;
    WindowPart part;
  };
  // Points sit on both sides of a boundary. The document covers columns 100 to 399 and rows 50 to
  // 249; its title takes 22 rows, so row 71 is the bar and row 72 content. With a one-pixel border
  // the content ends at column 398 and row 248, and the grow box takes its last 15 rows: row 233
  // is just above it.
  const Case cases[] = {
      {"doc outside", &doc, {99, 60}, WindowPart::Outside},
      {"doc close box", &doc, {100 + 7 + 6, 50 + 5 + 6}, WindowPart::CloseBox},
      {"doc title bar", &doc, {250, 60}, WindowPart::TitleBar},
      {"doc last title row", &doc, {250, 50 + 21}, WindowPart::TitleBar},
      {"doc first content row", &doc, {250, 50 + 22}, WindowPart::Content},
      {"doc left border", &doc, {100, 150}, WindowPart::Frame},
      {"doc bottom border", &doc, {250, 249}, WindowPart::Frame},
      {"doc grow box", &doc, {398, 247}, WindowPart::GrowBox},
      {"doc just above the grow box", &doc, {398, 249 - 1 - 15}, WindowPart::Content},
      {"palette close box", &palette, {500 + 4 + 4, 50 + 3 + 4}, WindowPart::CloseBox},
      {"palette title bar", &palette, {560, 50 + 14}, WindowPart::TitleBar},
      {"palette content", &palette, {560, 50 + 15}, WindowPart::Content},
      {"palette has no grow box", &palette, {618, 148}, WindowPart::Content},
      {"untitled modal has no title bar", &alert, {150, 351}, WindowPart::Content},
      {"untitled modal top border", &alert, {150, 350}, WindowPart::Frame},
      {"untitled modal corner", &alert, {298, 448}, WindowPart::Content},
      {"titled modal drags", &titledModal, {410, 360}, WindowPart::TitleBar},
      {"titled modal has no close box", &titledModal, {413, 361}, WindowPart::TitleBar},
  };
  for (const Case& c : cases) EXPECT_EQ(findWindowPart(*c.window, c.point), c.part) << c.name;
}

TEST_F(FrameTest, ContentAndStructureAreInverse) {
  Window& doc = make(WindowLayer::Document, "Doc", {10, 20, 300, 200});
  Window& palette = make(WindowLayer::Floating, "P", {10, 20, 100, 80});
  Window& alert = make(WindowLayer::Modal, "", {10, 20, 100, 80});
  // A document loses 22 rows above and one pixel on the other sides: 300 - 2 = 298 wide and 200 -
  // 22 - 1 = 177 high. A palette loses 15 rows above, an untitled modal window one pixel all
  // round.
  EXPECT_EQ(contentRect(doc), (Rect{11, 42, 298, 177}));
  EXPECT_EQ(contentRect(palette), (Rect{11, 35, 98, 64}));
  EXPECT_EQ(contentRect(alert), (Rect{11, 21, 98, 78}));
  for (Window* w : {&doc, &palette, &alert})
    EXPECT_EQ(structureForContent(frameStyle(*w), contentRect(*w)), w->bounds()) << w->title();
}

TEST_F(FrameTest, APaletteMayCarryItsTitleBarDownTheLeftSide) {
  Window& side = make(WindowLayer::Floating, "", {200, 100, 120, 90});
  // The flag changes the geometry as well as the drawing, so it is set before anything is
  // measured: the width left is 120 - 15 - 1 = 104, the height 90 - 2 = 88.
  side.setSideTitleBar(true);
  // A 15-pixel bar on the left, a 1-pixel border on the other three sides.
  EXPECT_EQ(contentRect(side), (Rect{215, 101, 104, 88}));
  EXPECT_EQ(structureForContent(frameStyle(side), contentRect(side)), side.bounds());
  // The bar takes columns 200 to 214 and the content starts at 215. The close box offsets are
  // those of a top bar with x and y exchanged: 3 across and 4 down instead of 4 across and 3 down.
  const struct Case {
    const char* name;
    Point point;
    WindowPart part;
  } cases[] = {
      {"close box at the top of the bar", {200 + 3 + 4, 100 + 4 + 4}, WindowPart::CloseBox},
      {"bar below the close box", {207, 150}, WindowPart::TitleBar},
      {"last column of the bar", {214, 150}, WindowPart::TitleBar},
      {"first content column", {215, 150}, WindowPart::Content},
      {"top row is border, not bar", {260, 100}, WindowPart::Frame},
      {"right border", {319, 150}, WindowPart::Frame},
  };
  for (const Case& c : cases) EXPECT_EQ(findWindowPart(side, c.point), c.part) << c.name;

  drawFrame(side, true);
  const Surface& s = side.surface();
  // Column 14 of the surface is screen column 214, the last one of the bar.
  EXPECT_EQ(s.pixel(14, 50), 0xFF4A4A4Au) << "the line between bar and content is a column";
  EXPECT_NE(s.pixel(60, 14), 0xFF4A4A4Au) << "no line across the top where a top bar would end";
}

// The border of an untitled modal window is the one-pixel ring a stroked outline draws, at every
// size down to a single pixel, and leaves the content as it was.
TEST_F(FrameTest, TheBorderIsTheRingAStrokedOutlineDraws) {
  // The border value has 0x4A in its three colour channels, the same grey the cairo stroke below
  // is given, so the two surfaces can be compared for equality.
  constexpr std::uint32_t kContent = 0xFF20C040, kBorder = 0xFF4A4A4A;
  const Rect sizes[] = {{0, 0, 1, 1}, {0, 0, 2, 2}, {0, 0, 3, 2}, {0, 0, 2, 5}, {0, 0, 3, 3}, {0, 0, 40, 30}};
  for (const Rect& r : sizes) {
    Window& w = make(WindowLayer::Modal, "", {10, 10, r.width, r.height});
    // Filled before the frame is asked for, so that a border reaching too far inwards shows as a
    // changed content pixel.
    w.surface().fill(kContent);
    drawFrame(w, true);
    Surface expected(r.width, r.height);
    expected.fill(kContent);
    {
      const CairoContext cr(expected);
      cairo_set_source_rgb(cr, 0x4A / 255.0, 0x4A / 255.0, 0x4A / 255.0);
      cairo_set_line_width(cr, 1.0);
      // A line one pixel wide centred on 0.5 covers exactly the first pixel, without blending. At
      // a width of 40 the right side runs at 39.5 and covers column 39.
      cairo_rectangle(cr, 0.5, 0.5, r.width - 1, r.height - 1);
      cairo_stroke(cr);
    }
    int ring = 0;
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        EXPECT_EQ(w.surface().pixel(x, y), expected.pixel(x, y))
            << r.width << "x" << r.height << " at " << x << "," << y;
        ring += w.surface().pixel(x, y) == kBorder;
      }
    // Corners belong to two sides, hence the 4 taken off: 40 by 30 gives 136, and 2 by 2 gives 4,
    // which is the whole window. A single pixel would come out as 0, so there only the comparison
    // with the stroke applies.
    if (r.width >= 2 && r.height >= 2) {
      EXPECT_EQ(ring, 2 * (r.width + r.height) - 4) << r.width << "x" << r.height;
    }
    backend_.screen().closeWindow(w.id());
  }
}

// A frame is painted at the first read of the window's pixels, as the window stood when it was
// asked for: whatever happens before the read, the pixels are those of a frame painted at once,
// the screen composed shows them, and what asks only for the window's look paints nothing.
TEST(FramePaintedWhenRead, PixelsAreThoseOfAFramePaintedAtOnce) {
  // The steps are plain functions that capture nothing, so the same one can run on both windows.
  // For the new title to pass, the late frame must still be painted with the old one, since the
  // other window's frame was finished before the renaming.
  const struct {
    const char* what;
    void (*between)(Window& w);
    bool stillOwed;  // after `between`
  } cases[] = {
      {"nothing", [](Window&) {}, true},
      {"a new title", [](Window& w) { w.setTitle("Renamed to something longer"); }, true},
      {"unsaved changes", [](Window& w) { w.setModified(true); }, true},
      {"drawn again, inactive", [](Window& w) { drawFrame(w, false); }, true},
      {"its look and content asked for",
       [](Window& w) {
         (void)windowLook(w);
         (void)contentRect(w);
       },
       true},
      {"content painted",
       [](Window& w) {
         // Drawing into the content needs the pixels, so the owed frame is painted first and the
         // content goes over it, as in the window painted at once.
         ContentContext cr(w);
         setSourceArgb(cr, 0xFF2080C0);
         cairo_paint(cr);
       },
       false},
      {"controls drawn", [](Window& w) { w.drawControls(contentOrigin(w)); }, false},
      {"scrolled",
       [](Window& w) {
         // Scrolling moves pixels that are already there, so the frame must be on the surface
         // before it.
         w.scrollRect({0, 0, 300, 200}, 0, 7);
       },
       false},
      {"a new size", [](Window& w) { w.resize(240, 150); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two separate screens, so that composing one cannot paint what the other still owes.
    HeadlessBackend lateScreen(400, 300), onceScreen(400, 300);
    Window& late = lateScreen.screen().createWindow(WindowLayer::Document, "Sketch", {10, 10, 300, 200});
    Window& once = onceScreen.screen().createWindow(WindowLayer::Document, "Sketch", {10, 10, 300, 200});
    for (Window* w : {&late, &once}) {
      // The fill comes before the frame, because reaching the surface afterwards would settle the
      // debt at once and wipe the frame out.
      w->surface().fill(0xFFFFFFFF);
      drawFrame(*w, true);
    }
    (void)once.surface();  // its frame painted now
    EXPECT_TRUE(late.paintOwed());
    c.between(late);
    c.between(once);
    EXPECT_EQ(late.paintOwed(), c.stillOwed);
    lateScreen.screen().compose();
    EXPECT_FALSE(late.paintOwed()) << "composing reads the pixels";
    const Surface& lateSurface = std::as_const(late).surface();
    // When the step asked for a second frame, this window owes a paint again, and this read
    // settles it before the comparison.
    const Surface& onceSurface = once.surface();
    ASSERT_EQ(lateSurface.width(), onceSurface.width());
    ASSERT_EQ(lateSurface.height(), onceSurface.height());
    // Differences are counted and checked once, so a mismatch gives one failure instead of up to
    // 60,000.
    int differ = 0;
    for (int y = 0; y < onceSurface.height(); ++y)
      for (int x = 0; x < onceSurface.width(); ++x)
        differ += lateSurface.pixel(x, y) != onceSurface.pixel(x, y);
    EXPECT_EQ(differ, 0);
    // The screen shows what the window holds where it is opaque: its border and title bar.
    for (Point p : {Point{0, 0}, Point{150, 10}, Point{0, 100}})
      if ((onceSurface.pixel(p.x, p.y) >> 24) == 0xFF) {
        // The window stands at 10, 10, so its pixel 150, 10 is screen pixel 160, 20. Pixels that
        // are not opaque are left out, as what lies behind the window may show through them.
        EXPECT_EQ(lateScreen.screen().surface().pixel(10 + p.x, 10 + p.y), onceSurface.pixel(p.x, p.y))
            << p.x << "," << p.y;
      }
  }
}

// Paints owed pile up in order over one another, a paint of the whole surface replaces those before
// it, and a window never read keeps only a few waiting.
TEST(FramePaintedWhenRead, OwedPaintsKeepTheirOrder) {
  HeadlessBackend backend(100, 100);
  Window& w = backend.screen().createWindow(WindowLayer::Modal, "", {0, 0, 10, 10});
  std::string order;
  w.paintOverWhenRead([&order] { order += 'a'; });
  w.paintOverWhenRead([&order] { order += 'b'; });
  (void)w.surface();
  EXPECT_EQ(order, "ab");
  order.clear();
  w.paintOverWhenRead([&order] { order += 'a'; });
  // Drops the waiting 'a', which is never run, while the 'c' added afterwards is kept and runs
  // after it.
  w.paintWhenRead([&order] { order += 'W'; });
  w.paintOverWhenRead([&order] { order += 'c'; });
  (void)w.surface();
  EXPECT_EQ(order, "Wc") << "the whole paint draws over what was owed before it";
  order.clear();
  for (int i = 0; i < 40; ++i) w.paintOverWhenRead([&order] { order += 'x'; });
  EXPECT_LE(order.size(), 40u);
  // Paints beyond the limit run early, without a read. At least 24 of 40 done means that no more
  // than 16 are waiting.
  EXPECT_GE(order.size(), 24u) << "only a few wait unread";
  (void)w.surface();
  EXPECT_EQ(order, std::string(40, 'x')) << "every one painted, once";
}

TEST_F(FrameTest, FrameBoxesFollowTheWindowsFlags) {
  Window& doc = make(WindowLayer::Document, "Doc", {0, 0, 200, 100});
  doc.setFrameBoxes(false, false);
  // At these offsets a document with its boxes has the close box and the grow box; without them
  // the points fall back to the bar and the content.
  EXPECT_EQ(findWindowPart(doc, {13, 11}), WindowPart::TitleBar);
  EXPECT_EQ(findWindowPart(doc, {197, 97}), WindowPart::Content);
}

TEST_F(FrameTest, FindWindowTakesTheFrontMostVisibleWindow) {
  Window& doc = make(WindowLayer::Document, "Doc", {0, 0, 400, 300});
  Window& palette = make(WindowLayer::Floating, "P", {50, 50, 100, 100});
  // Covers the same rectangle as the palette and is made after it, so the first hit below shows
  // that hidden windows are passed over.
  Window& hidden = make(WindowLayer::Modal, "", {50, 50, 100, 100});
  hidden.setVisible(false);
  WindowHit hit = findWindow(backend_.screen(), {58, 56});
  EXPECT_EQ(hit.window, &palette);
  EXPECT_EQ(hit.part, WindowPart::CloseBox);
  hit = findWindow(backend_.screen(), {300, 200});
  EXPECT_EQ(hit.window, &doc);
  EXPECT_EQ(hit.part, WindowPart::Content);
  hit = findWindow(backend_.screen(), {700, 500});
  EXPECT_EQ(hit.window, nullptr);
  EXPECT_EQ(hit.part, WindowPart::Outside);
}

TEST_F(FrameTest, DragFollowsThePointerWithinLimits) {
  Window& doc = make(WindowLayer::Document, "Doc", {100, 100, 200, 150});
  mouse(EventType::MouseMoved, {180, 115});
  mouse(EventType::MouseUp, {190, 130});
  // The window moves by release minus press: 190 - 150 = 40 and 130 - 110 = 20, from 100, 100 to
  // 140, 120. The move queued before the release leaves no trace in the result.
  dragWindow(backend_, doc, {150, 110}, {0, 20, 800, 580});
  EXPECT_EQ(doc.bounds(), (Rect{140, 120, 200, 150}));

  // Dragged far up and left: the title bar stays on the screen below the top limit.
  mouse(EventType::MouseUp, {-1000, -1000});
  dragWindow(backend_, doc, {150, 130}, {0, 20, 800, 580});
  EXPECT_EQ(doc.bounds().y, 20);
  // Four columns of the window stay within the left limit: -196 + 200 = 4.
  EXPECT_EQ(doc.bounds().x, 0 - 200 + 4);
}

TEST_F(FrameTest, GrowKeepsTheSizeInRange) {
  Window& doc = make(WindowLayer::Document, "Doc", {100, 100, 200, 150});
  mouse(EventType::MouseMoved, {320, 260});
  mouse(EventType::MouseUp, {350, 400});
  // The width grows by 350 - 295 = 55 to 255. The height would become 150 + 155 = 305 and is held
  // at the maximum of 250.
  auto grown = growWindow(backend_, doc, {295, 245}, 100, 80, 300, 250);
  ASSERT_TRUE(grown);
  EXPECT_EQ(doc.bounds(), (Rect{100, 100, 255, 250}));
  // The surface has to follow the new bounds, not only the rectangle.
  EXPECT_EQ(doc.surface().width(), 255);

  mouse(EventType::MouseUp, {-500, -500});
  // Far past the minimum, the size stops at 100 by 80 and the top left corner stays where it was.
  grown = growWindow(backend_, doc, {350, 345}, 100, 80, 300, 250);
  EXPECT_EQ(doc.bounds(), (Rect{100, 100, 100, 80}));

  mouse(EventType::MouseUp, {10, 10});
  EXPECT_FALSE(growWindow(backend_, doc, {10, 10}, 100, 80, 300, 250));  // no change
}

TEST_F(FrameTest, CloseBoxCountsOnlyWhenReleasedInside) {
  Window& doc = make(WindowLayer::Document, "Doc", {100, 100, 200, 150});
  const Point box{113, 111};
  mouse(EventType::MouseUp, box);
  EXPECT_TRUE(trackCloseBox(backend_, doc, box));
  // Pressed inside but released outside, which does not count as a click.
  mouse(EventType::MouseMoved, {180, 111});
  mouse(EventType::MouseUp, {180, 111});
  EXPECT_FALSE(trackCloseBox(backend_, doc, box));
  // Leaving the box does not end the tracking: coming back before the release makes it count
  // again.
  mouse(EventType::MouseMoved, {180, 111});
  mouse(EventType::MouseMoved, box);
  // No release queued: headless, the button is taken to go up where the pointer is.
  EXPECT_TRUE(trackCloseBox(backend_, doc, box));
}

// The title is drawn: dark pixels appear in the title bar only when there is a title.
TEST_F(FrameTest, TitleIsDrawnInTheTitleBar) {
  auto darkPixelsInTitleBar = [](Window& w) {
    drawFrame(w, true);
    int dark = 0;
    // Rows 3 to 17 and the 30 columns left out at both ends keep clear of the border and the
    // boxes. A frame line of grey 0x4A has a red of 74 and would count as dark.
    for (int y = 3; y < 18; ++y)
      for (int x = 30; x < w.bounds().width - 30; ++x)
        if (redOf(w.surface().pixel(x, y)) < 100) ++dark;
    return dark;
  };
  Window& titled = make(WindowLayer::Document, "Landscape", {0, 0, 300, 100});
  Window& untitled = make(WindowLayer::Document, "", {0, 0, 300, 100});
  EXPECT_GT(darkPixelsInTitleBar(titled), 20);
  EXPECT_EQ(darkPixelsInTitleBar(untitled), 0);
}

TEST_F(FrameTest, ContentContextDrawsOnlyInTheContent) {
  Window& doc = make(WindowLayer::Document, "Doc", {0, 0, 100, 80});
  doc.setFrameBoxes(false, false);
  {
    ContentContext cr(doc);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    // Coordinates start at the content's corner, so this one pixel lands at 1, 22 of the surface,
    // below the title bar and right of the border.
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_fill(cr);
  }
  EXPECT_EQ(doc.surface().pixel(1, 22), 0xFF00FF00u);  // the content's origin
  // No frame is asked for in this test, so pixels outside the content keep the zero they started
  // with, and paint spilling over would show.
  EXPECT_EQ(doc.surface().pixel(50, 10), 0u);          // the title bar is untouched
  EXPECT_EQ(doc.surface().pixel(99, 50), 0u);          // and so is the border
}

}  // namespace
}  // namespace platform
