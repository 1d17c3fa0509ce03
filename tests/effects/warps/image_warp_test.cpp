// Image Warp: the unit frame of square, tall and wide sources, the three field profiles, fields
// composing in order, drags that make no field, the view's array kept equal to the whole
// composition, content moved by a field, white (clear on a layer) pulled in from outside, and
// the token: text, parse with a radius of 2 or more held just under 2, playback as one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ScopedRestore.h"
#include "effects/effect_document.h"
#include "effects/surface/ImageWarp.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

using effects::image_warp_settings;
using effects::ImageWarpSettings;
using effects::WarpField;

// The tests build up from geometry to pixels: the frame, one field, several fields in order, the
// view's array, then whole runs on a document and the token. Fields are packed in fixed point and
// positioned in a unit frame whose y grows upward. A field tells each point where to fetch its
// content, so a positive dx shows what lay to the right. Runs take their fields from the shared
// settings and leave that list empty, so it is filled anew before each one.
WarpField Field(short type, double x, double y, double r, double dx, double dy) {
  return effects::pack_field(type, effects::to_fract(x), effects::to_fract(y), effects::to_fract(dx),
                             effects::to_fract(dy), effects::to_fract(r));
}

TEST(ImageWarpFrame, TheLongerSideSpansTheUnit) {
  // A 20 x 40 source is 0.5 wide, centred from 0.25 to 0.75. For 40 x 20 the height dh is 0.5, so
  // y starts at (1 + 0.5) / 2 = 0.75 and ends at 1.25.
  struct Case {
    const char* what;
    int ncols, nrows;
    double xoff, xmax, yoff, ymax;
  } const cases[] = {
      {"square", 30, 30, 0, 1, 0, 1},
      {"tall: centred across", 20, 40, 0.25, 0.75, 0, 1},
      {"wide: the y range starts at (1 + dh) / 2", 40, 20, 0, 1, 0.75, 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const effects::WarpFrame f = effects::warp_frame(c.ncols, c.nrows);
    EXPECT_DOUBLE_EQ(f.xoff, c.xoff);
    EXPECT_DOUBLE_EQ(f.xmax, c.xmax);
    EXPECT_DOUBLE_EQ(f.yoff, c.yoff);
    EXPECT_DOUBLE_EQ(f.ymax, c.ymax);
  }
}

TEST(ImageWarpFields, TheThreeProfilesAndTheRim) {
  // With q the distance over the radius and t = 1 - q, linear gives t, smooth 3t² - 2t³ and
  // spherical the root of 1 - q². At x = 0.8, q is 0.3 / 0.4 = 0.75 and t = 0.25, so smooth gives
  // 0.15625; at 0.7, q = 0.5 and spherical gives about 0.866.
  struct Case {
    const char* what;
    short type;
    double x;  // on the centre's row, radius 0.4 at 0.5
    bool acts;
    double strength;
  } const cases[] = {
      {"linear at the centre", effects::kWarpLinear, 0.5, true, 1.0},
      {"linear half way", effects::kWarpLinear, 0.7, true, 0.5},
      {"smooth half way", effects::kWarpSmooth, 0.7, true, 0.5},
      {"smooth a quarter in", effects::kWarpSmooth, 0.8, true, 3 * 0.0625 - 2 * 0.015625},
      {"spherical half way", effects::kWarpSpherical, 0.7, true, std::sqrt(0.75)},
      {"at the rim nothing", effects::kWarpSmooth, 0.9, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The two displacements differ in size and sign, so swapped axes or a lost sign would show.
    const WarpField f = Field(c.type, 0.5, 0.5, 0.4, 0.25, -0.125);
    double vx = 0, vy = 0;
    EXPECT_EQ(effects::field_vector_function(f, c.x, 0.5, vx, vy), c.acts);
    if (!c.acts) continue;
    EXPECT_NEAR(vx, c.strength * 0.25, 1e-8);
    EXPECT_NEAR(vy, c.strength * -0.125, 1e-8);
  }
}

TEST(ImageWarpFields, FieldsComposeInTheOrderTheyWereDrawn) {
  const WarpField a = Field(effects::kWarpLinear, 0.5, 0.5, 0.3, 0.2, 0);
  const WarpField b = Field(effects::kWarpLinear, 0.7, 0.5, 0.3, 0, 0.2);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  EXPECT_TRUE(effects::total_vector_transform({a, b}, 0.5, 0.5, x1, y1));
  // Here b acts first: the point is 0.2 from its centre, a strength of 1/3, and rises to about
  // 0.567. Then a moves it only sideways, so y stays well short of the 0.7 of the other order.
  EXPECT_TRUE(effects::total_vector_transform({b, a}, 0.5, 0.5, x2, y2));
  EXPECT_NEAR(x1, 0.7, 1e-8);
  EXPECT_NEAR(y1, 0.7, 1e-8) << "b sees the point a moved to its centre";
  EXPECT_GT(std::fabs(y1 - y2), 0.05);
  double x = 0, y = 0;
  // With no field acting the result is false, yet the outputs still receive the point itself.
  EXPECT_FALSE(effects::total_vector_transform({a}, 0.1, 0.1, x, y));
  EXPECT_EQ(x, 0.1);
}

TEST(ImageWarpFields, DragsAndTheViewsArray) {
  effects::WarpView view;
  // The 60 x 40 source at height 200 is 200 x 60 / 40 = 300 wide, and the 388 - 300 = 88 columns
  // left over are split into 44 on each side.
  ASSERT_TRUE(effects::fit_warp_view(view, 16, 16, 388, 200, 60, 40));
  EXPECT_EQ(view.height, 200);
  EXPECT_EQ(view.width, 300) << "the source's shape fitted by height";
  EXPECT_EQ(view.left, 16 + 44);
  WarpField f;
  EXPECT_FALSE(effects::field_from_drag(view, {100, 100}, {100, 100}, 0.5, 1, f)) << "no length";
  EXPECT_FALSE(effects::field_from_drag(view, {100, 100}, {110, 140}, effects::kWarpMinAmount, 1, f))
      << "the amount at its minimum";
  // Points are (v, h): ten pixels to the right.
  ASSERT_TRUE(effects::field_from_drag(view, {100, 100}, {100, 110}, 0.5, 2, f));
  EXPECT_EQ(f.type, 2);
  // Ten pixels over the amount 0.5 give a radius of 20 pixels, and 299, the view's width less one,
  // turns pixels into frame units. The displacement is the drag times the amount, negated: content
  // that is to move right must be fetched from the left.
  EXPECT_NEAR(f.r, 20.0 / 299 * 1.0, 1e-6) << "the drag length over the amount";
  EXPECT_NEAR(f.dx, -10.0 / 299 * 0.5, 1e-6);
  // The array after two added fields is the whole composition.
  const WarpField g = Field(effects::kWarpSmooth, 0.4, 1.0, 0.3, 0.05, 0.02);
  effects::calc_field_array(view, {});
  effects::add_to_field_array(view, f);
  effects::add_to_field_array(view, g);
  // Copied, because the next call recalculates the same array in place from both fields at once.
  const std::vector<float> added = view.field_array;
  effects::calc_field_array(view, {f, g});
  ASSERT_EQ(added.size(), view.field_array.size());
  // Within a float's rounding: the array keeps single precision between fields.
  for (size_t i = 0; i < added.size(); ++i) ASSERT_NEAR(added[i], view.field_array[i], 1e-6) << i;
}

class ImageWarpTest : public EffectDocument {
 protected:
  ScopedRestore<ImageWarpSettings> settings{image_warp_settings()};
  // 60 x 40: the frame runs 0 .. 1 across and 5/6 .. 1.5 up; a pixel is 1/60.
  static double X(double column) { return column / 60.0; }
  // Row 0 lies at 1.5 and row 30 at 1.0, as rows count down while y counts up.
  static double Y(double row) { return 1.5 - row / 60.0; }
};

TEST_F(ImageWarpTest, AFieldMovesTheContentAndOneUndoStepTakesItBack) {
  Paint(0x20);
  const std::vector<uint32_t> before = All();
  // The radius is 4 pixels and the displacement 5. At the centre the strength is 1, so the shift
  // there is exactly five columns and can be compared with a single source pixel.
  image_warp_settings().fields = {Field(effects::kWarpSmooth, X(30), Y(20), X(4), X(5), 0)};
  effects::field_dialog(1);
  EXPECT_EQ(At(30, 20), before[size_t(20 * kWidth + 35)]) << "the centre shows what lay 5 pixels right";
  EXPECT_EQ(At(5, 5), before[size_t(5 * kWidth + 5)]) << "outside the field nothing moves";
  EXPECT_EQ(Frames(), 1);
  EXPECT_TRUE(image_warp_settings().fields.empty());
  undo(false);
  EXPECT_EQ(All(), before);
}

TEST_F(ImageWarpTest, WhatComesFromOutsideIsWhiteOrClearOnALayer) {
  Paint(0x20);
  // The centre, column 2, fetches from 2 - 6 = -4, left of the picture.
  const WarpField pull = Field(effects::kWarpLinear, X(2), Y(20), X(6), -X(6), 0);
  image_warp_settings().fields = {pull};
  effects::field_dialog(1);
  EXPECT_EQ(At(2, 20), 0x20FFFFFFu) << "white, the mask byte kept";
  undo(false);
  layer* l = AddLayer(Rect{0, 0, 10, 10});
  doc->current_layer = l;
  // The layer is square, so its frame runs from 0 to 1 both ways: the centre is column 1, row 5,
  // and it fetches from 0.1 - 0.5 = -0.4, outside. A top byte of 255 is clear on a layer.
  image_warp_settings().fields = {Field(effects::kWarpLinear, 0.1, 0.5, 0.3, -0.5, 0)};
  effects::field_dialog(1);
  EXPECT_EQ(l->color_db->GetPixel(short(l->content_top + 5), short(l->content_left + 1)), 0xFFFFFFFFu);
  const Rect all = l->selection_bounds;
  EXPECT_EQ(std::vector<int>({all.top, all.left, all.bottom, all.right}),
            std::vector<int>({0, 0, l->height, l->width}))
      << "the layer's selection is all of it";
  doc->current_layer = nullptr;
}

// Runs the handler in its printing mode with a memory stream as the output file. The header is
// read first, so the handler starts at the values; the stream is closed before text and size are
// used, and the buffer is freed once copied.
std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(effects::proc_image_warp(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST_F(ImageWarpTest, TheTokenPrintsParsesAndPlaysBack) {
  script_handler const handlers[] = {effects::proc_image_warp};
  ASSERT_TRUE(initialize_scripts(handlers));
  recording = open_memory_writer(true);
  Paint(0);
  // The second field displaces nothing; it is there for its radius of 2.5, which is beyond what
  // the packed form can hold.
  image_warp_settings().fields = {Field(effects::kWarpSmooth, 0.5, 1.25, 0.25, 0.125, -0.0625),
                                  Field(effects::kWarpLinear, 0.25, 1.0, 2.5, 0, 0)};
  effects::field_dialog(1);
  const std::vector<uint32_t> drawn = All();
  const Bytes token = bytes_of(*recording);
  // Eight header bytes and a two-byte count make 10; each field adds a two-byte type and five
  // four-byte values, 22 bytes.
  ASSERT_EQ(token.size(), 10u + 2 * 22u);
  const std::string text =
      "image_warp fields 2\n"
      "  vector_field type 1 x 0.50000 y 1.25000 dx 0.12500 dy -0.06250 radius 0.25000\n"
      "  vector_field type 0 x 0.25000 y 1.00000 dx 0.00000 dy 0.00000 radius 2.00000\n"
      "end_image_warp\n";
  EXPECT_EQ(Printed(token), text) << "a radius of 2.5 is held just under 2";
  // This is the top byte of the last value, the second radius. With 30 fraction bits, 2.0 would
  // need 0x80000000, a negative number, so the largest radius starts with 0x7F and still prints as
  // 2.00000.
  EXPECT_EQ(token[token.size() - 4], 0x7F);

  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("image_warp"))];
  std::istringstream in(
      "  vector_field type 1 x 0.5 y 1.25 dx 0.125 dy -0.0625 radius 0.25\r"
      "  vector_field type 0 x 0.25 y 1 dx 0 dy 0 radius 3\r"
      "end_image_warp\r");
  // The handler gets the rest of the first line through the cursor and takes the field lines from
  // this stream, so the stream has to be set before the call. A radius of 3 ends at the same limit
  // as 2.5, which is why the bytes can match the recorded token.
  init_scriptin_stream(in);
  std::string line = " fields 2\r";
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  EXPECT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  term_scriptin_stream();
  EXPECT_EQ(bytes_of(*writer), token);

  std::istringstream cut("  vector_field type 1 x 0.5 y 1.25 dx 0.125 dy -0.0625 radius 0.25\r");
  init_scriptin_stream(cut);
  std::string one = " fields 2\r";
  cursor = one.data();
  auto refused = open_memory_writer(false);
  EXPECT_FALSE(e.handler(kHandlerParseText, refused.get(), nullptr, &cursor, false)) << "a field short";
  term_scriptin_stream();
  // The missing field is found only after a good one was read, and even so nothing of the token
  // has been written.
  EXPECT_TRUE(bytes_of(*refused).empty());

  // Undone first, so that playback starts from the pixels the first run started from; the new
  // recorder then holds the playback's token alone.
  undo(false);
  recording = open_memory_writer(true);
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(effects::proc_image_warp(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), drawn);
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(bytes_of(*recording), token);
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
