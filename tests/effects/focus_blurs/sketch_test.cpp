// Sketch on a small document: the grain's move of a luminance (0.9 and above untouched, a byte
// of 100 neutral), the progress that ends at seven eighths without grain, a layer that keeps its
// transparency, a preview that leaves the picture, stores that cannot be had, and the 28-byte token.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/Sketch.h"
#include "picture/model/LayerKinds.h"
#include "raster/Queue.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

using namespace effects;

// A function-local static gives the progress hook, a lambda that captures nothing, a place to
// leave its latest fraction. SetUp does not reset it, so read it only after a run that has
// reported.
float& LastProgress() {
  static float last = 0;
  return last;
}

// gtest builds a new fixture for each test, and the ScopedRestore members are constructed before
// SetUp runs. They therefore hold the hooks and settings as they were before SetUp replaces them,
// and put them back when the fixture is destroyed.
class SketchTest : public EffectDocument {
 protected:
  // The base SetUp comes first because the Put calls at the end need its document.
  void SetUp() override {
    EffectDocument::SetUp();
    sketch_settings() = SketchSettings{};
    // The stub's bytes depend on the column alone, so two runs over the same area get the same
    // grain and their pixels can be compared. Column 3 gives 111; column 7 gives 259, which wraps
    // to 3.
    effects_hooks().grain_get = [](short, short column, short count, uint8_t* out) {
      for (short i = 0; i < count; ++i) out[i] = uint8_t((column + i) * 37);
    };
    picture_hooks().progress_report = [](float f) {
      ++hostLog->reports;
      LastProgress() = f;
    };
    // A white field with a dark square: its outline is what a sketch draws.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        Put(x, y, x >= 20 && x < 40 && y >= 10 && y < 30 ? 0x00302010u : 0x00F0F0F0u);
  }
  ScopedRestore<EffectsHooks> hooks_{effects_hooks()};
  ScopedRestore<SketchSettings> settings_{sketch_settings()};
};

// The expected values follow v + (byte - 100) / 255 * grain, held to 0..1. For 0.8, byte 255 and
// grain 2 that is 0.8 + 1.216, held at 1; for 0.1 and byte 0 it is 0.1 - 0.784, held at 0. The
// 0.95 row has byte 0, which would darken it if the limit at 0.9 did not apply.
TEST(SketchGrain, OnlyValuesBelowNineTenthsMoveByTheGrain) {
  struct Case {
    float v;
    int g;
    float grain;
    float expected;
  } const cases[] = {
      {0.90001f, 255, 2.0f, 0.90001f},
      // The float nearest 0.9 lies below it (compared in double precision): it moves.
      {0.9f, 255, 2.0f, 1.0f},
      {0.95f, 0, 2.0f, 0.95f},
      {0.5f, 100, 1.5f, 0.5f},
      {0.5f, 200, 1.0f, 0.5f + 100.0f / 255.0f},
      {0.5f, 0, 1.0f, 0.5f - 100.0f / 255.0f},
      {0.8f, 255, 2.0f, 1.0f},
      {0.1f, 0, 2.0f, 0.0f},
      {0.3f, 17, 0.0f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v << " byte " << c.g << " grain " << c.grain);
    EXPECT_NEAR(sketch_grain_value(c.v, uint8_t(c.g), c.grain), c.expected, 1e-5);
  }
}

