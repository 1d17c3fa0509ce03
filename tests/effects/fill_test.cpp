// The Fill effect without its dialog: what it fills on the canvas, through a rectangular or shaped
// selection, on a layer and on a mask channel; its undo step and token; the checkerboard; and the
// three tokens, whose sources are only the four the fill knows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "colour/CurrentColors.h"
#include "effect_document.h"
#include "effects/fill/Fill.h"
#include "materials/weaves/WeaveRender.h"
#include "materials/weaves/Weaving.h"
#include "picture/records/CanvasRecords.h"
#include "raster/colour/ColourMix.h"
#include "raster/Queue.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "selection/masks/MaskList.h"
#include "selection/FillSourceHooks.h"
#include "selection/masks/MaskStore.h"
#include "selection/fills/RegionFills.h"

namespace effecttest {
namespace {

// The top byte is zero, so the value compares directly with a filled pixel whose selection byte is
// 0; on a layer the same zero byte means opaque.
constexpr uint32_t kRed = 0x00FF0000;

// Each test starts from a full-opacity fill with the current colour, red. A test that wants a
// different source or opacity sets the globals or passes the arguments itself.
class FillTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    fore_rgb_color = kRed;
    fill_with = kFillColour;
    fill_opacity = 1.0;
  }
  // These members are built before SetUp runs, so they save the globals' values from before the
  // fixture changes them, and they put them back when the fixture is destroyed. No colour, source
  // or opacity carries over into the next test.
  ScopedRestore<short> with{fill_with};
  ScopedRestore<double> opacity{fill_opacity};
  ScopedRestore<uint32_t> colour{fore_rgb_color};
};

// The token 145 that every fill records, worked out by hand: header, source, opacity as an
// extended real in 12 bytes.
Bytes Token145(short with, bool full) {
  // The length field counts the whole token: 8 bytes of header, 2 of source and 12 of opacity make
  // 22.
  Bytes b = {0, 145, 0, 0, 0, 0, 0, 22, 0, std::uint8_t(with)};
  // The stream's extended form: the exponent word twice, then the significand's words, each word
  // low byte first.
  const Bytes one = {0xFF, 0x3F, 0xFF, 0x3F, 0, 0x80, 0, 0, 0, 0, 0, 0};
  // Halving the value only lowers the exponent by one, from 0x3FFF to 0x3FFE; the significand
  // stays 0x8000 followed by zeros.
  const Bytes half = {0xFE, 0x3F, 0xFE, 0x3F, 0, 0x80, 0, 0, 0, 0, 0, 0};
  // Both arms are const lvalues of the same type, so the conditional names the vector itself and
  // not a copy. That is what lets begin() and end() from two separate expressions belong to the
  // same container.
  b.insert(b.end(), (full ? one : half).begin(), (full ? one : half).end());
  return b;
}

