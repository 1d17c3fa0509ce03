// The Layers menu's delete, expand, trim, group and ungroup, convert to the default kind and the
// layer-indicators setting: what each changes, what it leaves alone, and what it records.
#include <gtest/gtest.h>

#include <string>

#include "framework/StringTable.h"
#include "picture/commands/GeneralCommit.h"
#include "picture/tree/LayerConvert.h"
#include "picture/commands/LayerDelete.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/commands/LayerGroupCommands.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/model/LayerMask.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "TestPaths.h"
#include "scripting/StreamHelpers.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

// What the hooks were asked, in order, as short words.
std::string calls;
bool commit_succeeds = true;
bool mask_selected = false;

// Puts a space between entries but none before the first, so two calls read "trim A trim B" and a
// test can compare the whole string, order included.
void note(std::string const& what) { calls += (calls.empty() ? "" : " ") + what; }

// The hooks write down that they were called and change nothing: a layer "deleted" here is still
// in the document, which lets one layer serve several cases.
LayerCommandHooks noting_hooks() {
  LayerCommandHooks h;
  h.edit_area_document = [] { return canvas::main_buffer; };
  h.trim_proc = [](cruiser* item) { note("trim " + name_of(item)); };
  h.canvas_size = [](bool preset, short top, short left, short bottom, short right) {
    // Reads "ask" only when there is no preset and all four margins are zero; any other call is
    // noted as preset.
    note(preset || top || left || bottom || right ? "canvas_size preset" : "canvas_size ask");
  };
  h.do_pixel_delete = [](canvas*, bool layer, bool) { note(layer ? "delete layer" : "delete pixels"); };
  h.rec_backspace = [](bool) { note("rec_backspace"); };
  h.is_layer_mask_selected = [](cruiser*, canvas*) { return mask_selected; };
  h.layer_mask_delete = [] { note("delete mask"); };
  // The note tells a call with an item from one with null; the plug-in case below expects the null
  // form.
  h.commit_to_floater = [](cruiser* item) { note(item ? "commit plug-in item" : "commit plug-in"); };
  h.reference_to_floater = [](cruiser*) { note("reference"); };
  h.update_menu_category = [](short category, bool value) {
    note("category " + std::to_string(category) + "=" + std::to_string(value));
  };
  return h;
}

LayerConvertHooks noting_converters() {
  LayerConvertHooks h;
  // Always true, so a shape goes on to the converter and is not turned away as empty.
  h.shape_has_drawing = [](cruiser*) { return true; };
  h.shape_to_floater = [](cruiser*) {
    note("shape");
    return commit_succeeds;
  };
  h.commit_watercolour = [](cruiser*) {
    note("watercolour");
    return commit_succeeds;
  };
  h.commit_liquid_ink = [](cruiser*) {
    note("liquid ink");
    return commit_succeeds;
  };
  h.convert_text_to_layers = [](cruiser*, bool keepSeparate) {
    note(keepSeparate ? "text" : "text collapsed");
    return commit_succeeds;
  };
  return h;
}

LayerSelectionHooks current_layer_floats() {
  LayerSelectionHooks h;
  h.is_floating = [](canvas* doc) { return doc && doc->current_layer != nullptr; };
  return h;
}

// Palette updates are noted as "update" and menu updates as "category", so the two can be told
// apart in one string. The bool prints as 0 or 1.
PaletteHooks noting_palettes() {
  PaletteHooks h;
  h.update_bool_dispatcher = [](short category, bool value, bool) {
    note("update " + std::to_string(category) + "=" + std::to_string(value));
  };
  h.update_short_dispatcher = [](short category, short value, bool) {
    note("update " + std::to_string(category) + "=" + std::to_string(value));
  };
  return h;
}

// A record with no data, high bytes first, its length of 8 covering only the header. Grouping
// expects flags 1, so its bytes after the token are 0 1 0 0 0 8.
Bytes token(std::uint16_t number, std::uint16_t flags) {
  return {std::uint8_t(number >> 8),
          std::uint8_t(number),
          std::uint8_t(flags >> 8),
          std::uint8_t(flags),
          0,
          0,
          0,
          8};
}
// A parameter change is token 6 with the parameter's number in the flags and a two-byte value,
// hence length 8 + 2 = 10. Only the low byte of the number is written, so it must stay below 256.
Bytes parameter(std::uint16_t number, std::int16_t value) {
  return {0, 6, 0, std::uint8_t(number), 0, 0, 0, 10, std::uint8_t(value >> 8), std::uint8_t(value)};
}

