// The dab span walker and the engine's queries: which rows and columns of a dab a clip lets
// through, in what order, with which coverage bytes.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "TestHost.h"
#include "brushengine/core/BrushBuffers.h"
#include "brushengine/core/EngineQueries.h"
#include "brushengine/core/PenSpans.h"

namespace {

// A dab of 5 rows and 7 columns, hot spot at row 2, column 3; byte = row * 16 + column.
struct TestDab {
  // The header comes first and the 35 coverage bytes follow it row by row with no gap, so row 3,
  // column 4 is byte 3 * 7 + 4 = 25 after the header and holds 0x34. Columns stay below 16, so no
  // two pixels share a value and one byte tells exactly where a span began.
  TestDab() : storage(sizeof(pen_header) + 5 * 7) {
    pen_header h{5, 7, 2, 3};
    std::memcpy(storage.data(), &h, sizeof h);
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 7; ++c) storage[sizeof h + r * 7 + c] = uint8_t(r * 16 + c);
  }
  // The pointer looks into storage, so it is good only while this TestDab lives.
  pen_header* get() { return reinterpret_cast<pen_header*>(storage.data()); }
  alignas(pen_header) std::vector<uint8_t> storage;
};

// Passed as the context pointer of the walk; the three Record procedures below fill it, and a test
// reads it once the walk has returned.
struct Walk {
  int setups = 0;
  Rect picture_rect{}, dab_rect{};
  Point corner{};
  short hot_column = 0, hot_row = 0;
  std::vector<short> rows;
  struct Span {
    short first, count, row;
    uint8_t first_byte;
  };
  std::vector<Span> spans;
};

// Both rectangles arrive by pointer and are copied here, so the checks after the walk do not
// depend on what they pointed at.
void RecordSetup(Rect* p, Rect* d, Point corner, short hot_column, short hot_row, void* context) {
  Walk& w = *static_cast<Walk*>(context);
  ++w.setups;
  w.picture_rect = *p;
  w.dab_rect = *d;
  w.corner = corner;
  w.hot_column = hot_column;
  w.hot_row = hot_row;
}
void RecordRow(short row, void* context) { static_cast<Walk*>(context)->rows.push_back(row); }
// Reads the first coverage byte, so a span must hold at least one pixel. That byte shows that the
// pointer was moved on to the first column let through, not left at the start of the row.
void RecordSpan(uint8_t* coverage, short count, short first, short row, void* context) {
  static_cast<Walk*>(context)->spans.push_back({first, count, row, *coverage});
}

