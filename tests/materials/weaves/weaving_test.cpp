// The weaving record: the default twill, its stored form and the flipper's file order, damaged
// forms and bad texts taking defaults or refused, the drawdown, both looks, and the paint source.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "documents/byteorder/ResourceByteOrder.h"
#include "materials/weaves/WeaveDraft.h"
#include "materials/weaves/WeaveRender.h"
#include "materials/weaves/Weaving.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

namespace {

// No message boxes in these cases.
struct QuietDrafts {
  // The initialiser stores the present sink before the body replaces it, so the destructor hands
  // back the sink that stood before the case.
  QuietDrafts() : kept(draft_alert_sink()) {
    draft_alert_sink() = [](short, short, char) {};
  }
  ~QuietDrafts() { draft_alert_sink() = kept; }
  DraftAlertSink kept;
};

// The current weave put back as it was.
struct CurrentWeave {
  // Takes over the weave and makes it the current one. The destructor leaves no current weave at
  // all, whatever was current before, so a case that needs one afterwards must set its own.
  explicit CurrentWeave(WeavingPtr w) { set_global_weaving(std::move(w), "case"); }
  ~CurrentWeave() { set_global_weaving(nullptr, ""); }
};

// Rect runs top, left, bottom, right, and the buffer holds just the area, with rows as long as the
// area is wide. Filling it with 0xDEADBEEF first makes a pixel that the renderer skipped show up
// as a wrong colour. A failed render is reported, yet the pixels are still returned for
// comparison.
std::vector<uint32_t> Render(weaving& w, Rect area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  std::vector<uint32_t> pixels(size_t(width * height), 0xDEADBEEF);
  EXPECT_TRUE(renderweaving(w, area, pixels.data(), height, width, Rect{0, 0, short(height), short(width)}));
  return pixels;
}

// The default cells are 3 x 3 pixels, so 48 pixels cover 16 threads and 16 picks, two repeats of
// the eight-thread twill in each direction.
TEST(Weaving, DefaultTwillRendersFlatCellsOfWarpAndWeft) {
  WeavingPtr w = new_weaving();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->fiber_type, kFibreFlat);
  EXPECT_EQ(w->reserved, 3);
  EXPECT_EQ(w->threading.size(), 400u);
  EXPECT_EQ(w->warp_colors.size(), 400u);
  EXPECT_EQ(w->background, 0x80808080u);
  const std::vector<uint32_t> px = Render(*w, Rect{0, 0, 48, 48});
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      // Adding 8 before the second remainder keeps d in 0..7, since C++ gives a negative remainder
      // when i is less than j. At x 0, y 3 the thread is 0 and the pick 1: -1 becomes 7, a white
      // weft cell. At x 10, y 4 they are 3 and 1, so d is 2, white as well.
      const int i = x / 3, j = y / 3, d = ((i - j) % 8 + 8) % 8;
      const uint32_t want = (d == 0 || d == 1 || d == 3) ? 0x000000u : 0xFFFFFFu;
      ASSERT_EQ(px[size_t(y * 48 + x)], want) << "x " << x << " y " << y;
    }
}

TEST(Weaving, ShadedWithoutGapsLooksFlat) {
  WeavingPtr flat = new_weaving();
  // Without gaps there is no background to show between the threads and no room for a shadow,
  // which is why both looks must agree pixel for pixel. The differing cell sides, 3 and 2, would
  // reveal swapped axes.
  flat->warp_gap = flat->weft_gap = 0;
  flat->warp_width = 3;
  flat->weft_height = 2;
  WeavingPtr shaded = new_weaving();
  *shaded = *flat;
  shaded->fiber_type = kFibreShaded;
  // The width of 50 is no multiple of 3, so the comparison also takes in a cell cut off at the
  // right edge.
  EXPECT_EQ(Render(*flat, Rect{0, 0, 40, 50}), Render(*shaded, Rect{0, 0, 40, 50}));
}

