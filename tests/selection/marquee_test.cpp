// The selection marquee: the outline traced from the mask (worked shapes, thresholds, the edge of
// the traced rectangle, running out of memory), the segment pool, and the marching ants drawn on
// a window surface (the pattern phases, the rulers' bands, the frame limit).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "ScopedRestore.h"
#include "base/Clock.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "platform/surfaces/Surface.h"
#include "raster/RIP.h"
#include "selection/marquee/MarqueeDrawing.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/SelectionState.h"

namespace {

// One outline segment in picture pixels, x before y, unlike Point and SetMask. The halves that
// occur are exact in a double, so plain equality is enough.
struct Seg {
  double x0, y0, x1, y1;
  bool operator==(const Seg&) const = default;
};

// Lets gtest print the coordinates when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Seg& s) {
  return os << "(" << s.x0 << "," << s.y0 << ")-(" << s.x1 << "," << s.y1 << ")";
}

// Gives a Rect a form gtest can compare and print, in the order top, left, bottom, right.
std::array<short, 4> Edges(Rect const& r) { return {r.top, r.left, r.bottom, r.right}; }

// Holds a canvas whose pixels all start unselected. A test sets mask bytes, calls Trace and reads
// the result through Outline. The canvas, its segment pool and the global main_buffer belong
// together: SetUp connects them and TearDown empties the pool before the canvas is deleted.
class Marquee : public ::testing::Test {
 protected:
  // Members rather than constants, because SetUp runs after the constructors and a derived fixture
  // can thus choose a larger canvas.
  short rows = 40, cols = 60;
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    doc = new canvas;
    doc->is_document = true;
    doc->height = rows;
    doc->width = cols;
    doc->bounds = {0, 0, rows, cols};
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0xFF000000, kTileDataColour));
    canvas::main_buffer = doc;
    init_edges(doc);
    release_marquee_bitmaps();
  }
  void TearDown() override {
    release_marquee_bitmaps();
    // The segments are reached through doc, so they have to be released while it still exists.
    cleanup_edges(doc);
    delete doc;
  }
  // Writes the whole pixel, so the colour becomes black; the outline depends on the mask byte
  // alone.
  void SetMask(short v, short h, uint8_t mask) {
    uint32_t const pixel = uint32_t(mask) << 24;
    doc->plane(kColourPlane)->pb_put(v, h, 1, const_cast<uint32_t*>(&pixel));
  }
  Rect Trace() { return Trace({0, 0, rows, cols}); }
  Rect Trace(Rect r) {
    // Drops the previous outline first, so that Outline shows the segments of this trace and
    // nothing older.
    invalidate_marquee(nullptr, mask_outline(doc));
    return trace_marquee(doc->plane(kColourPlane), r, mask_outline(doc));
  }
  std::vector<Seg> Outline() const {
    std::vector<Seg> out;
    // The list is circular and its head is no segment, so the walk ends on coming back to the
    // head.
    for (queue const* q = mask_outline(doc)->next; q != mask_outline(doc); q = q->next) {
      // The cast from a link to its segment requires links to be the first member of edge.
      auto const* e = reinterpret_cast<edge const*>(q);
      // The coordinates are 16.16 values: 3.5 is stored as 229376.
      out.push_back({e->start_x / 65536.0, e->start_y / 65536.0, e->end_x / 65536.0, e->end_y / 65536.0});
    }
    return out;
  }
  // These two save the globals when the fixture is constructed, before SetUp changes them, and put
  // them back after TearDown, even if a test stops early.
  ScopedRestore<canvas*> current{canvas::main_buffer};
  ScopedRestore<SelectionState> state{selection_state};
  canvas* doc = nullptr;
};

