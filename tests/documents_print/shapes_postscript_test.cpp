// Shape and text layers as PostScript paths: outlines, paints and the layer block.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "colour/Separation.h"
#include "colour/TessaryCMM.h"
#include "documents/print/PrintPageState.h"
#include "documents/print/ShapesPostScript.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "print_fixture.h"

using namespace printtest;

namespace {

// One pixel in the 16.16 fixed point of the shape's coordinates and stroke width.
constexpr int32_t kOne = 65536;

// A shape through the given anchors (pixels), each segment straight: its wings on its ends.
shape* make_shape(char const* name, std::initializer_list<std::pair<int, int>> anchors, uint32_t flags) {
  auto* s = new shape;
  s->name = TKVStringUTF8(name);
  s->flags |= flags;
  std::vector<std::pair<int, int>> a(anchors);
  s->point_count = short(a.size());
  // Runs one past the last anchor, so the points end with a repeat of the first while point_count
  // counts the distinct ones. A closed outline returns to that extra point.
  for (std::size_t i = 0; i <= a.size(); ++i) {
    auto const& from = a[i % a.size()];
    auto const& to = a[(i + 1) % a.size()];
    control_point p;
    p.anchor[0] = from.first * kOne;
    p.anchor[1] = from.second * kOne;
    // The wings stored with a point are the two control points of the segment leaving it, so the
    // second one lies on the next anchor.
    p.wing1[0] = from.first * kOne;
    p.wing1[1] = from.second * kOne;
    p.wing2[0] = to.first * kOne;
    p.wing2[1] = to.second * kOne;
    s->points.push_back(p);
  }
  // Red and blue are the colours the paint tests expect; a test needing others sets them
  // afterwards.
  s->fill_color = 0xFF0000;
  s->stroke_color = 0x0000FF;
  return s;
}

// The search moves on by one character, so overlapping matches are counted too.
int count_of(std::string const& text, std::string const& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The page state and the separation hooks are global. They are copied before each test body and
// put back after it.
struct ShapesTest : ::testing::Test {
  RecordingWriter out;
  PrintPageState kept_page = print_page_state();
  SeparationHooks kept_hooks = separation_hooks();
  void TearDown() override {
    print_page_state() = kept_page;
    separation_hooks() = kept_hooks;
  }
};

// A closed square: one move, four curves back to its first anchor, a close; scaled to points.
TEST_F(ShapesTest, FilledSquareInRgb) {
  shape* s = make_shape("Box", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, kCruiserFilled);
  // The scales differ, 2 across and 0.5 down, so mixing them up would show: anchor 10, 10 comes
  // out as 20, 5. Plate -1 prints in colour, not as one ink.
  print_shape(&out, s, 2.0f, 0.5f, 0, 0, -1);
  EXPECT_EQ(out.text(),
            "% Box\r"
            "bs\r"
            "  0.0000 0.0000 m\r  0.0000 0.0000 20.0000 0.0000"
            " 20.0000 0.0000 c\r  20.0000 0.0000 20.0000 5.0000"
            " 20.0000 5.0000 c\r  20.0000 5.0000 0.0000 5.0000"
            " 0.0000 5.0000 c\r  0.0000 5.0000 0.0000 0.0000"
            " 0.0000 0.0000 c\r"
            "  cp\r"
            "  1.000000 0.000000 0.000000 rgb fill\r"
            "es\r");
  // Printing must not leave the points locked.
  EXPECT_FALSE(s->flags & kShapePointsLocked);
  delete s;
}

// An open path has one curve fewer than its anchors and no close; a closed one has as many curves
// as anchors. An empty name gives no comment line, so the path's start comes first. In the last
// row both line breaks become spaces.
TEST_F(ShapesTest, OpenPathsAndNames) {
  struct Case {
    char const* name;
    std::initializer_list<std::pair<int, int>> anchors;
    uint32_t flags;
    char const* first_piece;
    int curves;
    bool closed;
  } const cases[] = {
      {"", {{0, 0}, {4, 4}}, kShapeOpen | kCruiserStroked, "bs\r", 1, false},
      {"Zig", {{0, 0}, {4, 4}, {8, 0}}, kShapeOpen | kCruiserStroked, "% Zig\r", 2, false},
      {"Tri", {{0, 0}, {4, 4}, {8, 0}}, kCruiserFilled, "% Tri\r", 3, true},
      // A name cannot end its comment line and start code.
      {"a\nb) showpage\r(", {{0, 0}, {4, 4}, {8, 0}}, kCruiserFilled, "% a b) showpage (\r", 3, true},
  };
  for (auto const& c : cases) {
    out.pieces.clear();
    shape* s = make_shape(c.name, c.anchors, c.flags);
    print_shape(&out, s, 1, 1, 0, 0, -1);
    ASSERT_FALSE(out.pieces.empty());
    EXPECT_EQ(out.pieces[0], c.first_piece) << c.name;
    std::string const text = out.text();
    EXPECT_EQ(count_of(text, " m\r"), 1) << c.name;
    EXPECT_EQ(count_of(text, " c\r"), c.curves) << c.name;
    EXPECT_EQ(count_of(text, "cp\r"), c.closed ? 1 : 0) << c.name;
    delete s;
  }
}

// A printer profile whose inks are the complements of red, green and blue, no black. Like the
// program's engine, the CMYK conversion reads memory-ordered pixels (a byte ignored, then red,
// green, blue) and gives bytes cyan first; the plate conversion reads host words and gives
// 0xCCMMYYKK words.
class ComplementInks : public ITessaryCML {
 public:
  // Takes 0xRRGGBB and leaves the black byte zero: 0xFF3366 gives 0x00CC9900.
  static uint32_t inks(uint32_t rgb) {
    return (255 - ((rgb >> 16) & 0xFF)) << 24 | (255 - ((rgb >> 8) & 0xFF)) << 16 | (255 - (rgb & 0xFF)) << 8;
  }
  // Builds the word from single bytes and writes it back from the top byte down, so the result
  // does not depend on the host's byte order.
  bool ConvertRGBtoCMYK(void const* src, void* dst, int32_t n) override {
    auto const* in = static_cast<uint8_t const*>(src);
    for (int32_t i = 0; i < n; ++i) {
      uint32_t const w = inks(uint32_t(in[4 * i + 1]) << 16 | uint32_t(in[4 * i + 2]) << 8 | in[4 * i + 3]);
      for (int b = 0; b < 4; ++b) static_cast<uint8_t*>(dst)[4 * i + b] = uint8_t(w >> (24 - 8 * b));
    }
    return true;
  }
  // Works on whole words, with no byte order to settle: cyan is the top byte of each result.
  int32_t ConvertInternalToSepPrinter(uint32_t const* src, void* dst, int32_t n) override {
    for (int32_t i = 0; i < n; ++i) static_cast<uint32_t*>(dst)[i] = inks(src[i]);
    return 0;
  }
  bool Initialize() override { return true; }
  void DeIntialize() override {}
  void SetImportProfile(void const*, int32_t) override {}
  bool CreateProfileGroups() override { return false; }
  int32_t SaveExportProfile(char const*, bool, std::string const&) override { return 0; }
  int32_t GetExportProfileSize(bool, int32_t&) override { return 0; }
  int32_t SaveExportProfileToBuffer(void*, int32_t&, bool) override { return 0; }
  int32_t PrepareIETransform(int32_t, int32_t) override { return 0; }
  bool CompleteOptions() override { return true; }
  bool RebuildTransforms() override { return true; }
  void FreeAllProfiles() override {}
  bool IsSepsHexachromeConversionAvailable() const override { return false; }
  bool IsHexachromeConversionAvailable() const override { return false; }
  bool IsSepsCMYKConversionAvailable() const override { return true; }
  bool IsCMYKConversionAvailable() const override { return true; }
  bool IsRGBConversionAvailable() const override { return false; }
  bool IsInternalToSepConvertionAvailable() const override { return true; }
  bool PrepareTransformForAcquiredImage() override { return false; }
  void MatchPixelsPreview(void const*, void*, int32_t) override {}
  bool MatchPixelsAcquire(uint32_t const*, uint32_t*, int32_t) override { return false; }
  int32_t ApplyImportTransform(uint32_t const*, uint32_t*, int32_t, int32_t, int32_t) override { return 0; }
  bool ConvertCMYKtoRGB(void const*, void*, int32_t) override { return false; }
  bool ConvertRGBtoRGB(void const*, void*, int32_t) override { return false; }
  bool ConvertRGBtoHexachrome(void const*, uint8_t*, int32_t) override { return false; }
  int32_t OutputPreview(CMBitMap const&, uint32_t*, CMRect const&) override { return 0; }
  int32_t GetID() const override { return 99; }
};

// Fill and stroke in each colour model: a plate paints its ink in grey, the CMYK printing profile
// in CMYK, and RGB otherwise (also when the profile converts nothing). Red fill, blue stroke.
TEST_F(ShapesTest, PaintOperators) {
  // Times the stroke width of 2 set below, this gives the 3.000000 in the stroke lines.
  print_page_state().ps_line_width_scale = 1.5f;
  ComplementInks engine;
  // no_conversion never has an engine registered. It is a profile that is set but converts
  // nothing, which must end in RGB.
  CTessaryCMM profile, no_conversion;
  profile.RegisterCML(&engine);
  enum Profile { kNone, kWorking, kBroken };
  // Grey is the reverse of ink. Red has no cyan, so plate 0 fills with 1.000000, and full yellow,
  // so plate 2 fills with 0.000000. Plates -1 and -2 both mean colour. With fill and stroke
  // together, the fill sits between gsave and grestore because filling consumes the path the
  // stroke still needs. A shape with neither flag writes nothing, on a plate or in colour.
  struct Case {
    uint32_t flags;
    short plate;
    Profile cmyk;
    char const* text;
  } const cases[] = {
      {kCruiserFilled | kCruiserStroked | kShapeEvenOdd, -1, kNone,
       "  gsave\r    1.000000 0.000000 0.000000 rgb eofill\r  grestore\r  0.000000 0.000000 1.000000 rgb 1 2 "
       "3.000000 s\r"},
      {kCruiserStroked, -2, kNone, "  0.000000 0.000000 1.000000 rgb 1 2 3.000000 s\r"},
      {0, -1, kNone, ""},
      {0, 0, kWorking, ""},
      {kCruiserFilled, 0, kWorking, "  1.000000 setgray fill\r"},
      {kCruiserFilled, 2, kWorking, "  0.000000 setgray fill\r"},
      {kCruiserStroked, 1, kWorking, "  0.000000 setgray 1 2 3.000000 s\r"},
      {kCruiserFilled | kCruiserStroked, 0, kWorking,
       "  gsave\r    1.000000 setgray fill\r  grestore\r  0.000000 setgray 1 2 3.000000 s\r"},
      {kCruiserFilled, -1, kWorking, "  0.000000 1.000000 1.000000 0.000000 cmyk fill\r"},
      {kCruiserStroked, -1, kWorking, "  1.000000 1.000000 0.000000 0.000000 cmyk 1 2 3.000000 s\r"},
      {kCruiserFilled | kCruiserStroked, -2, kWorking,
       "  gsave\r    0.000000 1.000000 1.000000 0.000000 cmyk fill\r  grestore\r"
       "  1.000000 1.000000 0.000000 0.000000 cmyk 1 2 3.000000 s\r"},
      {kCruiserFilled, -1, kBroken, "  1.000000 0.000000 0.000000 rgb fill\r"},
  };
  for (auto const& c : cases) {
    out.pieces.clear();
    separation_hooks().printing_pcp = c.cmyk == kWorking  ? &profile
                                      : c.cmyk == kBroken ? &no_conversion
                                                          : nullptr;
    shape* s = make_shape("", {{0, 0}, {1, 1}}, c.flags);
    s->stroke_width = 2 * kOne;
    // The low digit is the cap and the high digit the join, written as "1 2" before the width.
    s->cap_join = 0x21;  // round cap, bevel join
    // Writes the paint only, not the outline, so the expected texts hold no path.
    paint_ps_path(&out, s, c.plate);
    EXPECT_EQ(out.text(), c.text) << "flags " << c.flags << ", plate " << c.plate << ", profile " << c.cmyk;
    delete s;
  }
}

// Each channel lands on its own ink: the fill colour reaches the profile in the byte order the
// engine reads (so red is no ink of cyan, blue no ink of yellow), on any host.
TEST_F(ShapesTest, CmykFillLinesFollowEachChannel) {
  ComplementInks engine;
  CTessaryCMM profile;
  profile.RegisterCML(&engine);
  separation_hooks().printing_pcp = &profile;
  struct Case {
    uint32_t fill;
    char const* text;
  } const cases[] = {
      {0xFF0000, "  0.000000 1.000000 1.000000 0.000000 cmyk fill\r"},
      {0x00FF00, "  1.000000 0.000000 1.000000 0.000000 cmyk fill\r"},
      {0x0000FF, "  1.000000 1.000000 0.000000 0.000000 cmyk fill\r"},
      {0xFF3366, "  0.000000 0.800000 0.600000 0.000000 cmyk fill\r"},
      {0x000000, "  1.000000 1.000000 1.000000 0.000000 cmyk fill\r"},
  };
  for (auto const& c : cases) {
    out.pieces.clear();
    shape* s = make_shape("", {{0, 0}, {1, 1}}, kCruiserFilled);
    s->fill_color = c.fill;
    paint_ps_path(&out, s, -1);
    EXPECT_EQ(out.text(), c.text) << std::hex << c.fill;
    delete s;
  }
}

// Holes are outlined with their shape, before its paint.
TEST_F(ShapesTest, ChildShapesShareThePaint) {
  shape* s = make_shape("Ring", {{0, 0}, {10, 0}, {10, 10}}, kCruiserFilled | kShapeEvenOdd);
  // The hole has neither fill nor stroke of its own, so any paint in the text comes from the ring.
  shape* hole = make_shape("hole", {{2, 2}, {4, 2}, {4, 4}}, 0);
  insqueue(s->subshapes.prev, hole);
  print_shape(&out, s, 1, 1, 0, 0, -1);
  std::string const text = out.text();
  EXPECT_EQ(count_of(text, " m\r"), 2);
  EXPECT_EQ(count_of(text, "cp\r"), 2);
  // Both outlines must be closed before the one fill, or the even-odd rule would have no inner
  // path to leave out.
  EXPECT_LT(text.rfind("cp\r"), text.find("eofill"));
  EXPECT_EQ(count_of(text, "% "), 1);  // the children's names are not the shape's
  delete s;
}

// Adds a document of its own as the main buffer and clears the text hooks, which the scoped hook
// puts back when the fixture is destroyed.
struct ShapeLayerTest : ShapesTest {
  ScopedHook<TextRendererHooks> texts{text_renderer_hooks(), TextRendererHooks{}};
  canvas* doc = new canvas;
  canvas* kept_main = canvas::main_buffer;
  void SetUp() override {
    doc->is_document = true;
    canvas::main_buffer = doc;
  }
  // The main buffer is restored before the document is deleted, so the global never points at a
  // deleted canvas. This override hides the base one, which has to be called for the page state
  // and hooks to be restored.
  void TearDown() override {
    canvas::main_buffer = kept_main;
    delete doc;
    ShapesTest::TearDown();
  }
  // Inserts after the queue's last member, so items lie in the order they are added, bottom first.
  template <class T>
  T* add(cruiser_group* into, T* item) {
    insqueue(into->members.prev, item);
    return item;
  }
  cruiser_group* add_group(cruiser_group* into, uint32_t flags) {
    auto* g = new cruiser_group;
    g->kind = kCruiserGroup;
    g->flags = flags;
    return add(into, g);
  }
};

// Visible shapes that print as paths, bottom up, groups entered; hidden ones, those inside a hidden
// group and those composited into the pixels are left out. A text layer prints through shapes of
// its own that are gone afterwards.
TEST_F(ShapeLayerTest, WalkOfTheLayers) {
  // Static so that the hook below can count without capturing anything. It is set to zero apart
  // from its declaration because a static is initialised only once, even if the test runs
  // repeatedly in one process.
  static int conversions = 0;
  conversions = 0;
  // Puts its glyph in the group it is handed, not in the document, so the glyph can be printed in
  // the text layer's place without joining the layers.
  text_renderer_hooks().generate_shapes = [](text_cruiser*, canvas*, cruiser_group* into) {
    ++conversions;
    insqueue(into->members.prev, make_shape("glyph", {{0, 0}, {1, 0}, {1, 1}}, kCruiserFilled));
  };
  add(doc, make_shape("bottom", {{0, 0}, {1, 1}, {2, 0}}, kCruiserFilled));
  add(doc, make_shape("hidden", {{0, 0}, {1, 1}, {2, 0}}, kCruiserFilled | kCruiserHidden));
  add(doc, make_shape("composited", {{0, 0}, {1, 1}, {2, 0}}, kCruiserFilled | kCruiserRasterizeMark));
  add(add_group(doc, kCruiserHidden),
      make_shape("in hidden group", {{0, 0}, {1, 1}, {2, 0}}, kCruiserFilled));
  add(add_group(doc, 0), make_shape("in group", {{0, 0}, {1, 1}, {2, 0}}, kCruiserFilled));
  auto* text = add(doc, new text_cruiser);
  add(doc, make_shape("top", {{0, 0}, {1, 1}, {2, 0}}, kCruiserStroked));

  // The offsets 12 and 34 appear in the opening translate, and the scale of 1 -1 after it turns
  // the vertical axis over, as the shapes' coordinates grow downwards.
  print_shape_layer(&out, doc, 1, 1, 12, 34, -1);
  ASSERT_GE(out.pieces.size(), 3u);
  EXPECT_EQ(out.pieces[0], "%% begin shape layer\r");
  EXPECT_EQ(out.pieces[1], "gsave 12 34 height fact mul add translate 1 -1 scale\r");
  EXPECT_EQ(out.pieces.back(), "grestore\r%% end shape layer\r");
  // Collects the name lines only: the layer's own marks start with two percent signs and do not
  // match "% ".
  std::vector<std::string> names;
  for (auto const& p : out.pieces)
    if (p.rfind("% ", 0) == 0) names.push_back(p);
  EXPECT_EQ(names, (std::vector<std::string>{"% bottom\r", "% in group\r", "% glyph\r", "% top\r"}));
  EXPECT_EQ(conversions, 1);
  // Three plain shapes, two groups, the text and the top shape make 7. Shapes inside a group count
  // in the group, so a glyph left in the document would make 8.
  EXPECT_EQ(countqueue(&doc->members), 7);
  bool text_kept = false;
  // Compares addresses, so the same text layer has to be there, not a replacement.
  for (queue* q = doc->members.next; q != &doc->members; q = q->next) text_kept |= q == text;
  EXPECT_TRUE(text_kept);
}

}  // namespace
