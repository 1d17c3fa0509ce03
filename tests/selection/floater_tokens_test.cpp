// The script steps that drop and delete layers: "drop_floating_selection [masked]" imprints the
// current layer into the document and leaves it floating, "delete_floating_selection" deletes
// every selected layer in one step. Each prints, reads back from its text, refuses damaged lines
// and tokens, plays back once recorded, and is undone and redone whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "app/selection/SelectionHooks.h"
#include "docwindow/input/EditKeyActions.h"
#include "docwindow/input/EditWindowTokens.h"
#include "picture/commands/LayerDelete.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/Compositor.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "raster/RIP.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/script_stream_support.h"
#include "scripting/tokens/TokenHeader.h"
#include "selection/floaters/Drop.h"
#include "selection/floaters/Imprint.h"
#include "selection/floaters/KillFloater.h"

namespace {

using picturetest::Bytes;

// Gives each test its own script handlers, undo storage and white document. The tests build layers
// with add_layer, turn a line into token bytes with parsed, run them with play, then check the
// result through pixel, names and current.
class FloaterTokens : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs, so it must cope with a doc
  // that is still null.
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
    static script_handler const handlers[] = {proc_drop_selection, proc_float_kill, proc_drop,
                                              proc_floatwin_dropall, proc_backspace};
    ASSERT_TRUE(initialize_scripts(handlers));
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    doc = new canvas;
    doc->is_document = true;
    // Height comes before width throughout: bounds run top, left, bottom, right, giving rows 0 to
    // 59 and columns 0 to 79.
    doc->height = 60;
    doc->width = 80;
    doc->bounds = {0, 0, 60, 80};
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0x00FFFFFF, kTileDataColour));
    canvas::main_buffer = doc;
  }
  // The global main_buffer is cleared before the document it points to is deleted, so it never
  // holds a dangling pointer. The undo storage and the scripts go last, in the reverse of SetUp's
  // order.
  void TearDown() override {
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
    terminate_scripts();
  }
  // Makes a filled layer at full opacity and links it at the tail of the document's list, or of
  // the group `to`. Calls therefore run from the bottom layer to the top one, and names() lists
  // them in that order. The list holds the returned layer, so a test that disposes of it must
  // unlink it first.
  layer* add_layer(char const* n, short top, short left, short h, short w, uint32_t fill,
                   cruiser_group* to = nullptr) {
    layer* l = make_picture_scrap(h, w, fill);
    l->origin_v = top;
    l->origin_h = left;
    l->bounds = {top, left, short(top + h), short(left + w)};
    l->use_mask = 1;
    l->opacity = 65535;
    l->name = TKVStringUTF8(n);
    insqueue((to ? to : doc)->members.prev, l);
    return l;
  }
  // Takes the row first, then the column. The top byte of the answer is the mask byte and the
  // lower three are the colour, so a comparison with 0x00FF0000 checks both.
  uint32_t pixel(int v, int h) {
    uint32_t p = 0;
    doc->color_db->pb_get(v, h, 1, &p);
    return p;
  }
  // Walks the circular list from the head until it comes back to the head, bottom item first. A
  // group is followed by its members in brackets: B, then a group G holding M, gives "B G(M)". An
  // empty list gives "".
  std::string names(cruiser_group* g) {
    std::string s;
    for (queue* q = g->members.next; q != &g->members; q = q->next) {
      auto* item = static_cast<cruiser*>(q);
      s += (s.empty() ? "" : " ") + item->name.ToUTF8();
      if (item->kind == kCruiserGroup) s += "(" + names(as_group(item)) + ")";
    }
    return s;
  }
  std::string current() { return doc->current_layer ? doc->current_layer->name.ToUTF8() : "none"; }
  // A refused line answers empty bytes, which is how callers tell refusal from success; an
  // accepted token has at least its header.
  static Bytes parsed(std::string const& line) {
    auto channel = open_memory_writer(false);
    if (!picturetest::parse_script_line(channel.get(), line)) return {};
    return picturetest::bytes_of(*channel);
  }
  // Plays `step`, answering what was recorded meanwhile, printed.
  std::string play(Bytes const& step) {
    // The channel must be open before the step runs and stay alive until its bytes are read, since
    // it gathers what the playback records. When nothing is recorded the answer is "".
    auto recording = open_memory_writer(true);
    EXPECT_TRUE(picturetest::run_stream(step, kHandlerPlayBack));
    return picturetest::print_stream(picturetest::bytes_of(*recording));
  }
  canvas* doc = nullptr;
};