TEST_F(Marquee, ASinglePixelIsEightHalfSegments) {
  SetMask(2, 3, 0);
  EXPECT_EQ(Edges(Trace()), (std::array<short, 4>{2, 3, 3, 4}));
  // The trace goes corner by corner along the rows, and each corner of the pixel gives two pieces
  // half a pixel long. The corner at (3, 2) gives the first two, then come (4, 2), (3, 3) and (4,
  // 3).
  EXPECT_EQ(Outline(), (std::vector<Seg>{{3, 2, 3.5, 2},
                                         {3, 2, 3, 2.5},
                                         {3.5, 2, 4, 2},
                                         {4, 2, 4, 2.5},
                                         {3, 2.5, 3, 3},
                                         {3, 3, 3.5, 3},
                                         {4, 2.5, 4, 3},
                                         {3.5, 3, 4, 3}}));
}

TEST_F(Marquee, ARunMergesAlongItsRow) {
  SetMask(2, 3, 0);
  SetMask(2, 4, 0);
  Trace();
  const std::vector<Seg> outline = Outline();
  ASSERT_GE(outline.size(), 4u);
  EXPECT_EQ(outline[0], (Seg{3, 2, 3.5, 2}));
  // The corner between the two pixels gives 3.5 to 4.5 and the next one 4.5 to 5, which become one
  // segment.
  EXPECT_EQ(outline[2], (Seg{3.5, 2, 5, 2})) << "the piece of the corner at x + 2 joins the one before";
}

TEST_F(Marquee, DiagonalPixelsCross) {
  SetMask(2, 3, 0);
  SetMask(3, 4, 0);
  Trace();
  const std::vector<Seg> outline = Outline();
  // Corner (4, 3) has code 9: top to bottom, then left to right across it (which the next corner's
  // piece lengthens).
  bool crossing = false;
  // Both pieces come from the same corner, so they must stand next to each other in the list.
  for (std::size_t i = 0; i + 1 < outline.size(); ++i)
    if (outline[i] == Seg{4, 2.5, 4, 3.5} && outline[i + 1] == Seg{3.5, 3, 5, 3}) crossing = true;
  EXPECT_TRUE(crossing) << ::testing::PrintToString(outline);
}

TEST_F(Marquee, ThresholdsOfTheOutlineAndTheBounds) {
  // The outline surrounds masks below 128, while the bounds take in anything below 255. A faint
  // pixel of 128 to 254 therefore has bounds but no outline.
  struct Case {
    uint8_t mask;
    bool outline;
    bool bounds;
  } const cases[] = {
      {0, true, true}, {127, true, true}, {128, false, true}, {254, false, true}, {255, false, false}};
  for (Case const& c : cases) {
    SetMask(5, 7, c.mask);
    const Rect bounds = Trace();
    EXPECT_EQ(!Outline().empty(), c.outline) << int(c.mask);
    EXPECT_EQ(Edges(bounds),
              c.bounds ? (std::array<short, 4>{5, 7, 6, 8}) : (std::array<short, 4>{0, 0, 0, 0}))
        << int(c.mask);
  }
}

// The bounds' columns, looked for from each end of the row eight pixels at a time: one partly
// selected pixel at each place of an eight-pixel block, and two pixels on one row.
TEST_F(Marquee, TheBoundsFindColumnsAtEveryPlaceOfABlock) {
  struct Case {
    // Columns 51 and 52 matter because the width of 60 is no multiple of 8: counted from the right
    // end, the last block is 52 to 59. From the left, 7 and 8 lie on either side of the first
    // block border.
    short first, last;
  } const cases[] = {{0, 0},   {7, 7},   {8, 8},  {23, 23}, {31, 31}, {51, 51},
                     {52, 52}, {59, 59}, {3, 44}, {16, 23}, {0, 59}};
  for (Case const& c : cases) {
    // Clears the row of the previous case's pixels, which would otherwise widen the bounds.
    for (short h = 0; h < 60; ++h) SetMask(9, h, 255);
    SetMask(9, c.first, 200);
    SetMask(9, c.last, 200);
    EXPECT_EQ(Edges(Trace()), (std::array<short, 4>{9, c.first, 10, short(c.last + 1)}))
        << c.first << " to " << c.last;
  }
}

