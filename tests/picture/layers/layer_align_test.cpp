// Aligning selected items: the offsets of each code, layers placed by their visible content, items
// that neither widen the target nor move, the undo frame and token 172.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picture/commands/LayerAlign.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/StreamHelpers.h"
#include "scripting/tokens/TokenStream.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

// Leading codes give target_lo - lo and trailing ones target_hi - hi. The centred results fit half
// the difference of the two edge sums, cut towards zero: (0 + 6 - 0 - 3) / 2 gives 1 and (0 + 3 -
// 0 - 6) / 2 gives -1. In the 16.16 case 0x40000000 + 0x7FFF0000 already passes INT32_MAX, so the
// sums need more than 32 bits.
TEST(AlignOffset, EachCodeAgainstItsTarget) {
  struct Case {
    char const* what;
    short code;
    int32_t target_lo, target_hi, lo, hi, expected;
  };
  Case const cases[] = {
      {"leading edges", 0, 10, 20, 15, 18, -5},
      {"trailing edges", 2, 10, 20, 15, 18, 2},
      {"unchanged", 3, 10, 20, 15, 18, 0},
      {"3 wide in 6 wide: 1.5 towards zero", 1, 0, 6, 0, 3, 1},
      {"6 wide in 3 wide: -1.5 towards zero", 1, 0, 3, 0, 6, -1},
      {"a centred item stays", 1, 0, 10, 3, 7, 0},
      {"16.16 sums past 32 bits", 1, 0x40000000, 0x7FFF0000, 0x40000000, 0x7FFF0000, 0},
      {"far-out trailing edges", 2, 0x7FFF0000, 0x7FFF0000, -0x10000, 0x10000, 0x7FFE0000},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(align_offset_for(c.code, c.target_lo, c.target_hi, c.lo, c.hi), c.expected);
  }
}

class LayerAlignTest : public UndoTest {
 protected:
  // A transparent layer over document columns [left, left + width) with opaque content over the
  // document columns [from, to) of its first row.
  layer* with_content(char const* n, short left, short width, short from, short to) {
    layer* l = make_layer(0, left, 20, width, 0xFF000000);
    // Pixels are addressed in store columns, hence h - left. The span must lie within [left, left
    // + width); an empty span leaves the layer fully transparent.
    for (int h = from; h < to; ++h) set_pixel(l, kColourPlane, 0, h - left, 0x00FFFFFF);
    l->name = TKVStringUTF8(n);
    l->selected = true;
    return l;
  }
  static Rect content(cruiser* l) {
    Rect r{};
    EXPECT_TRUE(compute_minimum_picture_bounds(static_cast<picture*>(l), &r));
    return r;
  }
  SessionChannelPtr recording = open_memory_writer(true);
};

TEST_F(LayerAlignTest, LayersAlignByTheirVisibleContent) {
  fill(doc, {with_content("A", 0, 50, 0, 10), with_content("B", 90, 50, 100, 110)});
  ASSERT_EQ(content(find(doc, "B")).left, 100);
  align_proc(kAlignTrailing, kAlignUnchanged);
  // B's store reaches column 140 but its content ends at 110. Stopping at 110 shows that the
  // target comes from the visible pixels and not from the bounds.
  EXPECT_EQ(content(find(doc, "A")).right, 110);
  EXPECT_EQ(content(find(doc, "B")).right, 110);
  EXPECT_EQ(content(find(doc, "A")).top, 0) << "vertically unchanged";
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 172);
}

TEST_F(LayerAlignTest, ATransparentLayerIsMeasuredByItsBoundsAndTextIsLeftOut) {
  layer* clear = make_layer(50, 50, 10, 20, 0xFF000000);
  clear->selected = true;
  Rect r{};
  // With no visible pixel there is no content rectangle, so this layer enters the target by its
  // bounds, columns 50 to 70 and rows 50 to 60.
  EXPECT_FALSE(compute_minimum_picture_bounds(clear, &r));
  layer* text = leaf("T", Rect{0, -500, 10, 900});
  text->kind = kCruiserText;
  text->selected = true;
  fill(doc, {with_content("C", 0, 30, 5, 10), clear, text});
  align_proc(kAlignLeading, kAlignLeading);
  // The target is columns 5 to 70 and rows 0 to 60: the text did not widen it.
  EXPECT_EQ(clear->bounds.left, 5);
  EXPECT_EQ(clear->bounds.top, 0);
  EXPECT_EQ(clear->bounds.right, 25);
  EXPECT_EQ(content(find(doc, "C")).left, 5);
  EXPECT_EQ(text->bounds.left, -500) << "text does not move";
}

