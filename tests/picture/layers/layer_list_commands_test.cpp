// The Layers menu's collapse, drop and drop all: what they change, what they ask first, and the
// bare tokens 89, 100 and 136 as text, stream and playback.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/StreamHelpers.h"
#include "scripting/tokens/TokenStream.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

// These live at namespace scope so that the captureless hook lambdas can reach them; SetUp resets
// them before each test.
int drops = 0;
int drop_alls = 0;
int asked = 0;
bool answer = false;

// The drop hooks only count and leave the document alone, so a test sees whether a command got as
// far as its hook. The dialog hook counts the question and gives back the prepared answer.
LayerCommandHooks counting_hooks() {
  LayerCommandHooks h;
  h.drop = [](canvas*, bool) { ++drops; };
  h.drop_all = [](canvas*) { ++drop_alls; };
  h.commit_all_dialog = [](cruiser*) {
    ++asked;
    return answer;
  };
  return h;
}

// Ties floating to the current layer, so set_floating_picture() alone decides whether commands
// find something to work on. A null document counts as not floating.
LayerSelectionHooks current_layer_floats() {
  LayerSelectionHooks h;
  h.is_floating = [](canvas* doc) { return doc && doc->current_layer != nullptr; };
  return h;
}

// The eight bytes of a command without data: token, flags and length, high byte first. The length
// counts the header itself, so token 100 gives 0 100 0 0 0 0 0 8.
Bytes bare(std::uint16_t token) { return {std::uint8_t(token >> 8), std::uint8_t(token), 0, 0, 0, 0, 0, 8}; }

// Runs the menu commands against a document with an undo list while the hooks count and a memory
// writer catches what is recorded. Each test then compares the tree, the top undo frame and the
// recorded bytes.
class LayerListCommandsTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    drops = drop_alls = asked = 0;
    answer = false;
  }
  // Ten rows high and starting at column 0, so layers whose tops are five rows apart overlap by
  // half.
  layer* selected(char const* n, short top, uint32_t fill) {
    layer* l = make_layer(top, 0, 10, 10, fill);
    l->name = TKVStringUTF8(n);
    l->selected = true;
    return l;
  }
  ScopedHook<LayerCommandHooks> hooks_{layer_command_hooks(), counting_hooks()};
  ScopedHook<LayerSelectionHooks> selection_{layer_selection_hooks(), current_layer_floats()};
  SessionChannelPtr recording = open_memory_writer(true);
};

TEST_F(LayerListCommandsTest, CollapsingSelectedLayersNamesTheLayerAfterTheTopMost) {
  layer* x = make_layer(0, 0, 5, 5, 0);
  x->name = TKVStringUTF8("X");
  // X is left unselected at the bottom to show that the collapse takes only the selected layers.
  fill(doc, {x, selected("A", 0, 0x00FF0000), selected("B", 5, 0x0000FF00), selected("C", 10, 0x000000FF)});
  set_floating_picture(doc, find(doc, "C"));
  collapse_btn_proc();
  EXPECT_EQ(shape_of(doc), "X C");
  cruiser* c = find(doc, "C");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, kCruiserImageLayer);
  // Document point (7, 0) lies in A (rows 0 to 9) and B (rows 5 to 14) but not in C (rows 10 to
  // 19). B is above A, so its green must show; the origin is subtracted because the collapsed
  // picture need not start at the document's corner.
  EXPECT_EQ(get_pixel(static_cast<layer*>(c), kColourPlane, 7 - c->origin_v, 0 - c->origin_h), 0x0000FF00u);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 136);
  EXPECT_EQ(bytes_of(*recording), bare(kTokenCollapse));
  expect_tree_consistent(doc);
}

// Collapsing selected layers groups them inside the collapse's own frame and collapses the group:
// one undo brings back exactly the layers it took, in their places, and redo collapses them again.
TEST_F(LayerListCommandsTest, UndoingACollapseOfSelectedLayersBringsThemBack) {
  layer* x = make_layer(0, 0, 5, 5, 0);
  x->name = TKVStringUTF8("X");
  // X sits between the two selected layers, so undo has to put A back below it and B above it, not
  // just return both.
  fill(doc, {selected("A", 0, 0x00FF0000), x, selected("B", 5, 0x0000FF00)});
  set_floating_picture(doc, find(doc, "B"));
  // Counted before the command, so the check holds whatever frames the setup left.
  int const frames = countqueue(&doc->undo_list);
  collapse_btn_proc();
  ASSERT_EQ(shape_of(doc), "X B");
  EXPECT_EQ(countqueue(&doc->undo_list), frames + 1) << "one step";
  undo(false);
  EXPECT_EQ(shape_of(doc), "A X B");
  expect_tree_consistent(doc);
  EXPECT_EQ(get_pixel(static_cast<layer*>(find(doc, "A")), kColourPlane, 0, 0), 0x00FF0000u);
  redo();
  EXPECT_EQ(shape_of(doc), "X B");
  EXPECT_EQ(find(doc, "B")->kind, kCruiserImageLayer);
  expect_tree_consistent(doc);
  // A second undo checks that redo left a frame that can itself be undone.
  undo(false);
  EXPECT_EQ(shape_of(doc), "A X B");
  expect_tree_consistent(doc);
}

