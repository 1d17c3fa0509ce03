// New empty layers: where create_floater puts them and how it places and marks them, the undo frame
// and script token it records, New Layer's rectangle and alert, and token 288 as text and played.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/IndexString.h"
#include "picture/tree/LayerCreate.h"
#include "picture/tree/LayerCreateToken.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/StreamHelpers.h"
#include "scripting/tokens/TokenStream.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

unsigned char const* layer_names(short list, short) {
  static unsigned char const base[] = "\x08Layer %d";
  return list == 1 ? base : nullptr;
}

// The selection engine as these tests need it: a current layer makes a document floating, its
// selection flag says whether it has a selection.
LayerSelectionHooks fake_selection() {
  LayerSelectionHooks h;
  h.is_floating = [](canvas* doc) { return doc && doc->current_layer != nullptr; };
  h.is_selection = [](canvas* doc, bool*) { return doc && doc->selection_active != 0; };
  h.deselect_floater = [](canvas* doc, bool) { set_floating_picture(doc, nullptr); };
  h.select_floater = [](canvas* doc, cruiser* item, bool, bool, bool) { set_floating_picture(doc, item); };
  return h;
}

class LayerCreateTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    SetIndexStringSource(layer_names);
  }
  void TearDown() override {
    SetIndexStringSource(nullptr);
    UndoTest::TearDown();
  }
  ScopedHook<LayerSelectionHooks> selection_{layer_selection_hooks(), fake_selection()};
  SessionChannelPtr recording = open_memory_writer(true);
};

// A create-layer token as the stream holds it, worked out by hand: big-endian header and values.
Bytes token_288(std::uint16_t flag, short x, short y, short w, short h) {
  Bytes b = {0x01, 0x20, std::uint8_t(flag >> 8), std::uint8_t(flag), 0, 0, 0, 16};
  for (short v : {x, y, w, h}) {
    b.push_back(std::uint8_t(std::uint16_t(v) >> 8));
    b.push_back(std::uint8_t(v & 0xFF));
  }
  return b;
}

TEST_F(LayerCreateTest, ANewLayerGoesWhereItsCallerAsks) {
  struct Case {
    char const* current;  // the current layer before, none for ""
    bool above_current;
    char const* expected;
  };
  Case const cases[] = {
      {"", false, "A B(C) Layer 1"},   // the top of the list
      {"A", false, "A B(C) Layer 1"},  // the top, whatever is current
      {"A", true, "A Layer 1 B(C)"},   // right above the current layer
      {"B", true, "A B(C) Layer 1"},   // above the current layer at the top
      {"C", true, "A B(C) Layer 1"},   // above the image layer that holds the current one
      {"", true, "Layer 1 A B(C)"},    // no current layer: the bottom of the list
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string(c.current) + (c.above_current ? " above" : " top"));
    canvas* d = make_document(100, 100, 0);
    fill(d, {leaf("A"), holder("B", {leaf("C")})});
    if (*c.current) set_floating_picture(d, find(d, c.current));
    layer* l = create_floater(d, 0, 0, 10, 10, false, c.above_current, kNewLayerFill, false);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(shape_of(d), c.expected);
    // Standing above the current layer deselects it.
    if (c.above_current && *c.current) {
      EXPECT_EQ(d->current_layer, nullptr);
    }
    expect_tree_consistent(d);
    canvas::main_buffer = doc;
    extra.push_back(d);
  }
}

TEST_F(LayerCreateTest, TheLayerIsPlacedOverItsRectangle) {
  // The floating picture keeps a 50-pixel margin: the content begins max(edge, 0) + 50 into it.
  struct Case {
    int x, y, w, h;
  };
  for (Case const c : {Case{10, 20, 30, 40}, Case{-5, -7, 12, 3}, Case{0, 0, 720, 480}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    layer* l = create_floater(doc, c.x, c.y, c.w, c.h, false, false, 0x00123456, false);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->bounds.top, c.y);
    EXPECT_EQ(l->bounds.left, c.x);
    EXPECT_EQ(l->bounds.bottom, c.y + c.h);
    EXPECT_EQ(l->bounds.right, c.x + c.w);
    EXPECT_EQ(l->origin_h, c.x - (50 + std::max(c.x, 0)));
    EXPECT_EQ(l->origin_v, c.y - (50 + std::max(c.y, 0)));
    // The content's first pixel holds the fill.
    EXPECT_EQ(get_pixel(l, kColourPlane, c.y - l->origin_v, c.x - l->origin_h), 0x00123456u);
    EXPECT_EQ(l->kind, kCruiserImageLayer);
    EXPECT_EQ(l->opacity, 65535);
    EXPECT_EQ(l->use_mask, 1);
    EXPECT_EQ(l->depth, 1);
    EXPECT_TRUE(l->changed);
  }
}