// Runs the edit commands with noting hooks in place of the real work, so each test can compare
// three things: the call string, the undo frame and the recorded bytes.
class LayerListEditsTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    calls.clear();
    commit_succeeds = true;
    mask_selected = false;
  }
  // Adds a selected layer and makes it current. Layers from earlier calls stay in the document and
  // stay selected, so a test that needs a single selected layer must deselect the previous one
  // itself.
  layer* current(char const* n, unsigned short kind = kCruiserImageLayer) {
    layer* l = make_layer(0, 0, 8, 8, 0x00102030);
    l->name = TKVStringUTF8(n);
    l->kind = kind;
    l->selected = true;
    fill(doc, {l});
    set_floating_picture(doc, l);
    return l;
  }
  Bytes recorded() { return bytes_of(*recording); }

  ScopedHook<LayerCommandHooks> hooks_{layer_command_hooks(), noting_hooks()};
  ScopedHook<LayerConvertHooks> converters_{layer_convert_hooks(), noting_converters()};
  ScopedHook<LayerSelectionHooks> selection_{layer_selection_hooks(), current_layer_floats()};
  ScopedHook<PaletteHooks> palettes_{palette_hooks(), noting_palettes()};
  // The next two are global settings that tests toggle; each test starts with both off.
  ScopedHook<bool> marquee_{display_item_marquee, false};
  ScopedHook<bool> store_mask_{drop_store_mask, false};
  SessionChannelPtr recording = open_memory_writer(true);
};

TEST_F(LayerListEditsTest, DeleteTakesTheSelectedMaskOrTheLayerAndNeverALockedOne) {
  struct Case {
    char const* name;
    bool has_mask, mask_selected, skip_mask, locked;
    char const* expected;
  };
  Case const cases[] = {
      {"mask selected", true, true, false, false, "delete mask"},
      {"mask selected, from the list's menu", true, true, true, false, "delete layer rec_backspace"},
      {"mask not selected", true, false, false, false, "delete layer rec_backspace"},
      {"no mask", false, true, false, false, "delete layer rec_backspace"},
      {"locked", true, true, false, true, ""},
  };
  layer* l = current("L");
  // A local mask is enough because the layer only has to point at one. The pointer is cleared
  // after the loop, before the mask goes out of scope and the layer is torn down.
  layer_mask mask;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    l->layer_mask = c.has_mask ? &mask : nullptr;
    mask_selected = c.mask_selected;
    // Assigned afresh in each row, so a lock does not carry over into the next case.
    l->flags = c.locked ? kCruiserLocked : 0;
    delete_btn_proc(c.skip_mask);
    EXPECT_EQ(calls, c.expected);
  }
  l->layer_mask = nullptr;
  calls.clear();
  set_floating_picture(doc, nullptr);
  delete_btn_proc(false);
  EXPECT_EQ(calls, "") << "without a current layer";
}

TEST_F(LayerListEditsTest, ExpandAsksForTheMarginsAndMarksTheDocumentChanged) {
  expand_btn_proc();
  EXPECT_EQ(calls, "") << "without a current layer";
  current("L");
  // Cleared first, since building the document may already have marked it as changed.
  doc->changed = false;
  expand_btn_proc();
  EXPECT_EQ(calls, "canvas_size ask");
  EXPECT_TRUE(bool(doc->changed));
}

TEST_F(LayerListEditsTest, TrimOpensItsFrameAndRecordsUnlessTheLayerIsAShape) {
  // A shape is turned away before anything happens: no hook call, no undo frame and no recorded
  // token.
  current("S", kCruiserShape);
  trim_btn_proc();
  EXPECT_EQ(calls, "");
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  EXPECT_TRUE(recorded().empty());

  current("L");
  trim_btn_proc();
  EXPECT_EQ(calls, "trim L");
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->kind, kUndoCanvasSize);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 134);
  EXPECT_EQ(recorded(), token(kTokenTrim, 0));
}