// Both cases start from the same picture, since each one undoes its run and empties the undo stack
// before the next.
TEST_F(SketchTest, ARunDrawsTheOutlineAndReportsItsStages) {
  struct Case {
    const char* name;
    float grain;
    float last_progress;
  } const cases[] = {{"without grain the progress ends at 7/8", 0.0f, 0.875f},
                     {"with grain at 1", 1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new writer for each case keeps the size check below to the token of that one run.
    recording = open_memory_writer(true);
    const std::vector<uint32_t> before = All();
    sketch_settings().grain = c.grain;
    do_sketch(1);
    EXPECT_NE(All(), before);
    // The point (5, 5) lies in the light field, well away from the square that starts at column 20
    // and row 10, so no outline reaches it.
    EXPECT_EQ(At(5, 5) & 0xFFFFFF, 0xFFFFFFu) << "a flat area turns white";
    EXPECT_NEAR(LastProgress(), c.last_progress, 1e-4);
    EXPECT_EQ(Frames(), 1);
    EXPECT_EQ(bytes_of(*recording).size(), 28u);
    // Undo brings the pixels back, and the loop after the comparison disposes of the entries still
    // on the stack. Without that loop the next case would not count exactly one frame.
    undo(false);
    EXPECT_EQ(All(), before);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
}

// The effect runs on a floating layer whose top byte differs from column to column, so a run that
// overwrote or blurred that byte would show in the comparison.
TEST_F(SketchTest, ALayerKeepsItsTransparency) {
  // Rect lists top, left, bottom, right: this area is 20 rows high and 30 columns wide, which is
  // where the 30 in the last loop comes from.
  const Rect area{5, 5, 25, 35};
  layer* l = make_floating_picture(doc, &area, 0xFF000000u);
  ASSERT_NE(l, nullptr);
  l->kind = kind_with(&LayerKind::real_picture);
  l->bounds = area;
  // The origin is the offset from the layer's own store coordinates to the document's:
  // content_left plus origin_h gives area.left. It has to be set after the bounds are known and
  // before the effect runs.
  l->origin_h = short(area.left - l->content_left);
  l->origin_v = short(area.top - l->content_top);
  for (short y = 0; y < l->height; ++y)
    for (short x = 0; x < l->width; ++x) {
      // The top byte climbs by 7 per column and wraps, from 252 at column 36 to 3 at column 37.
      // The colour alternates four dark and five light columns, so there are edges to draw
      // throughout the layer.
      const uint32_t p = uint32_t((x * 7) % 256) << 24 | (x % 9 < 4 ? 0x00202020u : 0x00E0E0E0u);
      l->color_db->pb_put(y, x, 1, &p);
    }
  // Linking after members.prev puts the layer at the tail of the document's list. Making it the
  // current layer then turns it into the target of do_sketch.
  insqueue(doc->members.prev, l);
  doc->current_layer = l;
  // One entry per store column, counted from 0 and not from content_left, so the loop after the
  // run can index it with the same x.
  std::vector<uint32_t> tops;
  for (short x = 0; x < l->width; ++x)
    tops.push_back(l->color_db->GetPixel(short(l->content_top + 5), x) >> 24);
  do_sketch(1);
  ASSERT_EQ(Frames(), 1);
  for (short x = short(l->content_left); x < l->content_left + 30; ++x)
    EXPECT_EQ(l->color_db->GetPixel(short(l->content_top + 5), x) >> 24, tops[size_t(x)]) << x;
  while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  // The undo entries are gone by now. The document must also let go of the layer, as current layer
  // and as list member, before the delete, or it would keep pointers to freed memory.
  doc->current_layer = nullptr;
  remqueue(l);
  delete l;
}

// The preview hooks below capture nothing, so the pane they share with the test has to be
// reachable through a function.
std::vector<uint32_t>& Pane() {
  static std::vector<uint32_t> pane;
  return pane;
}

TEST_F(SketchTest, APreviewLeavesThePictureAndMissingStoresChangeNothing) {
  {
    // The block puts the preview hooks back before the second half of the test runs the effect on
    // the picture itself.
    ScopedRestore<PreviewRows> rows{effects_state().preview_rows};
    effects_state().preview_rows.start = [] { return Pane().data(); };
    // The step is kWidth, so the pane's rows are packed without padding, and column x of row y is
    // found at y * kWidth + x, as the check below reads it.
    effects_state().preview_rows.next_scan = [](uint32_t*, short) { return short(kWidth); };
    effects_state().preview_rows.end = [](uint32_t*, short) {};
    // The pane gets its full size before the run because the start hook hands out a raw pointer
    // into it. Filling it with 0 means that white found later was written by the run.
    Pane().assign(size_t(kWidth * kHeight), 0);
    const std::vector<uint32_t> before = All();
    Rect r{0, 0, kHeight, kWidth};
    ASSERT_TRUE(sketch_rect(doc, &r, false, true));
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Pane()[5 * kWidth + 5] & 0xFFFFFF, 0xFFFFFFu) << "the pane shows the sketch";
  }
  recording = open_memory_writer(true);
  const std::vector<uint32_t> before = All();
  {
    // Each request made through row_allocator fails inside this block. The real allocator is back
    // before the checks that follow.
    ScopedRestore<RowAllocator> allocator{row_allocator};
    row_allocator = [](std::size_t) -> void* { return nullptr; };
    do_sketch(1);
  }
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0) << "the frame is taken back";
  EXPECT_TRUE(bytes_of(*recording).empty());
  // Comparing the whole list proves that the failure raises exactly one alert, not one for each
  // buffer.
  EXPECT_EQ(log.alerts, std::vector<short>{kAlertEffectOutOfMemory});
}