TEST_F(Marquee, ASelectionAtTheRectangleEdgeIsClosed) {
  SetMask(0, 0, 0);
  SetMask(39, 59, 0);
  const Rect bounds = Trace();
  EXPECT_EQ(Edges(bounds), (std::array<short, 4>{0, 0, 40, 60}));
  // Two separate pixels of eight half segments each. None may be missing, although two sides of
  // each pixel lie on the border of the traced rectangle.
  EXPECT_EQ(Outline().size(), 16u);
  // Traced over a rectangle that cuts the pixel off, the pixel is not seen at all.
  EXPECT_EQ(Edges(Trace({1, 1, 39, 59})), (std::array<short, 4>{0, 0, 0, 0}));
  EXPECT_TRUE(Outline().empty());
}

TEST_F(Marquee, RunningOutOfMemoryLeavesNothing) {
  SetMask(2, 3, 0);
  // Makes each request for segment memory fail. The trace must then report empty bounds as well,
  // not bounds without an outline.
  selection_state.edge_memory = [](std::size_t) -> void* { return nullptr; };
  EXPECT_EQ(Edges(Trace()), (std::array<short, 4>{0, 0, 0, 0}));
  EXPECT_TRUE(Outline().empty());
  EXPECT_EQ(count_edge_chunks(doc), 0) << "no chunk kept";
  selection_state.edge_memory = nullptr;
  EXPECT_EQ(Edges(Trace()), (std::array<short, 4>{2, 3, 3, 4})) << "the next trace works again";
}

TEST_F(Marquee, ChunksComeAndGoWithTheirSegments) {
  std::vector<edge*> taken;
  // One segment more than a chunk holds, so a second chunk is needed.
  for (int i = 0; i < kEdgesPerChunk + 1; ++i) {
    taken.push_back(new_edge());
    insqueue(mask_outline(doc)->prev, &taken.back()->links);
  }
  EXPECT_EQ(count_edge_chunks(doc), 2);
  for (edge* e : taken) {
    // A segment has to leave the outline before it is freed, or the list would still lead to it.
    remqueue(&e->links);
    free_edge(e);
  }
  EXPECT_EQ(count_edge_chunks(doc), 0);
  // edges[1] heads the list of free segments. An entry left there would point into memory already
  // given back.
  EXPECT_TRUE(emptyqueue(&doc->edges[1])) << "no free segment of a released chunk stays listed";
}

TEST_F(Marquee, OffsettingMovesEveryPoint) {
  SetMask(2, 3, 0);
  Trace();
  // The x offset comes first: (3, 2) moves to (13, 1).
  offset_mask_outline(doc, 10, -1);
  EXPECT_EQ(Outline().front(), (Seg{13, 1, 13.5, 1}));
  EXPECT_EQ(Outline().back(), (Seg{13.5, 2, 14, 2}));
}

TEST(MarqueePatterns, TablesAndPhases) {
  // Each row is the one before rotated left by one bit, four bits on and four off, which makes
  // diagonal stripes. The animation rows are the bits that differ between neighbours: 0xF0 ^ 0xE1
  // is 0x11 and 0xE1 ^ 0xC3 is 0x22. The last row leads back to the first, 0x78 ^ 0xF0 being 0x88.
  const uint32_t initial[8] = {0xF0F0F0F0, 0xE1E1E1E1, 0xC3C3C3C3, 0x87878787,
                               0x0F0F0F0F, 0x1E1E1E1E, 0x3C3C3C3C, 0x78787878};
  const uint32_t animation[8] = {0x11111111, 0x22222222, 0x44444444, 0x88888888,
                                 0x11111111, 0x22222222, 0x44444444, 0x88888888};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(initial_patterns[k], initial[k]) << k;
    EXPECT_EQ(animation_patterns[k], animation[k]) << k;
  }
}

// ---- drawing on a surface ----

struct Screen {
  platform::Surface surface{80, 60};
  std::vector<Rect> flushed;
};