TEST_F(FillTest, FillsWhatTheSelectionLeavesOpenAndKeepsTheSelectionBytes) {
  struct Case {
    const char* name;
    void (*select)(FillTest&);
    // Whether (x, y) is to take the colour; its selection byte.
    bool (*filled)(int x, int y);
    // The byte is returned in the low eight bits; the comparison below shifts it up by 24.
    uint32_t (*top)(int x, int y);
  };
  const Case cases[] = {
      {"no selection: all", [](FillTest&) {}, [](int, int) { return true; }, [](int, int) { return 0u; }},
      {"rectangle",
       [](FillTest& t) {
         t.SelectRectangle(Rect{5, 10, 15, 30});
       },
       [](int x, int y) { return y >= 5 && y < 15 && x >= 10 && x < 30; }, [](int, int) { return 0u; }},
      {"oval",
       [](FillTest& t) {
         // An ellipse of mask bytes 0 inside, 255 outside, over 20 x 30 at (4, 6).
         for (int y = 0; y < kHeight; ++y)
           for (int x = 0; x < kWidth; ++x) {
             // The centre is (21, 14) with radii 15 across and 10 down, and the added 0.5 samples
             // the middle of a pixel. On row 14, x = 6 gives dx = -14.5 / 15 and lies inside,
             // while x = 5 gives -15.5 / 15 and lies outside, so the ellipse just fits the
             // rectangle selected below.
             const double dx = (x + 0.5 - 21) / 15.0, dy = (y + 0.5 - 14) / 10.0;
             t.Put(x, y, (dx * dx + dy * dy <= 1 ? 0u : 0xFF000000u) | (t.At(x, y) & 0xFFFFFF));
           }
         t.SelectShape(Rect{4, 6, 24, 36});
       },
       [](int x, int y) {
         const double dx = (x + 0.5 - 21) / 15.0, dy = (y + 0.5 - 14) / 10.0;
         return dx * dx + dy * dy <= 1;
       },
       [](int x, int y) {
         const double dx = (x + 0.5 - 21) / 15.0, dy = (y + 0.5 - 14) / 10.0;
         return dx * dx + dy * dy <= 1 ? 0u : 0xFFu;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint();
    c.select(*this);
    // Taken after the selection is made, because the oval case rewrites the top bytes. An earlier
    // copy would differ from the canvas even where the fill touched nothing.
    const std::vector<uint32_t> before = All();
    do_fill(kFillColour, 1.0, true);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Outside the selection the whole 32-bit value must match, selection byte included;
        // inside, the colour is replaced and the selection byte is checked separately through top.
        const uint32_t want = c.filled(x, y) ? (c.top(x, y) << 24 | kRed) : before[size_t(y * kWidth + x)];
        ASSERT_EQ(At(x, y), want) << x << "," << y;
      }
    ASSERT_EQ(Frames(), 1);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextFill);
    undo(true);
    EXPECT_EQ(All(), before);
    EXPECT_EQ(bytes_of(*recording), Token145(kFillColour, true));
    // The token is still in the recording after the undo, so a new writer is needed for the next
    // case to find exactly one token.
    recording = open_memory_writer(true);
    // Clears all three selection flags so that one case's shape does not limit the next case's
    // fill.
    doc->selection_active = doc->rectangle_selection = doc->mask_selection = 0;
  }
  EXPECT_TRUE(log.alerts.empty());
}

TEST_F(FillTest, TheWeaveFillsFromTheFillRectanglesCornerAndNeedsAWeave) {
  ScopedRestore<FillSourceHooks> sources{fill_source_hooks()};
  FillSourceHooks& f = fill_source_hooks();
  f.weave_start = weave_start;
  f.weave_get = weave_get;
  f.weave_end = weave_end;
  // Asks for the global weave at each call, so the same hook answers no for the first fill and yes
  // once a weave has been set.
  f.has_weave = [] { return global_weaving() != nullptr; };
  Paint();
  set_global_weaving(nullptr, "");
  do_fill(kFillWeave, 1.0, true);
  // Paint gives each pixel its own index, y * kWidth + x, as its value, so a pixel that was
  // touched shows up at once.
  EXPECT_EQ(At(3, 2), uint32_t(2 * kWidth + 3)) << "no weave: nothing filled";
  set_global_weaving(new_weaving(), "twill");
  SelectRectangle(Rect{5, 10, 15, 30});
  do_fill(kFillWeave, 1.0, true);
  // The default twill: 3 x 3 cells, warp (black) where (thread - pick) mod 8 is 0, 1 or 3.
  for (int y = 5; y < 15; ++y)
    for (int x = 10; x < 30; ++x) {
      // The pattern is counted from the selection's corner (10, 5), not from the canvas origin.
      // The second modulo keeps the result from 0 to 7 when the pick is ahead of the thread: at
      // (10, 8) the difference is -1, which becomes 7 and is white, while (13, 5) gives 1 and is
      // black.
      const int d = (((x - 10) / 3 - (y - 5) / 3) % 8 + 8) % 8;
      EXPECT_EQ(At(x, y) & 0xFFFFFF, (d == 0 || d == 1 || d == 3) ? 0u : 0xFFFFFFu) << x << "," << y;
    }
  EXPECT_EQ(At(9, 5), uint32_t(5 * kWidth + 9)) << "outside the selection: untouched";
  EXPECT_TRUE(global_weaving()->drawdown.empty()) << "the fill ends the weave";
  set_global_weaving(nullptr, "");
}