TEST_F(FloaterTokens, EachLineReadsBackIntoTheTokenItPrintsAndDamagedOnesAreRefused) {
  // Extra spaces around the flag are accepted and collapse to one in print. A shortened word, a
  // number in its place or anything after the last expected word refuses the whole line.
  struct Case {
    char const* line;
    char const* printed;  // null: refused
  } const cases[] = {
      {"drop_floating_selection", "drop_floating_selection\n"},
      {"drop_floating_selection masked", "drop_floating_selection masked\n"},
      {"drop_floating_selection   masked   ", "drop_floating_selection masked\n"},
      {"drop_floating_selection mask", nullptr},
      {"drop_floating_selection masked 1", nullptr},
      {"drop_floating_selection 1", nullptr},
      {"delete_floating_selection", "delete_floating_selection\n"},
      {"delete_floating_selection now", nullptr},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    Bytes const step = parsed(c.line);
    if (!c.printed) {
      EXPECT_TRUE(step.empty()) << "nothing written for a refused line";
      continue;
    }
    ASSERT_FALSE(step.empty());
    EXPECT_EQ(picturetest::print_stream(step), c.printed);
  }
  Bytes const masked = parsed("drop_floating_selection masked");
  ASSERT_EQ(masked.size(), size_t(kTokenHeaderSize + 2)) << "the flag and nothing more";
}

TEST_F(FloaterTokens, AnImprintOfTheWrongLengthIsNeitherPrintedNorPlayed) {
  // A current layer that covers the document's corner is in place, so the wrong length is the only
  // thing left to stop the imprint.
  layer* a = add_layer("A", 0, 0, 10, 10, 0x00FF0000);
  set_floating_picture(doc, a);
  // The token with a long payload: header, the flag and two more words.
  Bytes step = parsed("drop_floating_selection masked");
  // Raises the length in the header to six payload bytes. The four bytes added next to the
  // two-byte flag make the stream really that long, so the refusal comes from the length itself
  // and not from running out of data.
  step[7] = uint8_t(kTokenHeaderSize + 6);
  step.insert(step.end(), {0, 0, 0, 0});
  // rfind with position 0 finds the text only at the very start, so this asks whether the print
  // begins with "(failed)".
  EXPECT_EQ(picturetest::print_stream(step).rfind("(failed)", 0), 0u);
  EXPECT_FALSE(picturetest::run_stream(step, kHandlerPlayBack));
  EXPECT_EQ(pixel(5, 5), 0x00FFFFFFu);
  EXPECT_EQ(top_undo_frame(doc), nullptr);
}

// collect_row is installed as a plain function and can't capture a test's variables, so the rows
// go through this shared list. It outlives each pass and has to be cleared before the next.
std::vector<script_list_element>& listed_rows() {
  static std::vector<script_list_element> rows;
  return rows;
}
// Copies the element, so the row can still be examined after the handler has returned.
short collect_row(script_list_element* element, short) {
  listed_rows().push_back(*element);
  return 0;
}

// Opened in the script list, the imprint shows its flag as one check box; the delete shows none.
TEST_F(FloaterTokens, TheScriptListShowsTheMaskedFlagAsACheckBox) {
  ScriptListModel& model = script_list_model();
  // The model is shared by reference, so a full copy is kept and put back at the end.
  ScriptListModel const saved = model;
  model.script_group_level = 2;
  model.display_element[2] = true;
  model.sl_elt_proc = collect_row;
  for (char const* line : {"drop_floating_selection masked", "delete_floating_selection"}) {
    SCOPED_TRACE(line);
    listed_rows().clear();
    Bytes const step = parsed(line);
    auto reader = open_memory_reader(step);
    token_header header;
    // The header is read first because the handler expects the reader to stand at the payload.
    ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
    script_handler const h = handler_for_token(header);
    ASSERT_TRUE(h && h(kHandlerEditorElement, reader.get(), &header, nullptr, false));
    // The length counts the header as well as the payload, so an offset equal to it means the
    // handler consumed exactly the payload.
    EXPECT_EQ(get_session_offset(reader.get()), int32_t(header.length)) << "every value is read past";
    bool const flag = header.length > kTokenHeaderSize;
    ASSERT_EQ(listed_rows().size(), flag ? 1u : 0u);
    if (flag) {
      EXPECT_EQ(listed_rows()[0].kind, kSlCheckBox);
      EXPECT_EQ(listed_rows()[0].offset, int32_t(kTokenHeaderSize));
    }
  }
  model = saved;
}

