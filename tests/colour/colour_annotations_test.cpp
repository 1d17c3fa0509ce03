// Colour labels made by the colour subsystem: their names from the colour set with the asterisk
// rule, where a label on a layer is kept, and token 87's text form; the text box's place, the
// picture a new label goes to, and the labels' PostScript with the names escaped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "colour/AnnotationPrint.h"
#include "colour/ColorSets.h"
#include "colour/ColourAnnotations.h"
#include "colour/CurrentColors.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/Queue.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"

namespace {

std::string const k31(31, 'n');
std::string const k40 = std::string(40, 'm');

class ColourAnnotations : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(make_new_color_set());
    for (auto [name, colour] :
         {std::pair{std::string("Red"), 0xFF0000u}, std::pair{k31, 0x00FF00u}, std::pair{k40, 0x0000FFu}})
      ASSERT_TRUE(add_color_to_set(name, colour, kNoAltColor, false, false, 0, 0, 0));
  }
  void TearDown() override {
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
  }
  ScopedRestore<ColourState> colours_{colour_state};
};

TEST_F(ColourAnnotations, NamesCarryAnAsteriskUnlessExact) {
  struct Case {
    std::uint32_t colour;
    std::string text;
  } const cases[] = {
      {0xFF0000, "Red"},
      {0xF00000, "Red*"},
      {0x00FF00, k31},
      {0x00F000, std::string(30, 'n') + "*"},  // the field is full: the asterisk takes the last place
      {0x0000FF, std::string(31, 'm')},
  };
  for (Case const& c : cases) {
    annotation_record a;
    std::memset(a.text, 'x', sizeof a.text);
    name_annotation(a, c.colour);
    EXPECT_EQ(std::string(a.text), c.text) << std::hex << c.colour;
    EXPECT_EQ(a.text[kAnnotationTextSize - 1], 0);
  }
}

std::string print_tokens(std::vector<std::uint8_t> const& script) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(script);
  token_header h{};
  while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk)
    if (!proc_annotation(kHandlerPrintText, reader.get(), &h, nullptr, false)) break;
  script_output_file() = nullptr;
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

std::vector<std::uint8_t> parse(std::string line) {
  auto writer = open_memory_writer(false);
  char* cursor = line.data();
  if (!proc_annotation(kHandlerParseText, writer.get(), nullptr, &cursor, false)) return {};
  auto const bytes = memory_stream_bytes(*writer);
  return {bytes.begin(), bytes.end()};
}

TEST(AnnotationToken, TextFormRoundTripsAndBadLinesWriteNothing) {
  std::vector<std::uint8_t> const token = parse(" source x 12 y -3 dest x 40 y 7\r");
  ASSERT_EQ(token.size(), 16u);
  EXPECT_EQ(print_tokens(token), "annotation source x 12 y -3 dest x 40 y 7\n");
  EXPECT_EQ(parse(" source x 99999 y 0 dest x 0 y 0\r").size(), 16u) << "clamped, not wrapped";
  EXPECT_EQ(print_tokens(parse(" source x 99999 y 0 dest x 0 y 0\r")),
            "annotation source x 32767 y 0 dest x 0 y 0\n");
  for (char const* bad : {" source x 1 y 2\r", " dest x 1 y 2 source x 3 y 4\r",
                          " source x 1 y 2 dest x 3 y 4 more\r", " source x one y 2 dest x 3 y 4\r"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(parse(bad).empty());
  }
}

TEST_F(ColourAnnotations, ALabelOnALayerKeepsItsPointsInTheLayersCoordinates) {
  canvas* doc = make_picture(20, 20, TKVStringUTF8(), 0x00F00000, false);
  ASSERT_TRUE(doc);
  layer* l = make_picture_scrap(5, 5, 0);
  l->bounds = {4, 6, 9, 11};
  l->origin_v = 4;
  l->origin_h = 6;
  insqueue(doc->members.prev, l);
  auto writer = open_memory_writer(true);
  annotation_record* a = make_annotation(doc, l, {5, 7}, {15, 17});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->src.v, 1);
  EXPECT_EQ(a->src.h, 1);
  EXPECT_EQ(a->dest.v, 11);
  EXPECT_EQ(a->dest.h, 11);
  EXPECT_EQ(countqueue(&l->annotations), 1);
  annotation_record* on_doc = make_annotation(doc, doc, {1, 2}, {3, 4});
  ASSERT_TRUE(on_doc);
  EXPECT_EQ(on_doc->src.h, 2);
  EXPECT_STREQ(on_doc->text, "Red*");
  EXPECT_EQ(make_annotation(doc, nullptr, {1, 2}, {3, 4}), nullptr);
  doc->Dispose();
}

}  // namespace