TEST_F(LayerListCommandsTest, OneSelectedGroupCollapsesUnderAnOperationsFrame) {
  // The selection is already a single group, and the result keeps that group's name and place as
  // an image layer.
  cruiser_group* g = group("G", {make_layer(0, 0, 4, 4, 0x00123456)});
  g->selected = true;
  fill(doc, {g});
  set_floating_picture(doc, g);
  collapse_btn_proc();
  EXPECT_EQ(shape_of(doc), "G");
  EXPECT_EQ(doc->first_member()->kind, kCruiserImageLayer);
  EXPECT_EQ(top_undo_frame(doc)->kind, kUndoOperations);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 136);
  EXPECT_EQ(asked, 0) << "nothing needs committing";
}

TEST_F(LayerListCommandsTest, DecliningTheCommitChangesAndRecordsNothing) {
  layer* text = leaf("T");
  // A text member is what makes the collapse ask first; the prepared answer is false, which stands
  // for declining.
  text->kind = kCruiserText;
  cruiser_group* g = group("G", {text});
  g->selected = true;
  fill(doc, {g});
  set_floating_picture(doc, g);
  collapse_btn_proc();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(shape_of(doc), "G(T)");
  // The question comes before any frame is opened, so declining leaves the undo list empty.
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(LayerListCommandsTest, DropAllWithALockedLayerDropsNothingButIsRecorded) {
  layer* l = make_layer(0, 0, 4, 4, 0);
  fill(doc, {group("G", {l})});
  // The locked layer is a member of the group, so the command has to look inside groups and not
  // only at the top level.
  l->flags |= kCruiserLocked;
  drop_all_btn_proc();
  EXPECT_EQ(drop_alls, 0);
  EXPECT_EQ(bytes_of(*recording), bare(kTokenDropAll));
  // Clears just the lock bit and leaves other flags as they were.
  l->flags &= ~kCruiserLocked;
  drop_all_btn_proc();
  EXPECT_EQ(drop_alls, 1);
  // Drop needs a current layer.
  drop_btn_proc();
  EXPECT_EQ(drops, 0);
  set_floating_picture(doc, l);
  drop_btn_proc();
  EXPECT_EQ(drops, 1);
}

TEST_F(LayerListCommandsTest, BareTokensParsePrintAndPlay) {
  script_handler const handlers[] = {proc_drop, proc_floatwin_dropall, proc_collapse};
  ASSERT_TRUE(initialize_scripts(handlers));
  recording = open_memory_writer(true);
  struct Case {
    char const* keyword;
    std::uint16_t token;
    char const* printed;
    // Points at the counter and does not copy it, so each row reads the live value after SetUp and
    // earlier calls.
    int* played;
  };
  Case const cases[] = {{"drop_command", kTokenDrop, "drop_command\n", &drops},
                        {"drop_all", kTokenDropAll, "drop_all\n", &drop_alls}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(script_tables()->to_table[c.token].requirements, 6);
    int index = find_keyword(c.keyword);
    ASSERT_GE(index, 0);
    auto writer = open_memory_writer(false);
    // Spaces before the line end are allowed, while a further word after the command, as in the
    // second parse below, makes it fail.
    std::string line = "  \r";
    char* cursor = line.data();
    ASSERT_TRUE(script_tables()->kw_table[size_t(index)].handler(kHandlerParseText, writer.get(), nullptr,
                                                                 &cursor, false));
    EXPECT_EQ(bytes_of(*writer), bare(c.token));
    std::string bad = " now\r";
    cursor = bad.data();
    reset_script_parse_error();
    EXPECT_FALSE(script_tables()->kw_table[size_t(index)].handler(kHandlerParseText, writer.get(), nullptr,
                                                                  &cursor, false));

    char* text = nullptr;
    size_t size = 0;
    // The stream's buffer and size are settled only once it is flushed or closed, so text is read
    // after fclose() and released with free().
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    token_header header{c.token, 0, 8};
    script_handler h = handler_for_token(header);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h(kHandlerPrintText, nullptr, &header, nullptr, false));
    // Cleared before the stream is closed, so the script output never points at a closed file.
    script_output_file() = nullptr;
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), c.printed);
    std::free(text);

    int const before = *c.played;
    EXPECT_TRUE(h(kHandlerPlayBack, nullptr, &header, nullptr, false));
    EXPECT_EQ(*c.played, before + 1);
  }
  // The rows run in order, drop and then drop all, so the recording holds token 89 followed by
  // token 100, eight bytes each.
  EXPECT_EQ(bytes_of(*recording), Bytes({0, 89, 0, 0, 0, 0, 0, 8, 0, 100, 0, 0, 0, 0, 0, 8}))
      << "played back, each is recorded again";
  EXPECT_GE(find_keyword("collapse"), 0);
  terminate_scripts();
}

}  // namespace
}  // namespace picturetest