// Played, the imprint puts the layer's pixels into the document in one undo step and leaves the
// layer floating; plain, only the colour is copied and the document's mask bytes stay.
TEST_F(FloaterTokens, PlayedImprintLeavesTheLayerFloatingAndIsUndoneAndRedone) {
  struct Case {
    char const* line;
    uint16_t opacity;
    // A plain imprint of red over 0x80FFFFFF replaces the lower three bytes and keeps the top one,
    // giving 0x80FF0000.
    uint32_t under, expected;  // a document pixel under the layer, before and after
  } const cases[] = {
      {"drop_floating_selection masked", 65535, 0x00FFFFFF, 0x00FF0000},
      {"drop_floating_selection masked", 0, 0x00FFFFFF, 0x00FFFFFF},  // opacity 0 imprints nothing
      {"drop_floating_selection", 0, 0x00FFFFFF, 0x00FF0000},         // no compositing at all
      {"drop_floating_selection", 65535, 0x80FFFFFF, 0x80FF0000},     // the mask byte stays
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line + std::string(" opacity ") + std::to_string(c.opacity));
    // Each case repaints the plane, because the redo at the end of the case before leaves its
    // imprint in the document.
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, c.under, kTileDataColour));
    // The layer covers rows 10 to 19 and columns 20 to 29, so the pixel at (15, 25) lies under it
    // and (5, 5) does not.
    layer* a = add_layer("A", 10, 20, 10, 10, 0x00FF0000);
    a->opacity = c.opacity;
    set_floating_picture(doc, a);
    Bytes const step = parsed(c.line);
    EXPECT_EQ(play(step), c.line + std::string("\n")) << "recorded once";
    EXPECT_EQ(pixel(15, 25), c.expected);
    EXPECT_EQ(pixel(5, 5), c.under) << "outside the layer";
    EXPECT_EQ(names(doc), "A");
    EXPECT_EQ(current(), "A") << "the layer still floats";
    ASSERT_NE(top_undo_frame(doc), nullptr);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kImprintMenuText);
    undo(false);
    EXPECT_EQ(pixel(15, 25), c.under);
    redo();
    EXPECT_EQ(pixel(15, 25), c.expected);
    // The layer stops being current and leaves the list before it is disposed of; otherwise the
    // document would keep pointers to freed memory. The next case then starts from an empty list.
    set_floating_picture(doc, nullptr);
    remqueue(a);
    dispose_cruiser(a);
  }
}

TEST_F(FloaterTokens, AnImprintWithNoLayerOrOffTheDocumentChangesNothing) {
  Bytes const step = parsed("drop_floating_selection masked");
  // play also expects the run to succeed, so a step with nothing to imprint counts as played, yet
  // records nothing.
  EXPECT_EQ(play(step), "") << "no current layer";
  // Row and column 100 lie beyond the 60 by 80 document, so the layer and the document share no
  // pixel.
  layer* off = add_layer("Off", 100, 100, 10, 10, 0x00FF0000);
  set_floating_picture(doc, off);
  EXPECT_EQ(play(step), "") << "a layer off the document";
  EXPECT_EQ(top_undo_frame(doc), nullptr);
}

// Played, the delete takes every selected layer as one step; the layer below the current one takes
// its place; an open group stays.
TEST_F(FloaterTokens, PlayedDeleteTakesTheSelectedLayersInOneStep) {
  layer* a = add_layer("A", 0, 0, 10, 10, 0x00FF0000);
  add_layer("B", 0, 0, 10, 10, 0x0000FF00);
  auto* g = new cruiser_group;
  g->kind = kCruiserGroup;
  g->name = TKVStringUTF8("G");
  g->open = true;
  insqueue(doc->members.prev, g);
  add_layer("M", 0, 0, 10, 10, 0x000000FF, g);
  layer* c = add_layer("C", 0, 0, 10, 10, 0x00000000);
  // The open group is selected along with A and C, to show that selection alone does not delete
  // it. M is not selected.
  a->selected = c->selected = g->selected = true;
  set_floating_picture(doc, c);

  EXPECT_EQ(play(parsed("delete_floating_selection")), "delete_floating_selection\n");
  EXPECT_EQ(names(doc), "B G(M)");
  EXPECT_EQ(current(), "G") << "the one below the deleted current layer";
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kDeleteSelectedMenuText);
  undo(false);
  EXPECT_EQ(names(doc), "A B G(M) C");
  redo();
  EXPECT_EQ(names(doc), "B G(M)");
  EXPECT_FALSE(kill_floater_undo_save) << "the playback's setting does not outlast it";
}