namespace {

// The text box beside a label's end, in window pixels, for a text 40 pixels wide.
TEST(AnnotationTextBox, SitsBelowAboveOrBesideTheLinesEnd) {
  struct Case {
    const char* name;
    Point src, dest;
    Rect box;
  } const cases[] = {
      // 20 pixels straight down: 2 below the end, centred on it.
      {"down", {10, 100}, {30, 100}, {32, 78, 44, 122}},
      {"up", {30, 100}, {10, 100}, {-4, 78, 8, 122}},
      // Straight to the left: the right edge on the end, 9 above it.
      {"left", {50, 100}, {50, 60}, {41, 16, 53, 60}},
      {"right", {50, 60}, {50, 100}, {41, 100, 53, 144}},
      // As steep as it is wide counts as vertical; no length at all as well, above.
      {"diagonal", {0, 0}, {10, 10}, {12, -12, 24, 32}},
      {"no length", {5, 5}, {5, 5}, {-9, -17, 3, 27}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Rect const r = compute_annotation_text_rect(c.src, c.dest, 40);
    EXPECT_EQ(r.top, c.box.top);
    EXPECT_EQ(r.left, c.box.left);
    EXPECT_EQ(r.bottom, c.box.bottom);
    EXPECT_EQ(r.right, c.box.right);
  }
  // Odd widths halve toward zero.
  EXPECT_EQ(compute_annotation_text_rect({0, 0}, {20, 0}, 7).left, -5);
}

// The label goes to the topmost image layer the point shows through, else to the document.
TEST(AnnotationTarget, TheTopmostLayerThatShowsAtThePointTakesTheLabel) {
  struct Case {
    const char* name;
    std::uint16_t opacity;
    bool use_mask, inverted, obeys, mode2;
    std::uint32_t layer_top, doc_top;
    bool on_layer;
  } const cases[] = {
      {"plain", 65535, false, false, false, false, 0x00, 0x00, true},
      {"fully transparent", 0, false, false, false, false, 0x00, 0x00, false},
      {"masked out", 65535, true, false, false, false, 0xFF, 0x00, false},
      {"masked out, inverted", 65535, true, true, false, false, 0x00, 0x00, false},
      {"mask lets through", 65535, true, false, false, false, 0x80, 0x00, true},
      {"obeys, document byte 255", 65535, false, false, true, false, 0x00, 0xFF, true},
      {"obeys, document byte 0", 65535, false, false, true, false, 0x00, 0x00, false},
      {"obeys in mode 2, document byte 0", 65535, false, false, true, true, 0x00, 0x00, true},
      {"obeys in mode 2, document byte 255", 65535, false, false, true, true, 0x00, 0xFF, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    canvas* doc = make_picture(20, 20, TKVStringUTF8(), c.doc_top << 24 | 0x00F00000, false);
    ASSERT_TRUE(doc);
    layer* l = make_picture_scrap(5, 5, c.layer_top << 24);
    l->bounds = {4, 6, 9, 11};
    l->opacity = c.opacity;
    l->use_mask = c.use_mask;
    l->mask_inverted = c.inverted;
    l->selection_limits_drawing = c.obeys;
    l->draw_outside_selection = c.mode2;
    insqueue(doc->members.prev, l);
    EXPECT_EQ(annotation_target(doc, {5, 7}), c.on_layer ? static_cast<picture*>(l) : doc);
    EXPECT_EQ(annotation_target(doc, {1, 1}), doc) << "outside the layer";
    doc->Dispose();
  }
}

// Labels in PostScript: the set-up, each label's line and text placed as the window places it, the
// layers' labels in document coordinates, and a name that could end the string escaped.
TEST(AnnotationPrinting, LinesAndTextsInDocumentCoordinatesWithTheTextEscaped) {
  canvas* doc = make_picture(100, 100, TKVStringUTF8(), 0x00FFFFFF, false);
  ASSERT_TRUE(doc);
  auto* a = new annotation_record;
  a->src = {10, 20};
  a->dest = {30, 20};
  std::strcpy(a->text, "Red (deep) \\ 1");
  insqueue(doc->annotations.prev, a);
  layer* l = make_picture_scrap(5, 5, 0);
  l->bounds = {40, 50, 45, 55};
  insqueue(doc->members.prev, l);
  auto* b = new annotation_record;
  b->src = {1, 2};
  b->dest = {1, 12};
  std::strcpy(b->text, "Ochre)show\rquit(");
  insqueue(l->annotations.prev, b);
  std::string out;
  print_annotations(
      doc, doc, [&out](const std::string& line) { out += line; }, [](const char*) { return short(50); }, 2.0,
      1.0);
  // w = floor(50 x 3.0 / 2.0 x 0.67) = 50.
  EXPECT_EQ(out,
            "0 setgray\r0.5 setlinewidth\rcurrentfont 0.75 fact div scalefont setfont\r"
            "newpath 20 10 moveto\r20 30 lineto stroke\r-5 41 moveto\r"
            "gsave -5 41 translate 1 -1 scale (Red \\(deep\\) \\\\ 1) show grestore\r"
            "newpath 52 41 moveto\r62 41 lineto stroke\r64 41 moveto\r"
            "gsave 64 41 translate 1 -1 scale (Ochre\\)show\\015quit\\() show grestore\r");
  doc->Dispose();
}

}  // namespace
