// Auto Tarsinel: the disk average of the mask bytes, the gradient's distance search (a narrow
// rectangle gives direction 0), the grid (s under 1 puts every point in one cell), a run over a
// clone source laying dabs with its mask bytes put back, the refusals, and the token.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "effects/core/EffectsHooks.h"
#include "effects/effect_document.h"
#include "effects/paint/AutoTarsinel.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

// Auto Tarsinel runs here with its services and the clone source replaced by hooks: dabs are
// written to a list instead of being painted, and the points, brush area and luminance are fixed,
// so the results can be counted. The smoothing, the direction search and the grid are first called
// on their own, then a whole run puts them together. Pixels hold the mask byte in the top 8 bits
// and the colour in the lower 24, hence the shifts by 24 throughout.
struct Dab {
  int32_t x, y;
  long angle;
};
// Set to the running fixture's list in SetUp and null again after TearDown; lay_dab captures
// nothing and reaches the list through it.
std::vector<Dab>* laid = nullptr;

// A clone source whose luminance steps from black to white at column 30.
void CloneLum(short, short column, short count, uint32_t* out) {
  // Here column is the first column of the run: four pixels from column 28 come out black, black,
  // white, white.
  for (short i = 0; i < count; ++i) out[i] = column + i < 30 ? 0u : 0x00FFFFFFu;
}

class AutoTarsinelTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    laid = &dabs;
    TarsinelServices s;
    s.lay_dab = [](int32_t x, int32_t y, long angle) {
      laid->push_back(Dab{x, y, angle});
      // Positions are 16.16 fixed point with the pixel in the upper half. The returned rectangle
      // is the 3 x 3 block around it: column 10, row 20 gives top 19, left 9, bottom 22, right 12.
      const short h = short(x >> 16), v = short(y >> 16);
      return Rect{short(v - 1), short(h - 1), short(v + 2), short(h + 2)};
    };
    // Read through the fixture at the time of the call, so a test can change wet between two runs.
    s.wet_brush = [this] { return wet; };
    s.drawing_buffer = [] { return true; };
    s.brush_area = [this] { return area; };
    // Four numbers make two points, which is where the two dabs per cell come from.
    s.point_set = [](std::vector<double>& p) {
      p = {0.25, 0.25, 0.75, 0.75};
      return true;
    };
    services.emplace(tarsinel_services(), s);
    EffectsHooks h;
    h.has_clone_source = [] { return true; };
    h.clone_get_lum = CloneLum;
    host.emplace(effects_hooks(), h);
  }
  void TearDown() override {
    // The hooks go in the reverse order of their making, and before laid is cleared, because
    // lay_dab writes through that pointer.
    host.reset();
    services.reset();
    laid = nullptr;
    EffectDocument::TearDown();
  }

  std::vector<Dab> dabs;
  bool wet = false;
  float area = 100.0f;
  std::optional<ScopedHook<TarsinelServices>> services;
  std::optional<ScopedHook<EffectsHooks>> host;
};

TEST_F(AutoTarsinelTest, TheDiskAverageSmoothsTheMaskBytesAndKeepsTheColours) {
  // The colour bits hold the column number, so a filter that touched them as well as the mask byte
  // would show.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, (x < 30 ? 0u : 0xFFu) << 24 | uint32_t(x));
  const Rect all{0, 0, kHeight, kWidth};
  ASSERT_TRUE(lowpass(doc, all, 2.0f));
  EXPECT_EQ(At(5, 20), 5u) << "far from the step: black, its colour kept";
  EXPECT_EQ(At(50, 20) >> 24, 255u);
  // The disk at column 29 takes in some white and the one at column 30 as much black, so the two
  // shares add up to 255, with 2 left for rounding.
  const uint32_t left = At(29, 20) >> 24, right = At(30, 20) >> 24;
  EXPECT_GT(left, 0u);
  EXPECT_LT(right, 255u);
  EXPECT_NEAR(double(left + right), 255.0, 2.0) << "symmetric about the step";
  EXPECT_EQ(At(30, 20) & 0x00FFFFFFu, 30u);
}