// Layers > Delete, Drop and Drop All, recorded on one document and played on another made the same
// way, leave the same pixels and the same list.
TEST_F(FloaterTokens, TheLayerMenuDeleteAndDropsPlayBackTheirSteps) {
  // Each hook table is saved before the test changes it, and the guards put the tables back when
  // the test ends, even after a failed ASSERT.
  ScopedRestore<LayerCommandHooks> saved_hooks{layer_command_hooks()};
  ScopedRestore<LayerSelectionHooks> saved_selection{layer_selection_hooks()};
  app::install_floater_selection_hooks();
  ScopedRestore<LayerControlHooks> saved_controls{layer_control_hooks()};
  LayerCommandHooks& h = layer_command_hooks();
  h.do_pixel_delete = layer_control_hooks().do_pixel_delete = do_pixel_delete;
  h.rec_backspace = rec_backspace;
  // C covers the whole document and is the one to delete. B has a mask byte of 0x40 and an opacity
  // of 40000 out of 65535, so dropping it gives pixels that depend on both.
  auto build = [this] {
    add_layer("A", 5, 5, 20, 20, 0x00FF0000);
    add_layer("B", 10, 10, 30, 30, 0x400000FF)->opacity = 40000;
    layer* c = add_layer("C", 0, 0, 60, 80, 0x0000FF00);
    c->selected = true;
    set_floating_picture(doc, c);
  };
  auto own_pixels = [this] {
    std::vector<uint32_t> all(size_t(60 * 80));
    for (int v = 0; v < 60; ++v) doc->color_db->pb_get(v, 0, 80, all.data() + v * 80);
    return all;
  };
  build();
  Bytes recorded;
  {
    auto recording = open_memory_writer(true);
    // The three commands empty the list in turn: the delete removes C and makes B current, the
    // drop merges B and leaves A, and the last one takes A.
    delete_btn_proc(false);
    EXPECT_EQ(current(), "B");
    drop_btn_proc();
    EXPECT_EQ(names(doc), "A");
    drop_all_btn_proc();
    recorded = picturetest::bytes_of(*recording);
  }
  EXPECT_EQ(picturetest::print_stream(recorded), "delete_btn\ndrop_command\ndrop_all\n");
  std::vector<uint32_t> const result = own_pixels();
  EXPECT_EQ(names(doc), "");

  // The same canvas serves as the second document: its list is already empty, so repainting it and
  // building again restores the starting state.
  ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0x00FFFFFF, kTileDataColour));
  build();
  // Shows that the rebuilt document differs from the recorded result, so the match after playback
  // can only come from the played steps.
  ASSERT_NE(own_pixels(), result);
  EXPECT_TRUE(picturetest::run_stream(recorded, kHandlerPlayBack));
  EXPECT_EQ(names(doc), "");
  EXPECT_EQ(own_pixels(), result);
}

// A current layer inside a deleted group goes with the group: nothing deleted stays current, and
// undo brings both back.
TEST_F(FloaterTokens, DeletingAGroupTakesTheCurrentLayerInsideIt) {
  add_layer("A", 0, 0, 10, 10, 0x00FF0000);
  auto* g = new cruiser_group;
  g->kind = kCruiserGroup;
  g->name = TKVStringUTF8("G");
  insqueue(doc->members.prev, g);
  layer* m = add_layer("M", 0, 0, 10, 10, 0x000000FF, g);
  // Only the group is selected; the current layer M is not. The group is not marked open here,
  // unlike the one that stays in the earlier delete test.
  g->selected = true;
  set_floating_picture(doc, m);
  ASSERT_TRUE(kill_selected_floaters(doc));
  EXPECT_EQ(names(doc), "A");
  // m is only compared as an address here and never read through, as the delete has taken its
  // layer out of the document.
  EXPECT_NE(doc->current_layer, m);
  undo(false);
  EXPECT_EQ(names(doc), "A G(M)");
  redo();
  EXPECT_EQ(names(doc), "A");
  EXPECT_NE(doc->current_layer, m);
}

}  // namespace
