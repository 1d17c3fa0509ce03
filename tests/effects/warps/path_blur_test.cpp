// Path Blur: the one-point path's half-pixel shift, the bias moving the blurred image along the
// path, a symmetric blur, a transparent layer spreading past its rectangle; the capture of a drag
// (a click keeps the path, near samples dropped, a middle point smoothed); the record and the
// token's text ("hex_data" lines of 64 bytes, blanks between pairs), parse, playback and the
// refused record of no whole point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ScopedRestore.h"
#include "effects/core/EffectsHooks.h"
#include "effects/effect_document.h"
#include "effects/focus/PathBlur.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

using effects::path_blur_state;
using effects::PathBlurState;
using effects::PathPoint;

constexpr int32_t kOne = 0x10000;

class PathBlurTest : public EffectDocument {
 public:
  static int Red(uint32_t p) { return int(p >> 16 & 0xFF); }

 protected:
  ScopedRestore<PathBlurState> state{path_blur_state()};
  ScopedHook<EffectsHooks> host{effects_hooks(), EffectsHooks{}};

  void SetPath(std::initializer_list<PathPoint> points, double bias) {
    path_blur_state().pb_buf.assign(points);
    path_blur_state().pb_bias = bias;
  }
  // Red = 10 x column, green = 10 x row (within a byte), blue 0.
  void Ramp() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        Put(x, y, uint32_t((10 * x) & 0xFF) << 16 | uint32_t((10 * y) & 0xFF) << 8);
  }
};

TEST_F(PathBlurTest, TheOnePointPathAveragesTheFourPixelsAtTheUpperLeftCorner) {
  Ramp();
  SetPath({PathPoint{0, 0}}, 0.1);
  effects::do_path_blur(1);
  for (int x : {3, 7, 12})
    for (int y : {2, 9}) {
      SCOPED_TRACE(x * 100 + y);
      EXPECT_EQ(At(x, y), uint32_t(10 * x - 5) << 16 | uint32_t(10 * y - 5) << 8);
    }
  EXPECT_EQ(Frames(), 1);
  undo(false);
  EXPECT_EQ(At(7, 9), uint32_t(70) << 16 | uint32_t(90) << 8);
}

// A bright column at 20 blurred along a horizontal path of five points.
std::vector<int> BlurredSpike(PathBlurTest& t, double bias) {
  for (int y = 0; y < PathBlurTest::kHeight; ++y)
    for (int x = 0; x < PathBlurTest::kWidth; ++x) t.Put(x, y, x == 20 ? 0x00FA0000u : 0u);
  path_blur_state().pb_buf = {{0, 0}, {kOne, 0}, {2 * kOne, 0}, {3 * kOne, 0}, {4 * kOne, 0}};
  path_blur_state().pb_bias = bias;
  effects::do_path_blur(1);
  std::vector<int> row;
  for (int x = 0; x < PathBlurTest::kWidth; ++x) row.push_back(PathBlurTest::Red(t.At(x, 10)));
  undo(false);
  return row;
}

TEST_F(PathBlurTest, TheBiasMovesTheBlurAlongThePathAndAHalfBiasIsSymmetric) {
  const std::vector<int> first = BlurredSpike(*this, 0.0), last = BlurredSpike(*this, 1.0),
                         middle = BlurredSpike(*this, 0.5);
  // Each corner sample halves the spike: 250 / 2 over 5 points.
  EXPECT_EQ(first[20], 25);
  for (int x = 10; x + 4 < 40; ++x) EXPECT_EQ(last[size_t(x)], first[size_t(x + 4)]) << x;
  for (int k = 0; k < 6; ++k) EXPECT_EQ(middle[size_t(20 - k)], middle[size_t(21 + k)]) << k;
  EXPECT_EQ(middle[17], 0);
  EXPECT_GT(middle[18], 0);
  // The same length of blur whatever the bias.
  auto spread = [](const std::vector<int>& r) {
    return std::count_if(r.begin(), r.end(), [](int v) { return v > 0; });
  };
  EXPECT_EQ(spread(first), spread(last));
  EXPECT_EQ(spread(first), spread(middle));
}