// Thread and gap together make a step of 9 pixels, so the area of 9 rows by 27 columns holds one
// pick crossing threads 0, 1 and 2. Thread 0 starts at x 0 and thread 2 at x 18.
TEST(Weaving, ShadedCellsFollowTheBands) {
  // A warp 6 wide with a gap of 3, a weft 6 high with a gap of 3: S1 7, S2 8, T1 7, T2 8.
  WeavingPtr w = new_weaving();
  w->fiber_type = kFibreShaded;
  w->warp_width = w->weft_height = 6;
  w->warp_gap = w->weft_gap = 3;
  // A list of one colour serves every thread: thread 2 is expected to be the same red as thread 0.
  // Each pixel's colour then tells only which layer is visible there: warp, weft or background.
  w->warp_colors.assign(1, 0x00FF0000);
  w->weft_colors.assign(1, 0x000000FF);
  w->background = 0x00FFFFFF;
  const std::vector<uint32_t> px = Render(*w, Rect{0, 0, 9, 27});
  auto at = [&](int y, int x) { return px[size_t(y * 27 + x)]; };
  const uint32_t red = 0x00FF0000, blue = 0x000000FF, white = 0x00FFFFFF;
  // Thread 0 of pick 0: the twill lifts the warp.
  const struct {
    int y, x;
    uint32_t want;
  } cells[] = {
      {0, 0, red},
      {0, 6, shadowpix(blue)},
      {0, 7, blue},
      {0, 8, blue},
      {5, 7, blue},
      {6, 0, red},
      {6, 6, shadowpix(white)},
      {7, 8, shadowpix(white)},
      {8, 8, white},
      // Thread 2 of pick 0: the weft lies on top.
      {0, 18, blue},
      {5, 26, blue},
      {6, 18, shadowpix(red)},
      {6, 24, shadowpix(white)},
      {7, 18, red},
      {8, 18, red},
      {8, 25, shadowpix(white)},
      {8, 26, white},
  };
  for (const auto& c : cells) EXPECT_EQ(at(c.y, c.x), c.want) << c.y << "," << c.x;
  // Shadowing takes two thirds of each channel, rounded down: 255 gives 170 (AA), 127 gives 84
  // (54) and 3 gives 2.
  EXPECT_EQ(shadowpix(0xFF7F03), 0xAA5402u);
}