TEST_F(LayerCreateTest, AWatercolourLayerHasItsSecondPlane) {
  layer* l = create_floater(doc, 0, 0, 8, 8, true, false, kNewLayerFill, false);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->kind, kCruiserWatercolour);
  EXPECT_EQ(l->layer_composite_method, 1);
  ASSERT_TRUE(l->plane_valid(kMaskPlane));
  EXPECT_EQ(get_pixel(l, kMaskPlane, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(bytes_of(*recording), token_288(1, 0, 0, 8, 8));
}

TEST_F(LayerCreateTest, OneUndoFrameRemovesTheLayerAndTheTokenIsRecorded) {
  fill(doc, {leaf("A")});
  layer* l = create_floater(doc, 3, 4, 5, 6, false, false, kNewLayerFill, true);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(doc->current_layer, l);
  undo_stack_entry* f = top_undo_frame(doc);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->menu_text_id, 288);
  EXPECT_EQ(bytes_of(*recording), token_288(0, 3, 4, 5, 6));
  undo(false);
  EXPECT_EQ(shape_of(doc), "A");
}

TEST_F(LayerCreateTest, NoLayerWithoutAnAreaOrADocument) {
  EXPECT_EQ(create_floater(doc, 0, 0, 0, 10, false, false, kNewLayerFill, false), nullptr);
  EXPECT_EQ(create_floater(doc, 0, 0, 10, -1, false, false, kNewLayerFill, false), nullptr);
  EXPECT_EQ(create_floater(nullptr, 0, 0, 10, 10, false, false, kNewLayerFill, false), nullptr);
  EXPECT_FALSE(doc->has_members());
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(LayerCreateTest, NewLayerCoversTheSelectionOrTheWholeDocument) {
  fill(doc, {leaf("A"), leaf("B")});
  set_floating_picture(doc, find(doc, "A"));
  // No selection: the whole document, right above the current layer.
  layer* whole = do_new_floater(false, true, kNewLayerFill);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->bounds.bottom, 480);
  EXPECT_EQ(whole->bounds.right, 720);
  EXPECT_EQ(shape_of(doc), "A Layer 1 B");
  EXPECT_EQ(doc->current_layer, whole) << "the new layer is selected";
  // A selection: its rectangle.
  doc->selection_active = 1;
  doc->selection_rect = {10, 20, 30, 60};
  layer* over = do_new_floater(false, true, kNewLayerFill);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->bounds.top, 10);
  EXPECT_EQ(over->bounds.left, 20);
  EXPECT_EQ(over->bounds.bottom, 30);
  EXPECT_EQ(over->bounds.right, 60);
  EXPECT_TRUE(log.alerts.empty());
  // An empty selection rectangle makes no layer: stop alert 590.
  doc->selection_rect = {10, 20, 10, 60};
  EXPECT_EQ(do_new_floater(false, true, kNewLayerFill), nullptr);
  EXPECT_EQ(log.alerts, std::vector<short>{590});
}

// A selection not made as a rectangle (an oval, a lasso, Select All before it noted one) has no
// rectangle of its own: the layer covers its paths' bounds instead of failing as if memory had run
// out.
TEST_F(LayerCreateTest, ASelectionWithoutARectangleGivesTheLayerItsBounds) {
  doc->selection_active = 1;
  doc->selection_rect = {0, 0, 0, 0};
  doc->selection_bounds = {40, 50, 90, 130};
  layer* l = do_new_floater(false, true, kNewLayerFill);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->bounds.top, 40);
  EXPECT_EQ(l->bounds.left, 50);
  EXPECT_EQ(l->bounds.bottom, 90);
  EXPECT_EQ(l->bounds.right, 130);
  EXPECT_TRUE(log.alerts.empty());
}