// The returned view points into screen, so screen must outlive it.
MarqueeView ViewOn(Screen& screen, Rect view) {
  MarqueeView v;
  v.view = view;
  // The callbacks capture nothing; flush gets the screen back through this pointer.
  v.area = &screen;
  // Picture and window coincide.
  v.picture_fixed_to_window_point = [](const void*, int32_t* in, Point* out) {
    *out = Point{short(in[1] >> 16), short(in[0] >> 16)};
  };
  // The conversion above drops the fraction, so an end at 3.5 falls on window pixel 3. It takes x
  // first and hands back a Point with v first.
  v.surface = &screen.surface;
  v.flush = [](const void* a, Rect const& rows) {
    static_cast<Screen*>(const_cast<void*>(a))->flushed.push_back(rows);
  };
  return v;
}

std::vector<uint32_t> Pixels(const platform::Surface& s) {
  std::vector<uint32_t> out;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) out.push_back(s.pixel(x, y));
  return out;
}

class MarqueeDrawing : public Marquee {
 protected:
  void SetUp() override {
    Marquee::SetUp();
    // Grey, so that the black and white of the ants can be told from pixels never touched.
    screen.surface.fill(0xFF808080u);
    // Rows 10 to 19 and columns 10 to 29 are selected.
    for (short v = 10; v < 20; ++v)
      for (short h = 10; h < 30; ++h) SetMask(v, h, 0);
    Trace();
    // Both flags are needed before anything is drawn; the last test of this fixture clears them
    // one at a time.
    doc->selection_active = 1;
    doc->selection_marquee_flag = 1;
  }
  // The next frame is due.
  bool Frame(bool animate) {
    // Long enough to pass the frame limit, so a false result has another cause.
    clock.advance(100);
    return put_marquee(doc, ViewOn(screen, Rect{0, 0, 60, 80}), animate);
  }
  platform::FakeClock clock;
  // Declared after the clock it uses, and so destroyed before it.
  platform::ClockOverride use{clock};
  Screen screen;
};

TEST_F(MarqueeDrawing, TheOutlineIsDrawnBlackAndWhite) {
  ASSERT_TRUE(Frame(false));
  int black = 0, white = 0, other = 0;
  for (uint32_t p : Pixels(screen.surface)) {
    if (p == 0xFF000000u) ++black;
    else if (p == 0xFFFFFFFFu) ++white;
    else if (p != 0xFF808080u) ++other;
  }
  EXPECT_GT(black, 20);
  EXPECT_GT(white, 20);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(screen.surface.pixel(15, 15), 0xFF808080u) << "inside the outline nothing changes";
  EXPECT_EQ(screen.surface.pixel(9, 9), 0xFF808080u);
  ASSERT_FALSE(screen.flushed.empty());
  EXPECT_EQ(screen.flushed.front().top, 10) << "only the rows touched are shown";
}

TEST_F(MarqueeDrawing, EightStepsReturnToTheStart) {
  ASSERT_TRUE(Frame(false));
  const std::vector<uint32_t> start = Pixels(screen.surface);
  const int phase = marquee_draw_state().tick_org;
  ASSERT_TRUE(Frame(true));
  EXPECT_NE(Pixels(screen.surface), start) << "the ants moved";
  // With the frame above this makes eight animated steps, the length of the pattern.
  for (int i = 1; i < 8; ++i) ASSERT_TRUE(Frame(true));
  EXPECT_EQ(Pixels(screen.surface), start);
  EXPECT_EQ(marquee_draw_state().tick_org, phase);
}

TEST_F(MarqueeDrawing, AtMostOneFrameEveryFourTicks) {
  ASSERT_TRUE(Frame(false));
  // The clock is advanced by hand here instead of through Frame. After 40 two ticks have gone by,
  // still too few; after 70 in all the four ticks are reached.
  EXPECT_FALSE(put_marquee(doc, ViewOn(screen, Rect{0, 0, 60, 80}), true)) << "no time has passed";
  clock.advance(40);  // two ticks
  EXPECT_FALSE(put_marquee(doc, ViewOn(screen, Rect{0, 0, 60, 80}), true));
  clock.advance(30);
  EXPECT_TRUE(put_marquee(doc, ViewOn(screen, Rect{0, 0, 60, 80}), true));
}