// The fields are set to values unlike the defaults, so one that was dropped on the way through the
// stored form cannot pass by falling back to its default.
TEST(Weaving, StoredFormKeepsEveryFieldAndFlipsToFileOrder) {
  WeavingPtr w = new_weaving();
  w->fiber_type = kFibreShaded;
  w->reserved = 7;
  w->warp_width = 4;
  w->weft_gap = 2;
  w->warp_text = "1-4";
  w->weft_color_text = "RG";
  w->tieup[20][31] = 1;
  w->shafts = 4;
  w->background = 0x00123456;
  w->color_table[200] = 0x00ABCDEF;
  // Brings the lists in line with the new texts before packing: "1-4" stands for the threading 0,
  // 1, 2, 3 and "RG" for red and green, as checked on the unpacked weave below.
  evaluate_weaving(*w);
  const std::vector<uint8_t> packed = pack_weaving(*w);
  ASSERT_EQ(long(packed.size()), kPackedWeavingSize);
  // The flip works in place, so it gets a copy; the unpacking below needs the bytes in the order
  // in which pack_weaving left them.
  std::vector<uint8_t> file = packed;
  ByteSwapper(0, 0x57454156ul, long(file.size()), reinterpret_cast<char*>(file.data()));
  EXPECT_EQ(file[0], 0);
  EXPECT_EQ(file[1], 2);  // fibre type, big-endian
  // Four bytes are compared, so the zero that ends the text is checked along with its three
  // characters.
  EXPECT_EQ(std::memcmp(file.data() + 12, "1-4", 4), 0);
  // 5136 is 4112 plus 1024, just past a tie-up of 32 rows of 32 bytes. The background 0x00123456
  // begins there with its high bytes, 00 and 12.
  EXPECT_EQ(file[5136], 0x00);
  EXPECT_EQ(file[5137], 0x12);
  EXPECT_EQ(file[4112 + 20 * 32 + 31], 1);

  weaving back;
  ASSERT_TRUE(unpack_weaving(packed.data(), long(packed.size()), back));
  EXPECT_EQ(back.fiber_type, kFibreShaded);
  EXPECT_EQ(back.reserved, 7);
  EXPECT_EQ(back.warp_width, 4);
  EXPECT_EQ(back.weft_gap, 2);
  EXPECT_EQ(back.warp_text, "1-4");
  EXPECT_EQ(back.threading, (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(back.weft_colors, (std::vector<uint32_t>{0xFF0000, 0x00FF00}));
  EXPECT_EQ(back.tieup[20][31], 1);
  EXPECT_EQ(back.shafts, 4);
  EXPECT_EQ(back.color_table[200], 0x00ABCDEFu);
  // Packing the result again compares the whole form at once, including the fields not looked at
  // one by one above.
  EXPECT_EQ(pack_weaving(back), packed);
}

TEST(Weaving, DamagedStoredFormsChangeNothing) {
  WeavingPtr w = new_weaving();
  const std::vector<uint8_t> packed = pack_weaving(*w);
  weaving kept = *w;
  // Only the exact size is accepted: one byte short is refused and so is a form two bytes too
  // long. The target is the live weave itself, so a refusal that came after some fields were
  // written would show in the comparison below.
  for (long size : {0L, 100L, kPackedWeavingSize - 1, kPackedWeavingSize + 2})
    EXPECT_FALSE(unpack_weaving(packed.data(), size, *w)) << size;
  EXPECT_EQ(pack_weaving(*w), pack_weaving(kept));
}

TEST(Weaving, OddFibreSizesNeverPaintOutsideTheBuffer) {
  const struct {
    int16_t width, gap, height, weftGap;
    // What counts is the sum of thread and gap, not the sign of either. 0 + 0 and -3 + 1 give no
    // positive step and are refused, while -2 + 5 and -1 + 4 both give 3 and paint.
    bool paints;
  } cases[] = {{0, 0, 2, 1, false}, {-3, 1, 2, 1, false}, {-2, 5, -1, 4, true}, {0, 1, 0, 1, true}};
  for (const auto& c : cases) {
    WeavingPtr w = new_weaving();
    w->fiber_type = kFibreShaded;
    w->warp_width = c.width;
    w->warp_gap = c.gap;
    w->weft_height = c.height;
    w->weft_gap = c.weftGap;
    // The image needs 400 pixels; the one extra at index 400 is a marker that must keep its value
    // even when the render is refused.
    std::vector<uint32_t> px(size_t(20 * 20 + 1), 0xDEADBEEF);
    EXPECT_EQ(renderweaving(*w, Rect{0, 0, 20, 20}, px.data(), 20, 20, Rect{0, 0, 20, 20}), c.paints)
        << c.width;
    EXPECT_EQ(px[400], 0xDEADBEEFu) << "nothing past the buffer";
  }
}

TEST(Weaving, StoredTextsThatCannotServeTakeTheDefaults) {
  QuietDrafts quiet;
  const struct {
    WeaveText which;
    const char* text;
  } cases[] = {
      {kWarpThreadingText, "1234 perm [1 0]"},  // empty permute operand
      {kWarpThreadingText, "[1 0]"},            // nothing to divide by
      {kTreadlingText, "1234 pbox 12"},         // table shorter than a position
      {kWarpThreadingText, "XYZ"},              // shafts beyond the tie-up
      {kWarpColourText, "K!W"},                 // not in the alphabet: index 255
      {kWeftColourText, "12 34"},               // a syntax fault
  };
  for (const auto& c : cases) {
    WeavingPtr w = new_weaving();
    std::vector<uint8_t> packed = pack_weaving(*w);
    // Offsets of the four texts in the stored form, 1024 bytes apart.
    const size_t at = c.which == kWarpThreadingText ? 12
                      : c.which == kWarpColourText  ? 1036
                      : c.which == kTreadlingText   ? 2060
                                                    : 3084;
    // The whole field is cleared first. The copy below brings no ending zero of its own, and the
    // tail of a longer default text would otherwise follow the new one.
    std::memset(packed.data() + at, 0, kWeaveTextSize);
    std::memcpy(packed.data() + at, c.text, std::strlen(c.text));
    weaving back;
    // A text that cannot serve does not make the whole form fail: unpacking succeeds, and that
    // text and its list come from a new weaving.
    ASSERT_TRUE(unpack_weaving(packed.data(), long(packed.size()), back)) << c.text;
    WeavingPtr defaults = new_weaving();
    EXPECT_EQ(back.text(c.which), defaults->text(c.which)) << c.text;
    EXPECT_EQ(back.threading, defaults->threading) << c.text;
    EXPECT_EQ(back.weft_colors, defaults->weft_colors) << c.text;
  }
}

TEST(Weaving, EditedTextsOutsideTheTieUpOrTableAreRefused) {
  std::vector<short> shown;
  // Being static, the pointer can be used by a lambda that captures nothing. It is set again at
  // every run, because the vector it points to lives only as long as the case.
  static std::vector<short>* sink = nullptr;
  sink = &shown;
  const DraftAlertSink kept = draft_alert_sink();
  draft_alert_sink() = [](short, short message, char) { sink->push_back(message); };
  WeavingPtr w = new_weaving();
  const std::vector<uint8_t> before = pack_weaving(*w);
  short message = 0;
  EXPECT_FALSE(evaluate_weaving_text(*w, kWarpThreadingText, "1Z", true, &message));
  EXPECT_EQ(message, kDraftOutsideAlphabet);
  EXPECT_FALSE(evaluate_weaving_text(*w, kWeftColourText, "K?", true, &message));
  EXPECT_EQ(message, kDraftUnexpectedCharacter);
  EXPECT_FALSE(evaluate_weaving_text(*w, kTreadlingText, "1 perm [1 0]", true, &message));
  EXPECT_EQ(message, kDraftEmptyPermute);
  // The syntax fault is announced with 0, although the caller's message is
  // kDraftUnexpectedCharacter; the other two are announced with the same number that the caller
  // gets.
  EXPECT_EQ(shown, (std::vector<short>{kDraftOutsideAlphabet, 0, kDraftEmptyPermute}));
  // Three refused edits must leave every stored byte as it was, the old texts included.
  EXPECT_EQ(pack_weaving(*w), before);
  EXPECT_TRUE(evaluate_weaving_text(*w, kTreadlingText, "1-4", true, &message));
  EXPECT_EQ(w->treadling, (std::vector<uint8_t>{0, 1, 2, 3}));
  draft_alert_sink() = kept;
}

TEST(Weaving, DrawdownFollowsTieUpThreadingAndTreadling) {
  WeavingPtr w = new_weaving();
  w->width = 40;
  w->height = 3;
  ASSERT_TRUE(weave(*w));
  // A row of 40 threads at one bit each needs two 32-bit longs, so threads 32 to 39 test the step
  // into the second one.
  EXPECT_EQ(w->longs_per_row, 2);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 40; ++i) {
      const int d = ((i - j) % 8 + 8) % 8;
      EXPECT_EQ(drawdown_bit(*w, j, i), d == 0 || d == 1 || d == 3) << i << "," << j;
    }
}

// The default treadling steps through treadles 0 to 7. With only four treadles in the weave, picks
// 4 to 7 call for ones it does not have, and all of their bits must be clear.
TEST(Weaving, PicksOnTreadlesBeyondTheWeavesLiftNothing) {
  WeavingPtr w = new_weaving();
  w->treadles = 4;
  w->width = 8;
  w->height = 8;
  ASSERT_TRUE(weave(*w));
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) {
      const int d = ((i - j) % 8 + 8) % 8;
      EXPECT_EQ(drawdown_bit(*w, j, i), j < 4 && (d == 0 || d == 1 || d == 3)) << i << "," << j;
    }
}