TEST_F(FillTest, HalfOpacityMixesWithWhatWasThere) {
  Paint();
  Put(0, 0, 0x000000FF);
  fill_opacity = 0.5;
  do_fill(kFillColour, 0.5, true);
  // 32768 is one half on a scale of 65535: 0.5 * 65535 rounded to the nearest whole number.
  EXPECT_EQ(At(0, 0), mix_colors(0x000000FF, kRed, 32768));
  EXPECT_EQ(At(1, 0) >> 24, 0u) << "the selection byte stays";
  EXPECT_EQ(bytes_of(*recording), Token145(kFillColour, false));
}

TEST_F(FillTest, OnALayerOnlyThePartOverTheCanvasFillsAndBecomesOpaque) {
  // The order is top, left, bottom, right, so the layer is 20 wide and 15 high and covers rows -5
  // to 9 and columns 50 to 69.
  const Rect r{-5, 50, 10, 70};  // sticks out over the top and the right
  layer* l = make_floating_picture(doc, &r, 0xFF000000);
  ASSERT_NE(l, nullptr);
  l->bounds = r;
  // The origin is the document position of the layer's own pixel (0, 0). Subtracting it from a
  // document coordinate gives the layer's coordinate, as the lambda below does: document row 0 is
  // layer row content_top + 5.
  l->origin_h = short(r.left - l->content_left);
  l->origin_v = short(r.top - l->content_top);
  insqueue(doc->members.prev, l);
  set_floating_picture(doc, l);
  do_fill(kFillColour, 1.0, true);
  auto at = [&](int docX, int docY) { return l->color_db->GetPixel(docY - l->origin_v, docX - l->origin_h); };
  EXPECT_EQ(at(55, 0), kRed) << "over the canvas: filled, opaque";
  EXPECT_EQ(at(59, 9), kRed);
  EXPECT_EQ(at(55, -1), 0xFF000000u) << "above the canvas: untouched";
  EXPECT_EQ(at(60, 5), 0xFF000000u) << "right of the canvas: untouched";
  EXPECT_EQ(At(55, 0), 0x00FFFFFFu) << "the canvas under it stays";
}

TEST_F(FillTest, OnAMaskChannelTheValuesBecomeTheColoursLightness) {
  user_mask* channel = new_user_mask(doc, doc, nullptr);
  ASSERT_NE(channel, nullptr);
  mask_entry* row = new_mask(doc, doc, kMaskUser, nullptr, channel);
  ASSERT_NE(row, nullptr);
  select_mask(doc, row);
  const std::vector<uint32_t> before = All();
  do_fill(kFillColour, 1.0, true);
  uint32_t value = 0;
  get_mask_span(channel, 3, 3, 1, &value, 0);
  // Red counts for 30 percent, and the 50 rounds the division: 7700 / 100 gives 77.
  EXPECT_EQ(value & 0xFF, (255u * 30 + 50) / 100) << "red's lightness";
  EXPECT_EQ(All(), before) << "the colour stays";
  undo(true);
  // The variable still holds 77 from the first read, so the check passes only if this read really
  // delivers a different value.
  get_mask_span(channel, 3, 3, 1, &value, 0);
  EXPECT_NE(value & 0xFF, (255u * 30 + 50) / 100);
  select_mask(doc, nullptr);
}

TEST_F(FillTest, AGroupAsCurrentLayerChangesNothing) {
  auto* group = new cruiser_group;
  group->kind = kind_with(&LayerKind::group);
  insqueue(doc->members.prev, group);
  set_floating_picture(doc, group);
  Paint();
  const std::vector<uint32_t> before = All();
  do_fill(kFillColour, 1.0, true);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
  // The order matters: the document stops pointing at the group, then the group leaves the queue,
  // and only then is it deleted. Otherwise the document would keep a pointer to freed memory.
  set_floating_picture(doc, nullptr);
  remqueue(group);
  delete group;
}