TEST_F(LayerAlignTest, UnchangedCodesMoveNothingButStillCount) {
  layer* a = with_content("A", 0, 50, 0, 10);
  fill(doc, {a, with_content("B", 90, 50, 100, 110)});
  // Nothing moves, yet the command still leaves one undo entry and marks the document changed.
  align_proc(kAlignUnchanged, kAlignUnchanged);
  EXPECT_EQ(a->bounds.left, 0);
  EXPECT_EQ(countqueue(&doc->undo_list), 1);
  EXPECT_TRUE(doc->changed);
}

TEST_F(LayerAlignTest, TokenParsesClampedPrintsAndPlays) {
  script_handler const handlers[] = {proc_align};
  ASSERT_TRUE(initialize_scripts(handlers));
  recording = open_memory_writer(true);
  int const index = find_keyword("align");
  ASSERT_GE(index, 0);
  auto parse = [&](std::string line, session_channel* to) {
    // The handler advances through the text by this cursor. It points into the by-value string,
    // which lives until the handler returns.
    char* cursor = line.data();
    return script_tables()->kw_table[size_t(index)].handler(kHandlerParseText, to, nullptr, &cursor, false);
  };
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(parse(" h_just 9 v_just -2\r", writer.get()));
  // Big-endian record: token 172, two zero bytes, then 12, the size of the whole record with its 8
  // header bytes and 4 payload bytes. The payload is the horizontal code, 9 clamped to 3, and the
  // vertical one, -2 clamped to 0.
  Bytes const clamped = {0, 172, 0, 0, 0, 0, 0, 12, 0, 3, 0, 0};
  EXPECT_EQ(bytes_of(*writer), clamped);
  // Both keywords are required, h_just first, each with a number and nothing after them. A refused
  // line must leave the output empty.
  for (char const* bad :
       {" v_just 1 h_just 1\r", " h_just 1\r", " h_just x v_just 1\r", " h_just 1 v_just 1 z\r"}) {
    SCOPED_TRACE(bad);
    reset_script_parse_error();
    auto nothing = open_memory_writer(false);
    EXPECT_FALSE(parse(bad, nothing.get()));
    EXPECT_TRUE(bytes_of(*nothing).empty());
  }

  char* text = nullptr;
  size_t size = 0;
  // The buffer and size of open_memstream are valid only after a flush or close, so the stream is
  // closed before the text is read, and the caller frees the buffer.
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(clamped);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_align(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  EXPECT_EQ(std::string(text, size), "align h_just 3 v_just 0\n");
  std::free(text);

  // The list editor's mode reads the payload too, and a cut one fails.
  for (auto [stream, whole] :
       {std::pair{clamped, true}, std::pair{Bytes(clamped.begin(), clamped.end() - 1), false}}) {
    auto editor = open_memory_reader(stream);
    // The header is consumed first because proc_align expects the reader at the payload. The cut
    // stream still passes here, with 8 of its 11 bytes, and fails in the handler, where 3 payload
    // bytes remain of 4.
    ASSERT_EQ(session_get_bytes(editor.get(), &header, 8, kValueHeader), kReadOk);
    EXPECT_EQ(proc_align(kHandlerEditorElement, editor.get(), &header, nullptr, false), whole);
  }

  layer* a = with_content("A", 0, 50, 0, 10);
  layer* b = with_content("B", 90, 50, 100, 110);
  // Origin and bounds shift together, so the store keeps its 20 rows and B's content sits in
  // document row 7, below A's in row 0.
  b->origin_v = 7;
  b->bounds.top = 7;
  b->bounds.bottom = 27;
  fill(doc, {a, b});
  Bytes const top_edges = {0, 172, 0, 0, 0, 0, 0, 12, 0, 3, 0, 0};
  auto play = open_memory_reader(top_edges);
  ASSERT_EQ(session_get_bytes(play.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_align(kHandlerPlayBack, play.get(), &header, nullptr, false));
  EXPECT_EQ(content(b).top, 0);
  EXPECT_EQ(bytes_of(*recording), top_edges) << "played back, the token is recorded again";
  terminate_scripts();
}

}  // namespace
}  // namespace picturetest