// Runs the handler's print branch on a token and returns the text. The 8 header bytes are read
// first, because the handler is given the header separately and continues from the reader's
// position after it.
std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_sketch(kHandlerPrintText, reader.get(), &header, nullptr, false));
  // The output file is cleared before the stream is closed so that it never points to a closed
  // FILE. The text and size of open_memstream are valid only after a flush or close, hence the
  // string is built after fclose; the buffer belongs to the caller and is released with free.
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

// Takes the line from just after the token's name up to its carriage return. The copy gives the
// handler a writable buffer and a cursor it can move; a refused line comes back as an empty
// result.
Bytes Parsed(const std::string& rest) {
  std::string line = rest;
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  if (!proc_sketch(kHandlerParseText, writer.get(), nullptr, &cursor, false)) return {};
  return bytes_of(*writer);
}

TEST_F(SketchTest, TheTokenPrintsParsesAndPlaysBack) {
  script_handler const handlers[] = {proc_sketch};
  ASSERT_TRUE(initialize_scripts(handlers));
  // The second line steps outside each range and shows its limits: sensitivity at most 4,
  // smoothing at least 1, grain at most 2, thresholds from 0 to 1. A high threshold below the low
  // one is kept as it is, not swapped.
  struct Case {
    const char* line;
    const char* printed;
  } const cases[] = {
      {" sensitivity 2 smoothing 1.5 grain 0.5 threshold_high 0.4 threshold_low 0.1\r",
       "sketch sensitivity  2.00000 smoothing  1.50000 grain  0.50000 threshold_high  0.40000 threshold_low  "
       "0.10000\n"},
      {" sensitivity 9 smoothing 0 grain 3 threshold_high -1 threshold_low 2\r",
       "sketch sensitivity  4.00000 smoothing  1.00000 grain  2.00000 threshold_high  0.00000 threshold_low  "
       "1.00000\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes bytes = Parsed(c.line);
    ASSERT_EQ(bytes.size(), 28u);
    // The last byte of the 8-byte header holds the length of the whole token, header included.
    EXPECT_EQ(bytes[7], 28);
    const std::string printed = Printed(bytes);
    EXPECT_EQ(printed, c.printed);
    // The printed line becomes parser input once the name is cut off and the newline is replaced
    // by the carriage return the parser's lines end in. Equal bytes then show that printing loses
    // nothing for these values.
    std::string again = printed.substr(std::string("sketch").size());
    again.back() = '\r';
    EXPECT_EQ(Parsed(again), bytes);
  }
  EXPECT_TRUE(Parsed(" sensitivity 2 smoothing 1.5\r").empty()) << "a line that stops short";
  terminate_scripts();
}

TEST_F(SketchTest, ARecordedRunPlaysBackToTheSamePixels) {
  const std::vector<uint32_t> before = All();
  sketch_settings().sensitivity = 2.5f;
  sketch_settings().grain = 0.7f;
  do_sketch(1);
  const std::vector<uint32_t> applied = All();
  const Bytes token = bytes_of(*recording);
  ASSERT_EQ(token.size(), 28u);
  undo(false);
  ASSERT_EQ(All(), before);
  // With the settings back at their defaults, the 2.5 and 0.7 can only come from the token. The
  // undo before this matters as well: playback has to start from the same pixels as the recorded
  // run.
  sketch_settings() = SketchSettings{};
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_sketch(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), applied);
  // Playback leaves the token's values in the shared settings, where a later run will find them.
  EXPECT_FLOAT_EQ(sketch_settings().grain, 0.7f);
}

}  // namespace
}  // namespace effecttest