TEST(Weaving, PaintSourceGivesTheRenderedRowsAndNothingBelow) {
  CurrentWeave current(new_weaving());
  weaving& w = *global_weaving();
  w.fiber_type = kFibreShaded;
  // Top 10, left 20, bottom 40, right 70: 30 rows of 50 pixels.
  const Rect rect{10, 20, 40, 70};
  ASSERT_EQ(weave_start(rect), 1);
  std::vector<uint32_t> row(50, 0xDEADBEEF);
  // Rows are asked for in the coordinates of the rectangle given to weave_start, and the weave is
  // anchored at its corner. Row 13 is therefore row 3 of the pattern, the one rendered for
  // comparison below.
  weave_get(13, 20, 50, row.data());
  // Render takes a weave it may change, so it gets a copy while the current one is between
  // weave_start and weave_end.
  weaving copy = w;
  const std::vector<uint32_t> want = Render(copy, Rect{3, 0, 4, 50});
  EXPECT_EQ(row, want);
  // The row at the rectangle's bottom writes nothing.
  std::vector<uint32_t> below(50, 0xDEADBEEF);
  // The bottom, 40, is exclusive: the last row that paints is 39, and the caller's buffer must
  // come back untouched here.
  weave_get(40, 20, 50, below.data());
  EXPECT_EQ(below, std::vector<uint32_t>(50, 0xDEADBEEF));
  weave_end();
  EXPECT_TRUE(w.drawdown.empty());
}

TEST(Weaving, PaintSourceNeedsACurrentWeave) {
  set_global_weaving(nullptr, "");
  EXPECT_EQ(weave_start(Rect{0, 0, 10, 10}), 0);
}

TEST(Weaving, PreviewIsWhiteWithoutACurrentWeave) {
  set_global_weaving(nullptr, "");
  char** pic = make_new_pic(8, 8);
  ASSERT_NE(pic, nullptr);
  compute_weaving_preview(pic, Rect{0, 0, 8, 8}, 2);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(pic_pixels(pic)[i], 0xFFFFFFFFu);
  {
    // The same picture is drawn over, so the first pixel has to turn from white to the black of
    // the lifted warp. The end of the scope clears the current weave again.
    CurrentWeave current(new_weaving());
    compute_weaving_preview(pic, Rect{0, 0, 8, 8}, 2);
    EXPECT_EQ(pic_pixels(pic)[0], 0x000000u);
  }
  FullDisposeHandle(pic);
}

}  // namespace