TEST_F(PathBlurTest, AnchorAndReachOfAPath) {
  struct Case {
    const char* what;
    int n;
    double bias;
    int anchor;
  } const cases[] = {
      {"bias 0: the first", 5, 0.0, 0},
      {"bias 1: the last", 5, 1.0, 4},
      {"a half rounds up", 4, 0.5, 2},
      {"one point", 1, 0.7, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(effects::path_blur_anchor(c.n, c.bias), c.anchor) << c.what;
  const std::vector<PathPoint> path{{0, 0}, {3 * kOne + 1, -kOne / 2}, {6 * kOne, 2 * kOne}};
  const effects::PathReach r = effects::path_blur_reach(path, 0.5);
  EXPECT_EQ(r.left, 4) << "3 and a bit pixels round up";
  EXPECT_EQ(r.top, 0) << "no point lies above the anchor";
  EXPECT_EQ(r.right, 3);
  EXPECT_EQ(r.bottom, 3);
}

TEST_F(PathBlurTest, ATransparentLayerSpreadsPastItsRectangle) {
  layer* l = AddLayer(Rect{10, 10, 20, 20});
  l->use_mask = 1;
  doc->current_layer = l;
  // Clear everywhere in its store but an opaque red square over its bounds.
  for (short y = 0; y < l->height; ++y)
    for (short x = 0; x < l->width; ++x) {
      const bool in =
          y >= l->content_top && y < l->content_top + 10 && x >= l->content_left && x < l->content_left + 10;
      const uint32_t v = in ? 0x00FF0000u : 0xFF000000u;
      l->color_db->pb_put(y, x, 1, &v);
    }
  SetPath({{-3 * kOne, 0}, {0, 0}, {3 * kOne, 0}}, 0.5);
  effects::do_path_blur(1);
  const short row = short(l->content_top + 5);
  const uint32_t outside = l->color_db->GetPixel(row, short(l->content_left - 2));
  EXPECT_LT(outside >> 24, 255u) << "opacity reached two pixels left of the square";
  EXPECT_EQ(outside & 0x00FFFFFFu, 0x00FF0000u) << "with the square's colour";
  const uint32_t centre = l->color_db->GetPixel(row, short(l->content_left + 5));
  EXPECT_EQ(centre, 0x00FF0000u);
  EXPECT_EQ(l->effect_rect.left, short(l->content_left - 3));
  EXPECT_EQ(l->effect_rect.right, short(l->content_left + 13));
  EXPECT_EQ(l->bounds.left, 7);
  EXPECT_EQ(l->bounds.right, 23);
  undo(false);
  EXPECT_EQ(l->color_db->GetPixel(row, short(l->content_left - 2)), 0xFF000000u);
  doc->current_layer = nullptr;
}

TEST_F(PathBlurTest, TheCaptureOfADrag) {
  auto sample = [](int x, int y, long ticks) {
    effects::PathSample s;
    s.wx = x * kOne;
    s.wy = y * kOne;
    s.at = PathPoint{x * kOne, y * kOne};
    s.ticks = ticks;
    return s;
  };
  const std::vector<PathPoint> before{{7, 7}};
  // A click alone, and a press with moves within a pixel, keep the path.
  for (int moves : {0, 2}) {
    path_blur_state().pb_buf = before;
    effects::PathCapture c;
    c.press(sample(5, 5, 0));
    for (int i = 0; i < moves; ++i) c.drag(sample(5 + i % 2, 5, 10 + i * 10));
    c.release();
    EXPECT_EQ(path_blur_state().pb_buf, before) << moves;
  }
  // Along a line: every sample four pixels on is taken, the middle ones lie on the line already.
  effects::PathCapture c;
  c.press(sample(0, 0, 0));
  c.drag(sample(2, 0, 1));  // three pixels or less within two ticks: dropped
  c.drag(sample(4, 0, 2));
  c.drag(sample(8, 0, 3));
  c.drag(sample(12, 1, 4));
  c.release();
  const std::vector<PathPoint> line{{0, 0}, {4 * kOne, 0}, {8 * kOne, kOne / 4}, {12 * kOne, kOne}};
  EXPECT_EQ(path_blur_state().pb_buf, line);
  // A corner far off the line of its neighbours stays.
  c.press(sample(0, 0, 0));
  c.drag(sample(10, 10, 1));
  c.drag(sample(20, 0, 2));
  c.release();
  const std::vector<PathPoint> corner{{0, 0}, {10 * kOne, 10 * kOne}, {20 * kOne, 0}};
  EXPECT_EQ(path_blur_state().pb_buf, corner);
}

std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(effects::proc_path_blur(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST_F(PathBlurTest, TheRecordIsBigEndianAndTheLinesHold64Bytes) {
  SetPath({{kOne, -1}}, 0.25);
  EXPECT_EQ(effects::pack_path_blur_data(), (std::vector<uint8_t>{0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  struct Case {
    size_t size;
    int lines;
    size_t last;
  } const cases[] = {{64, 1, 64}, {65, 2, 1}, {8, 1, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    auto writer = open_memory_writer(false);
    effects::handle_rec_path_blur(writer.get(), std::vector<uint8_t>(c.size, 0xAB), 0.5);
    const std::string text = Printed(bytes_of(*writer));
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "path_blur bias  0.50000 size " + std::to_string(c.size) + "\n");
    int lines = 0;
    size_t at = 0, last = 0;
    while ((at = text.find("  hex_data  ", at)) != std::string::npos) {
      ++lines;
      at += 12;
      last = (text.find('\n', at) - at) / 2;
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(last, c.last);
  }
}

TEST_F(PathBlurTest, TheTokenParsesPlaysBackAndRefusesARecordOfNoPoint) {
  script_handler const handlers[] = {effects::proc_path_blur};
  ASSERT_TRUE(initialize_scripts(handlers));
  recording = open_memory_writer(true);
  Ramp();
  SetPath({{0, 0}, {2 * kOne, kOne}}, 1.0);
  effects::do_path_blur(1);
  const std::vector<uint32_t> drawn = All();
  const Bytes token = bytes_of(*recording);
  ASSERT_EQ(token.size(), 24u + 16u);
  EXPECT_EQ(Printed(token),
            "path_blur bias  1.00000 size 16\n  hex_data  00000000000000000002000000010000\n");

  // Blanks between the pairs and a second "hex_data" line read the same.
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("path_blur"))];
  std::istringstream in("  hex_data  00 00 0000 00000000\r  hex_data 0002000000010000\r");
  init_scriptin_stream(in);
  std::string line = " bias 1 size 16\r";
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  EXPECT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  term_scriptin_stream();
  EXPECT_EQ(bytes_of(*writer), token);

  // A record of no whole point is refused by the text and by playback; the path stays.
  std::string tiny = " bias 0.5 size 4\r";
  cursor = tiny.data();
  auto refused = open_memory_writer(false);
  EXPECT_FALSE(e.handler(kHandlerParseText, refused.get(), nullptr, &cursor, false));
  EXPECT_TRUE(bytes_of(*refused).empty());
  const std::vector<PathPoint> kept = path_blur_state().pb_buf;
  auto small = open_memory_writer(false);
  effects::handle_rec_path_blur(small.get(), std::vector<uint8_t>(4, 0), 0.5);
  {
    auto reader = open_memory_reader(bytes_of(*small));
    token_header header;
    ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
    EXPECT_FALSE(effects::proc_path_blur(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  }
  EXPECT_EQ(path_blur_state().pb_buf, kept);
  EXPECT_EQ(Frames(), 1);

  // Playback reproduces path, bias and pixels, and records one token.
  undo(false);
  SetPath({{5, 5}}, 0.0);
  recording = open_memory_writer(true);
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(effects::proc_path_blur(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), drawn);
  EXPECT_EQ(path_blur_state().pb_bias, 1.0);
  EXPECT_EQ(path_blur_state().pb_buf, (std::vector<PathPoint>{{0, 0}, {2 * kOne, kOne}}));
  EXPECT_EQ(bytes_of(*recording), token);
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
