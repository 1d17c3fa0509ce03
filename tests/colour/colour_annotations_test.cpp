// Colour labels made by the colour subsystem: their names from the colour set with the asterisk
// rule, where a label on a layer is kept, and token 87's text form.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "colour/ColorSets.h"
#include "colour/ColourAnnotations.h"
#include "colour/CurrentColors.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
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