TEST_F(FillTest, TheCheckerboardStartsWithAnInchSmallerCell) {
  layer* l = make_picture_scrap(30, 30, 0);
  ASSERT_NE(l, nullptr);
  // With a size of 11 the first cell covers columns 0 to 9, the second 10 to 20 and the third
  // starts at 21, which agrees with (x + 1) / 11 as the cell number. Rows count alike, and an even
  // sum of the two numbers takes the first colour, as at (10, 10).
  fill_with_checkerboard(l, kColourPlane, 0xE6E6E6, 0xCCCCCC, 11);
  auto at = [&](int x, int y) { return l->color_db->GetPixel(y, x); };
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(at(x, y), 0xE6E6E6u) << x << "," << y;
  EXPECT_EQ(at(10, 0), 0xCCCCCCu) << "the second cell starts at column 10";
  EXPECT_EQ(at(0, 10), 0xCCCCCCu);
  EXPECT_EQ(at(10, 10), 0xE6E6E6u);
  EXPECT_EQ(at(21, 0), 0xE6E6E6u) << "and the third 11 later";
  fill_with_checkerboard(nullptr, kColourPlane, 0, 0, 11);  // nothing, and no crash
  dispose_picture(l);
}

// Adds the script tables to the fill fixture, with helpers that turn a line into a token, run a
// token stream through its handlers and print it back as text.
class FillTokensTest : public FillTest {
 protected:
  void SetUp() override {
    FillTest::SetUp();
    script_handler const handlers[] = {proc_fill, proc_tessary3_fill, proc_p3_fill_with_opacity};
    ASSERT_TRUE(initialize_scripts(handlers));
    recording = open_memory_writer(true);
    reset_script_parse_error();
  }
  void TearDown() override {
    terminate_scripts();
    FillTest::TearDown();
  }
  // The line is taken by value because the handler needs a writable cursor into it. The keyword is
  // consumed here, and the handler reads its arguments from where the cursor stops. An unknown
  // keyword returns false before anything is written.
  bool Parse(std::string line, session_channel* to) {
    char* cursor = line.data();
    skwhit(&cursor);
    std::string keyword;
    while (std::isalnum(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
    const int index = find_keyword(keyword);
    if (index < 0) return false;
    return script_tables()->kw_table[size_t(index)].handler(kHandlerParseText, to, nullptr, &cursor, false);
  }
  bool Run(const Bytes& stream, short mode) {
    auto reader = open_memory_reader(stream);
    token_header header;
    // Each handler must consume its token's value from the same reader, so that the next 8 bytes
    // read are again a header. The loop ends, with success, when no full header can be read; a
    // missing or failing handler stops it with false.
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      script_handler h = handler_for_token(header);
      if (!h || !h(mode, reader.get(), &header, nullptr, false)) return false;
    }
    return true;
  }
  std::string Print(const Bytes& stream) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    EXPECT_TRUE(Run(stream, kHandlerPrintText));
    // The global is cleared before the stream is closed so that it never refers to a closed file.
    // The close must come before text and size are used, since open_memstream settles them only on
    // a flush or close, and the buffer is then the caller's to free.
    script_output_file() = nullptr;
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }
};