bool operator==(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST(PenSpans, RectIsCentredOnTheHotSpot) {
  TestDab dab;
  Rect r;
  get_pen_rect(dab.get(), Point{50, 100}, &r);
  // The hot spot lands on the point: 50 - 2 = 48 and 100 - 3 = 97, then 5 rows and 7 columns on,
  // to 53 and 104, each one past the last. The inner parentheses keep the commas in the braces
  // from splitting the macro's argument.
  EXPECT_TRUE((r == Rect{48, 97, 53, 104}));
  EXPECT_EQ(r.bottom - r.top, 5);
  EXPECT_EQ(r.right - r.left, 7);
  // Far out the rectangle stops at the 16-bit edge instead of wrapping round.
  get_pen_rect(dab.get(), Point{32766, 32766}, &r);
  // The top is 32766 - 2 = 32764, and 5 rows more would make 32769, past what a short holds.
  EXPECT_EQ(r.bottom, 32767);
  EXPECT_GT(r.bottom, r.top);
}

// The dab rectangle is the clipped picture rectangle less the unclipped corner (48, 97). With "top
// left cut", 49 - 48 = 1 and 99 - 97 = 2, so rows 1 to 4 come with 5 columns from column 2, and
// the first byte seen is 1 * 16 + 2 = 18.
TEST(PenSpans, ClipChoosesRowsAndColumns) {
  struct Case {
    const char* name;
    Rect clip;
    Rect picture_rect, dab_rect;
    short first_row, rows, first_column, count;
  } cases[] = {
      {"inside", {0, 0, 200, 200}, {48, 97, 53, 104}, {0, 0, 5, 7}, 0, 5, 0, 7},
      {"top left cut", {49, 99, 200, 200}, {49, 99, 53, 104}, {1, 2, 5, 7}, 1, 4, 2, 5},
      {"bottom right cut", {0, 0, 50, 101}, {48, 97, 50, 101}, {0, 0, 2, 4}, 0, 2, 0, 4},
      {"one pixel", {50, 100, 51, 101}, {50, 100, 51, 101}, {2, 3, 3, 4}, 2, 1, 3, 1},
  };
  for (const Case& c : cases) {
    TestDab dab;
    Walk w;
    Rect clip = c.clip;
    for_all_pen_spans(dab.get(), Point{50, 100}, &clip, &w, RecordSetup, RecordRow, RecordSpan);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(w.setups, 1);
    EXPECT_TRUE(w.picture_rect == c.picture_rect);
    EXPECT_TRUE(w.dab_rect == c.dab_rect);
    // The corner is that of the whole dab and stays the same however much the clip cuts away.
    EXPECT_EQ(w.corner.v, 48);
    EXPECT_EQ(w.corner.h, 97);
    EXPECT_EQ(w.hot_column, 3);
    EXPECT_EQ(w.hot_row, 2);
    // These two stop the test on a wrong count, since the loop below indexes both vectors by
    // c.rows.
    ASSERT_EQ(w.rows.size(), size_t(c.rows));
    ASSERT_EQ(w.spans.size(), size_t(c.rows));
    for (int i = 0; i < c.rows; ++i) {
      const short row = short(c.first_row + i);
      EXPECT_EQ(w.rows[i], row);
      EXPECT_EQ(w.spans[i].row, row);
      EXPECT_EQ(w.spans[i].first, c.first_column);
      EXPECT_EQ(w.spans[i].count, c.count);
      EXPECT_EQ(w.spans[i].first_byte, row * 16 + c.first_column);
    }
  }
}

TEST(PenSpans, ClipThatMissesCallsOnlySetup) {
  // The last two clips only touch the dab: one starts at column 104 and the other ends at row 48.
  // Right and bottom edges are exclusive, so touching lets nothing through.
  for (Rect clip : {Rect{0, 0, 40, 40}, Rect{60, 0, 90, 200}, Rect{0, 104, 200, 300}, Rect{0, 0, 48, 200}}) {
    TestDab dab;
    Walk w;
    for_all_pen_spans(dab.get(), Point{50, 100}, &clip, &w, RecordSetup, RecordRow, RecordSpan);
    EXPECT_EQ(w.setups, 1);
    EXPECT_TRUE(w.rows.empty());
    EXPECT_TRUE(w.spans.empty());
    EXPECT_TRUE(w.picture_rect.bottom == w.picture_rect.top || w.picture_rect.right == w.picture_rect.left);
  }
}

TEST(PenSpans, AnyProcedureMayBeMissing) {
  TestDab dab;
  Walk w;
  Rect clip{0, 0, 200, 200};
  // The same Walk serves both calls: the five spans come from this one, the five rows from the
  // next.
  for_all_pen_spans(dab.get(), Point{50, 100}, &clip, &w, nullptr, nullptr, RecordSpan);
  EXPECT_EQ(w.spans.size(), 5u);
  for_all_pen_spans(dab.get(), Point{50, 100}, &clip, &w, nullptr, RecordRow, nullptr);
  EXPECT_EQ(w.rows.size(), 5u);
  EXPECT_EQ(w.setups, 0);
}

TEST(EngineQueries, ReadTheHostAndTheBuffers) {
  TestHost host;
  layer source;
  source.wrap_enabled = 1;
  host.clone_source = &source;
  host.clone_delta_h = -12;
  host.clone_delta_v = 34;
  host.cur_radius = 5 << 16;
  host.stroke_direc = 0x640000;
  host.clone_buf_height = 9;
  host.clone_buf_width = 11;
  // The layer's wrap_enabled is what comes back as the pattern flag, so it is tried both set and
  // cleared.
  picture* p = nullptr;
  short dh = 0, dv = 0;
  bool pattern = false;
  get_clone_info(&p, &dh, &dv, &pattern);
  EXPECT_EQ(p, &source);
  EXPECT_EQ(dh, -12);
  EXPECT_EQ(dv, 34);
  EXPECT_TRUE(pattern);
  source.wrap_enabled = 0;
  get_clone_info(&p, &dh, &dv, &pattern);
  EXPECT_FALSE(pattern);
  EXPECT_EQ(get_brush_radius(), 5 << 16);
  EXPECT_EQ(get_stroke_direction(), 0x640000);

  uint32_t *buffer = nullptr, *composite = nullptr;
  short rows = 0, columns = 0, composite_width = 0;
  get_brush_buffers(&buffer, &rows, &columns, &composite, &composite_width);
  EXPECT_EQ(buffer, clone_buf);
  EXPECT_EQ(composite, clone_composite_buf);
  EXPECT_EQ(rows, 9);
  EXPECT_EQ(columns, 11);
  EXPECT_EQ(composite_width, 11);
}

TEST(EngineQueries, NoSourceAndNoHostVariables) {
  TestHost host;
  host.context = TessaryGlobalContext{};
  host.Install();
  // The outputs start with values other than the expected ones, so the query has to write the
  // null, the zeros and the false itself. The pointer made from 1 is only compared.
  picture* p = reinterpret_cast<picture*>(1);
  short dh = 1, dv = 1;
  bool pattern = true;
  get_clone_info(&p, &dh, &dv, &pattern);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(dh, 0);
  EXPECT_EQ(dv, 0);
  EXPECT_FALSE(pattern);
  EXPECT_EQ(get_brush_radius(), 0);
  EXPECT_EQ(get_stroke_direction(), 0);
}

}  // namespace