TEST_F(LayerListEditsTest, TrimWithoutAnUndoFrameShowsItsAlertAndTrimsNothing) {
  current("L");
  // Keeps a frame from being opened. Trimming without one could not be undone, so the command has
  // to stop at the alert.
  doc->undo_suspended = 1;
  trim_btn_proc();
  EXPECT_EQ(HostLog::alerts, std::vector<short>{249});
  EXPECT_EQ(calls, "");
  EXPECT_TRUE(recorded().empty());
  doc->undo_suspended = 0;
  // The cast gives the lambda the return type canvas*, which it needs to convert to the hook's
  // function pointer type.
  ScopedHook<canvas* (*)()> no_area{layer_command_hooks().edit_area_document,
                                    [] { return (canvas*)nullptr; }};
  trim_btn_proc();
  EXPECT_EQ(calls, "") << "without an edit area";
}

TEST_F(LayerListEditsTest, GroupAndUngroupKeepTheOrderRecordAndUndo) {
  layer* a = make_layer(0, 0, 4, 4, 0);
  layer* b = make_layer(4, 0, 4, 4, 0);
  layer* c = make_layer(8, 0, 4, 4, 0);
  a->name = TKVStringUTF8("A");
  b->name = TKVStringUTF8("B");
  c->name = TKVStringUTF8("C");
  fill(doc, {a, b, c});
  // B stays unselected between the two, so grouping has to pull A past it.
  a->selected = c->selected = true;
  set_floating_picture(doc, c);

  // The group takes the place of the top-most selected item; its name comes from the string table.
  ASSERT_TRUE(group_btn_proc(false));
  EXPECT_EQ(shape_of(doc), "B (A C)");
  // Both directions use the same token; the flag tells them apart, 1 for group and 0 for ungroup.
  EXPECT_EQ(recorded(), token(kTokenFloatGroup, 1));
  undo(false);
  EXPECT_EQ(shape_of(doc), "A B C");
  redo();
  EXPECT_EQ(shape_of(doc), "B (A C)");

  // A fresh writer, so the ungroup is compared without the bytes of the grouping before it.
  recording = open_memory_writer(true);
  doc->last_member()->selected = true;
  ungroup_btn_proc();
  // The members take the group's place in their order inside it. Ungrouping therefore gives B A C
  // and not the first order A B C; only undoing the grouping brings that back.
  EXPECT_EQ(shape_of(doc), "B A C");
  EXPECT_EQ(recorded(), token(kTokenFloatGroup, 0));
  undo(false);
  EXPECT_EQ(shape_of(doc), "B (A C)");
  expect_tree_consistent(doc);
}

TEST_F(LayerListEditsTest, GroupingWithinAnOperationOrWithNothingSelectedRecordsNothing) {
  EXPECT_FALSE(group_btn_proc(false)) << "nothing selected";
  current("A");
  // Opens the surrounding operation's frame first. With true passed, the grouping joins that frame
  // and records no token of its own.
  init_operations_undo(136);
  EXPECT_TRUE(group_btn_proc(true));
  EXPECT_EQ(shape_of(doc), "(A)");
  EXPECT_TRUE(recorded().empty());
  EXPECT_EQ(top_undo_frame(doc)->kind, kUndoOperations) << "the operation's frame takes the grouping";
}