TEST_F(AutoTarsinelTest, TheDirectionComesFromTheFirstStrongDifference) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, (x < 30 ? 0u : 200u) << 24);
  // The position is a share of the rectangle: 27 / 60 of 60 columns is column 27, three left of
  // the step. The expected angle is half a turn of 65536 units: -32768 + 0.5 truncates to -32767,
  // which as an unsigned 16-bit number is 32769.
  struct Case {
    const char* what;
    Rect rect;
    double u;
    long angle;
  } const cases[] = {
      // Right of the point the mask rises: gx = -200, gy = 0, t = pi, a = (-1 + 0.5) turns.
      {"a step to the right", Rect{0, 0, 40, 60}, 27.0 / 60,
       long(uint16_t(int(std::trunc(-0.5 * 65536 + 0.5))))},
      {"flat within reach: no distance finds one", Rect{0, 0, 40, 60}, 40.0 / 60, 0},
      {"the step in reach of a far distance", Rect{0, 0, 40, 60}, 5.0 / 60,
       long(uint16_t(int(std::trunc(-0.5 * 65536 + 0.5))))},
      {"a rectangle under 6 wide tries no distance", Rect{0, 27, 40, 32}, 0.2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(tarsinel_direction(doc, c.rect, c.u, 0.5), c.angle) << c.what;
}

// Here s is the root of w x h x 2 / area / points, cells is s rounded up and d is 1 / s. For 25 x
// 25 that is 1250 / 100 / 2 = 6.25, so s = 2.5, three cells, d = 0.4; for 10 x 10 with area 400 it
// is 0.25, so s = 0.5, one cell, d = 2.
TEST_F(AutoTarsinelTest, TheGrid) {
  struct Case {
    const char* what;
    int w, h;
    float area;
    int points, cells;
    double d;
  } const cases[] = {
      {"s = 4", 40, 40, 100.0f, 2, 4, 0.25},
      {"s = 2.5: three cells of 0.4", 25, 25, 100.0f, 2, 3, 0.4},
      {"s under 1: one cell larger than the rectangle", 10, 10, 400.0f, 2, 1, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int cells = 0;
    double d = 0;
    tarsinel_grid(c.w, c.h, 2.0f, c.area, c.points, cells, d);
    EXPECT_EQ(cells, c.cells);
    EXPECT_NEAR(d, c.d, 1e-9);
  }
}

TEST_F(AutoTarsinelTest, ARunLaysDabsAndPutsTheMaskBytesBack) {
  Paint(0x30);
  // Four pixels differ from the painted mask byte 0x30, so filling in one value everywhere would
  // not pass for putting the bytes back.
  for (int x = 0; x < 4; ++x) Put(x, 0, 0x90000000u | uint32_t(x));
  const std::vector<uint32_t> before = All();
  do_auto_tarsinel();
  // 60 x 40 x 2 / 100 / 2 = 24: s = 4.9, five cells across and down of 1 / s, two points each,
  // all inside the rectangle.
  EXPECT_EQ(dabs.size(), 50u);
  const std::vector<uint32_t> after = All();
  for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i] >> 24, before[i] >> 24) << i;
  EXPECT_EQ(Frames(), 1);
  EXPECT_FALSE(bytes_of(*recording).empty());
  // Dabs at the luminance step turn along it; those far from it keep direction 0.
  bool turned = false;
  for (const Dab& d : dabs) turned = turned || d.angle != 0;
  EXPECT_TRUE(turned);
}

// Three refusals in turn: a wet brush, a current layer, no clone source. Each cause is cleared
// before the next is set, so one cannot hide behind another.
TEST_F(AutoTarsinelTest, RefusalsChangeNothingAndRecordNothing) {
  Paint(0);
  const std::vector<uint32_t> before = All();
  wet = true;
  do_auto_tarsinel();
  EXPECT_EQ(log.alerts, std::vector<short>{kAlertTarsinelWet});
  wet = false;
  layer* l = AddLayer(Rect{0, 0, 10, 10});
  doc->current_layer = l;
  do_auto_tarsinel();
  doc->current_layer = nullptr;
  effects_hooks().has_clone_source = [] { return false; };
  do_auto_tarsinel();
  EXPECT_TRUE(dabs.empty());
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(AutoTarsinelTest, TheTokenHasNoValues) {
  script_handler const handlers[] = {proc_auto_tarsinel};
  ASSERT_TRUE(initialize_scripts(handlers));
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("auto_tarsinel"))];
  std::string line = "\r";
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  // The header is the whole token, and its last byte gives that length, 8.
  const Bytes token{0, 106, 0, 0, 0, 0, 0, 8};
  EXPECT_EQ(bytes_of(*writer), token);
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_auto_tarsinel(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  // open_memstream makes text and size valid on flush or close, so the stream is closed before
  // they are read; the buffer is then the caller's to free.
  std::fclose(out);
  EXPECT_EQ(std::string(text, size), "auto_tarsinel\n");
  std::free(text);
  Paint(0);
  recording = open_memory_writer(true);
  // The reader and header are the ones the printing used; that works because the token has no
  // values to read again.
  EXPECT_TRUE(proc_auto_tarsinel(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_FALSE(dabs.empty());
  EXPECT_EQ(bytes_of(*recording), token);
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