TEST_F(MarqueeDrawing, NothingInTheRulersBands) {
  ruler_record rulers;
  rulers.shown = 1;
  doc->rulers = &rulers;
  // This column's outline would run inside the left band, so the test would fail if the bands were
  // not left out. The rectangle from SetUp supplies the part that must still be drawn.
  for (short v = 0; v < 40; ++v) SetMask(v, 0, 0);  // a column along the left edge
  Trace();
  ASSERT_TRUE(Frame(false));
  // The rulers are a local object, so the canvas must let go of them before it is deleted.
  doc->rulers = nullptr;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 15; ++x) ASSERT_EQ(screen.surface.pixel(x, y), 0xFF808080u) << x << "," << y;
  for (int x = 0; x < 80; ++x)
    for (int y = 0; y < 15; ++y) ASSERT_EQ(screen.surface.pixel(x, y), 0xFF808080u) << x << "," << y;
  EXPECT_NE(screen.surface.pixel(20, 20), 0xFF808080u) << "the rest is drawn";
}

TEST_F(MarqueeDrawing, NothingWithoutAShownActiveSelection) {
  doc->selection_marquee_flag = 0;
  EXPECT_FALSE(Frame(false));
  doc->selection_marquee_flag = 1;
  doc->selection_active = 0;
  EXPECT_FALSE(Frame(false));
  // Neither refused frame may have left a mark on the surface.
  for (uint32_t p : Pixels(screen.surface)) ASSERT_EQ(p, 0xFF808080u);
}

}  // namespace

namespace {

// A retrace that reuses the old outline's chunks: the outline and the chunks kept are those of a
// trace into an empty pool, whether the new outline is smaller or larger than the old one.
class MarqueeRetrace : public Marquee {
 protected:
  // Large enough that the checkerboard's outline needs more than one chunk.
  MarqueeRetrace() { rows = cols = 300; }
  // Either every second pixel, where hardly any pieces can merge, or a single pixel. The two
  // differ greatly in the number of segments. All mask bytes are rewritten, so nothing of the
  // earlier picture remains.
  void Paint(bool checkerboard) {
    for (short v = 0; v < rows; ++v)
      for (short h = 0; h < cols; ++h) SetMask(v, h, checkerboard && (v + h) % 2 == 0 ? 0 : 255);
    if (!checkerboard) SetMask(5, 7, 0);
  }
  // Does what Trace does, but hands the old segments back for reuse instead of dropping them
  // first. Idle chunks can be released only after the trace, when it is known which ones the new
  // outline uses.
  Rect Retrace() {
    recycle_outline(doc);
    Rect const r = trace_marquee(doc->plane(kColourPlane), {0, 0, rows, cols}, mask_outline(doc));
    release_idle_edge_chunks(doc);
    return r;
  }
};

TEST_F(MarqueeRetrace, KeepsTheOutlineAndOnlyTheChunksItNeeds) {
  struct Case {
    bool from_checkerboard, to_checkerboard;
  };
  for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << c.from_checkerboard << " to " << c.to_checkerboard);
    // Empties the pool, so the reference below is a trace that starts without chunks. It is
    // emptied again after the reference is taken, so the first outline of the real run starts the
    // same way.
    cleanup_edges(doc);
    Paint(c.to_checkerboard);
    Rect const fresh = Trace();
    std::vector<Seg> const want = Outline();
    int const chunks = count_edge_chunks(doc);
    cleanup_edges(doc);
    Paint(c.from_checkerboard);
    Trace();
    // Repainting leaves the old outline in place, so Retrace finds segments that belong to a
    // different picture.
    Paint(c.to_checkerboard);
    EXPECT_EQ(Edges(Retrace()), Edges(fresh));
    EXPECT_EQ(Outline(), want);
    EXPECT_EQ(count_edge_chunks(doc), chunks);
  }
  // Relies on the last case ending with the checkerboard. With one chunk the comparisons above
  // would say little about releasing the others.
  EXPECT_GT(count_edge_chunks(doc), 1) << "the checkerboard needs several chunks";
}

}  // namespace