TEST_F(LayerListEditsTest, ConvertToTheDefaultKindActsByKind) {
  struct Case {
    char const* name;
    unsigned short kind;
    uint8_t reference;
    char const* expected;
    short frame_label;  // 0: no frame
  };
  Case const cases[] = {
      {"liquid ink", kCruiserLiquidInk, 0, "liquid ink", 284},
      {"watercolour", kCruiserWatercolour, 0, "watercolour", 284},
      {"shape", kCruiserShape, 0, "shape", 195},
      {"plug-in", kCruiserPlugin, 0, "commit plug-in", 0},
      {"reference layer", kCruiserImageLayer, 1, "reference", 0},
      {"image layer", kCruiserImageLayer, 0, "", 0},
      {"text", kCruiserText, 0, "text", 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    layer* l = current(c.name, c.kind);
    l->reference_kind = c.reference;
    // Frames pile up over the rows, so a new one is recognised by the top entry changing. Without
    // that, the plug-in row would seem to have opened the shape row's frame.
    undo_stack_entry const* before = top_undo_frame(doc);
    general_commit();
    EXPECT_EQ(calls, c.expected);
    undo_stack_entry const* f = top_undo_frame(doc);
    EXPECT_EQ(f != before ? f->menu_text_id : 0, c.frame_label);
    // The next row adds another selected layer, so this one is deselected to leave that layer as
    // the only selection.
    l->selected = false;
    EXPECT_TRUE(HostLog::alerts.empty());
    l->reference_kind = 0;
  }
  // A plain group is compared by its shape before and after, since no converter is called that
  // could be noted.
  cruiser_group* g = group("G", {leaf("M")});
  g->selected = true;
  fill(doc, {g});
  set_floating_picture(doc, g);
  calls.clear();
  std::string const before = shape_of(doc);
  general_commit();
  EXPECT_EQ(calls, "") << "a group stays a group";
  EXPECT_EQ(shape_of(doc), before);
}

TEST_F(LayerListEditsTest, AFailingWetCommitShowsItsAlertAndKeepsTheFrame) {
  commit_succeeds = false;
  current("W", kCruiserWatercolour);
  general_commit();
  // The frame is opened before the commit runs, so a failure shows alert 568 and the frame
  // labelled 284 is still on top.
  EXPECT_EQ(HostLog::alerts, std::vector<short>{568});
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 284);
}

TEST_F(LayerListEditsTest, LayerIndicatorsToggleRecordUpdateAndNameTheirMenuItem) {
  namespace strings = Vonti::Tessary::Framework::String;
  // The string table is shared by the whole process, so it is emptied before loading and again at
  // the end; otherwise other tests would find these strings in it.
  strings::Table::finalize();
  ASSERT_TRUE(strings::Table::instance().load(SourceDir() + "/resources/locale/en/StringData.xml"));
  std::wstring text;
  reset_show_hide_flt_marquee(text);
  // The menu item names what choosing it will do: "Show" while the indicators are off, "Hide"
  // while they are on.
  EXPECT_EQ(text, L"Show Layer Indicators");

  toggle_display_item_marquee();
  EXPECT_TRUE(display_item_marquee);
  EXPECT_EQ(calls, "update 197=1 category 44=1");
  reset_show_hide_flt_marquee(text);
  EXPECT_EQ(text, L"Hide Layer Indicators");

  // With a current layer every selected item is redrawn.
  ScopedHook<void (*)(canvas*, cruiser*)> redraw{
      picture_hooks().inval_floating_selection,
      [](canvas*, cruiser* item) { note("redraw " + name_of(item)); }};
  // Both calls leave their layer selected, so A and B are each redrawn although only B is current.
  current("A");
  current("B");
  calls.clear();
  display_marquee_changeproc(0, false);
  EXPECT_EQ(calls, "redraw A redraw B update 197=0 category 44=0");
  calls.clear();
  set_floating_picture(doc, nullptr);
  // Sets the value it already has. The palette and menu are still updated and the change is still
  // recorded; only the redraw falls away.
  display_marquee_changeproc(0, false);
  EXPECT_FALSE(display_item_marquee);
  EXPECT_EQ(calls, "update 197=0 category 44=0") << "nothing to redraw without a current layer";
  // Three records are expected: the toggle to 1, then one for each of the two calls that set 0.
  Bytes expected = parameter(kParameterShowSelectionMarquee, 1);
  Bytes const off = parameter(kParameterShowSelectionMarquee, 0);
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), off.begin(), off.end());
  EXPECT_EQ(recorded(), expected);
  strings::Table::finalize();
}

TEST_F(LayerListEditsTest, DropWithMaskTogglesAndRecords) {
  toggle_drop_with_mask();
  EXPECT_TRUE(drop_store_mask);
  // The toggle turned the setting on and this call sets it to 0, so the menu category is noted
  // once with each value and two records follow.
  store_on_drop_changeproc(0, false);
  EXPECT_FALSE(drop_store_mask);
  EXPECT_EQ(calls, "category 45=1 category 45=0");
  Bytes expected = parameter(kParameterDropWithMask, 1);
  Bytes const off = parameter(kParameterDropWithMask, 0);
  expected.insert(expected.end(), off.begin(), off.end());
  EXPECT_EQ(recorded(), expected);
}

}  // namespace
}  // namespace picturetest