TEST_F(FillTokensTest, LinesBecomeTokensAndPrintBack) {
  struct Case {
    const char* line;
    Bytes token;
    const char* printed;
  } const cases[] = {
      // A token without a value prints as the current-colour fill, which parses to the long form.
      {"fill\r", {0, 48, 0, 0, 0, 0, 0, 8}, "fill with 0\n"},
      {"fill with 3\r", {0, 48, 0, 0, 0, 0, 0, 10, 0, 3}, "fill with 3\n"},
      {"fill_3 with 2\r", {0, 115, 0, 0, 0, 0, 0, 10, 0, 2}, "fill_3 with 2\n"},
      {"opac_fill_3 with 1 opacity 0.5\r", Token145(1, false), "opac_fill_3 with 1 opacity  0.50000\n"},
      {"opac_fill_3 with 0 opacity 1.00000\r", Token145(0, true), "opac_fill_3 with 0 opacity  1.00000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(Parse(c.line, writer.get()));
    EXPECT_EQ(bytes_of(*writer), c.token);
    EXPECT_EQ(Print(c.token), c.printed);
    // And the printed line parses back to the same token.
    auto again = open_memory_writer(false);
    ASSERT_TRUE(Parse(std::string(c.printed) + "\r", again.get()));
    // The 8-byte token has no value, and its printed line names source 0, so it parses back to 10
    // bytes and cannot equal the original.
    if (c.token.size() > 8) {
      EXPECT_EQ(bytes_of(*again), c.token);
    }
  }
  for (uint16_t token : {kTokenFill, kTokenFill3, kTokenOpacityFill3})
    EXPECT_EQ(script_tables()->to_table[token].requirements, kNeedsDocument);
}

TEST_F(FillTokensTest, OnlyTheFourSourcesAreTaken) {
  // Besides sources outside 0 to 3, the list has text left over after a complete line and a fill_3
  // without its value, which only plain fill may leave out.
  for (const char* line : {"fill with 4\r", "fill with -1\r", "fill_3 with 20\r", "fill_3 with 255\r",
                           "opac_fill_3 with 4 opacity 1\r", "fill with 1 more\r", "fill_3\r"}) {
    SCOPED_TRACE(line);
    // Clears the previous line's error, which would otherwise satisfy the error check below even
    // if this line set none.
    reset_script_parse_error();
    auto writer = open_memory_writer(false);
    EXPECT_FALSE(Parse(line, writer.get()));
    EXPECT_TRUE(bytes_of(*writer).empty());
    EXPECT_NE(script_parse_error().code, 0);
  }
  // A stored token with another source fails in playback: nothing is filled, nothing recorded and
  // the source stays.
  Paint();
  const std::vector<uint32_t> before = All();
  fill_with = kFillColour;
  // The last token carries source 3, which is within the range the parser takes; it is expected to
  // fail in playback, where this test sets up no source for it.
  for (const Bytes& token : {Bytes{0, 48, 0, 0, 0, 0, 0, 10, 0, 20}, Bytes{0, 115, 0, 0, 0, 0, 0, 10, 0, 255},
                             Bytes{0, 115, 0, 0, 0, 0, 0, 10, 0, 3}}) {
    EXPECT_FALSE(Run(token, kHandlerPlayBack));
    EXPECT_EQ(fill_with, kFillColour);
  }
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(FillTokensTest, PlayingBackFillsAndRecordsTheOpacityForm) {
  Paint();
  fill_opacity = 0.5;
  // "fill" without a value: the current colour at the current opacity.
  ASSERT_TRUE(Run(Bytes{0, 48, 0, 0, 0, 0, 0, 8}, kHandlerPlayBack));
  EXPECT_EQ(bytes_of(*recording), Token145(kFillColour, false));
  // "fill_3" leaves the opacity full afterwards.
  recording = open_memory_writer(true);
  ASSERT_TRUE(Run(Bytes{0, 115, 0, 0, 0, 0, 0, 10, 0, 0}, kHandlerPlayBack));
  EXPECT_EQ(fill_opacity, 1.0);
  // The first playback left this pixel a half mix, so pure red shows that fill_3 ran at full
  // opacity and did not use the 0.5 set above. It is also recorded as token 145, not as the 115
  // that was played.
  EXPECT_EQ(At(7, 7), kRed);
  EXPECT_EQ(bytes_of(*recording), Token145(kFillColour, true));
}

TEST_F(FillTokensTest, FillingFromTheCloneSourceLeavesTheOpacityFull) {
  ScopedRestore<FillSourceHooks> sources{fill_source_hooks()};
  fill_source_hooks().has_clone_source = [] { return true; };
  // Stands in for a clone source by giving the same colour for every pixel of the span, whatever
  // position is asked for.
  fill_source_hooks().clone_get = [](short, short, short count, uint32_t* out) {
    std::fill(out, out + count, 0x00123456u);
  };
  Paint();
  // Starts well below full, so both the reset to 1.0 and the unmixed clone colour at (9, 9) can
  // only come from the played token.
  fill_opacity = 0.25;
  ASSERT_TRUE(Run(Bytes{0, 115, 0, 0, 0, 0, 0, 10, 0, 2}, kHandlerPlayBack));
  EXPECT_EQ(fill_opacity, 1.0);
  EXPECT_EQ(fill_with, kFillClone) << "a played value stays the default";
  EXPECT_EQ(At(9, 9), 0x00123456u);
}

}  // namespace
}  // namespace effecttest