class CreateLayerTokenTest : public LayerCreateTest {
 protected:
  void SetUp() override {
    LayerCreateTest::SetUp();
    script_handler const handlers[] = {proc_create_floater};
    ASSERT_TRUE(initialize_scripts(handlers));
    recording = open_memory_writer(true);  // building the registries closed the channels
    reset_script_parse_error();
  }
  void TearDown() override {
    terminate_scripts();
    LayerCreateTest::TearDown();
  }
  bool parse(std::string line, session_channel* to) {
    char* cursor = line.data();
    skwhit(&cursor);
    std::string keyword;
    while (std::isalpha(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
    int index = find_keyword(keyword);
    if (index < 0) return false;
    keyword_entry const& e = script_tables()->kw_table[size_t(index)];
    return e.handler(kHandlerParseText, to, nullptr, &cursor, e.alternate != 0);
  }
  bool run(Bytes const& stream, short mode) {
    auto reader = open_memory_reader(stream);
    token_header header;
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      script_handler h = handler_for_token(header);
      if (!h || !h(mode, reader.get(), &header, nullptr, false)) return false;
    }
    return true;
  }
  std::string print(Bytes const& stream) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    EXPECT_TRUE(run(stream, kHandlerPrintText));
    script_output_file() = nullptr;
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }
};

TEST_F(CreateLayerTokenTest, LinesBecomeTokensAndPrintBack) {
  struct Case {
    char const* line;
    Bytes token;
    char const* printed;
  };
  Case const cases[] = {
      {"create_floater x 10 y 20 width 30 height 40\r", token_288(0, 10, 20, 30, 40),
       "create_floater x 10 y 20 width 30 height 40\n"},
      {"  create_water_color x -32767 y -1 width 1 height 32767 \r", token_288(1, -32767, -1, 1, 32767),
       "create_water_color x -32767 y -1 width 1 height 32767\n"},
  };
  EXPECT_EQ(script_tables()->to_table[kTokenCreateLayer].requirements, 2);
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(parse(c.line, writer.get()));
    EXPECT_EQ(bytes_of(*writer), c.token);
    EXPECT_EQ(print(c.token), c.printed);
  }
}

TEST_F(CreateLayerTokenTest, OutOfRangeOrMisspelledLinesFailAndWriteNothing) {
  for (char const* line :
       {"create_floater x 10 y 20 width 0 height 40\r", "create_floater x 10 y 20 width 30 height 0\r",
        "create_floater x -32768 y 20 width 30 height 40\r", "create_floater x 10 y 20 height 40 width 30\r",
        "create_floater x 10 y 20 width 30\r", "create_floater x 10 y 20 width 30 height 40 more\r",
        "create_floater x ten y 20 width 30 height 40\r"}) {
    SCOPED_TRACE(line);
    reset_script_parse_error();
    auto writer = open_memory_writer(false);
    EXPECT_FALSE(parse(line, writer.get()));
    EXPECT_TRUE(bytes_of(*writer).empty());
    EXPECT_NE(script_parse_error().code, 0);
  }
}

TEST_F(CreateLayerTokenTest, PlayingBackCoversTheSelectionAtTheTopNotTheRecordedRectangle) {
  fill(doc, {leaf("A"), leaf("B")});
  set_floating_picture(doc, find(doc, "A"));
  doc->selection_active = 1;
  doc->selection_rect = {5, 6, 25, 46};
  ASSERT_TRUE(run(token_288(0, 100, 100, 3, 3), kHandlerPlayBack));
  EXPECT_EQ(shape_of(doc), "A B Layer 1");
  cruiser* l = find(doc, "Layer 1");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->bounds.top, 5);
  EXPECT_EQ(l->bounds.left, 6);
  EXPECT_EQ(l->bounds.bottom, 25);
  EXPECT_EQ(l->bounds.right, 46);
  // Played back, the command is recorded again with the rectangle it used.
  EXPECT_EQ(bytes_of(*recording), token_288(0, 6, 5, 40, 20));
  // A token cut short fails.
  Bytes cut = token_288(0, 1, 2, 3, 4);
  cut.resize(12);
  EXPECT_FALSE(run(cut, kHandlerPlayBack));
}

}  // namespace
}  // namespace picturetest
