// The attributes the layer controls give layers and shapes: what each changes, which undo frame it
// opens and what undo gives back, the refusals, and the "layer-opacity" source that answers only a
// control; and the layers model's merge mode and visibility.
#include <string>
#include <utility>
#include <vector>

#include "picture/commands/FloaterAttributes.h"
#include "picture/records/Frisket.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/LayersModel.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "scripting/sessions/SessionChannel.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

using Bytes = std::vector<uint8_t>;
// Copies out everything written to the channel so far, so a test can compare a whole run of
// recorded commands with one literal. Reading does not empty it: a second command shows after the
// first.
Bytes bytes_of(session_channel const& channel) {
  auto s = memory_stream_bytes(channel);
  return Bytes(s.begin(), s.end());
}

// The path is a bare allocation with only its flags set. Callers hand it straight to insqueue
// after the queue's prev, which appends it at the tail, and never delete it themselves.
frisket* path(uint32_t flags) {
  auto* f = new frisket;
  f->flags = flags;
  return f;
}

// Each test starts with one pixel layer and one shape in the document, because most attribute
// setters treat the two differently. The values the controls show live outside the document, so a
// new document alone would not reset them.
class FloaterAttributes : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    reset_layer_attribute_values();
    clear_item_masking_state();
    old_feather = 0;
    pixels = add(doc, make_layer(10, 20, 8, 8, 0xFF00FF00));
    // 40000 differs from every stored value in the opacity cases, so the first undo there can only
    // pass by bringing back this number.
    pixels->opacity = 40000;
    outline = add(doc, new shape);
    // Cleared last, so the log holds only the updates caused by the test body and not those of the
    // setup.
    HostLog::updates.clear();
  }
  // Gives the kind and menu text id of the newest undo frame, or {0, 0} when there is none, so a
  // missing frame fails a comparison instead of being dereferenced.
  std::pair<short, short> top_frame() {
    undo_stack_entry* f = top_undo_frame(doc);
    return f ? std::pair{f->kind, f->menu_text_id} : std::pair<short, short>{0, 0};
  }
  layer* pixels = nullptr;
  shape* outline = nullptr;
};

TEST_F(FloaterAttributes, OpacityIsClampedAndUndone) {
  struct Case {
    long value;
    uint16_t stored;
  };
  // The stored field has 16 bits. Without the clamp 65536 would wrap to 0 and 70000 to 4464,
  // turning a nearly opaque layer almost clear.
  for (Case c : {Case{65536, 65535}, Case{32768, 32768}, Case{-5, 0}, Case{70000, 65535}}) {
    // Read anew in each round, since the previous round leaves its value behind: the four rounds
    // start from 40000, 65535, 32768 and 0.
    const uint16_t before = pixels->opacity;
    new_opacity_value(pixels, c.value);
    EXPECT_EQ(pixels->opacity, c.stored) << c.value;
    EXPECT_EQ(long(floater_opacity()), c.value) << "the control shows the value given";
    EXPECT_EQ(top_frame(), (std::pair<short, short>{kUndoOpacity, 98}));
    undo(false);
    EXPECT_EQ(pixels->opacity, before) << "undo gives back the opacity it had";
    // Applied again after the undo so that the next round has a different opacity to give back.
    new_opacity_value(pixels, c.value);
  }

  // A shape takes it as its fill opacity, without a frame of its own.
  const auto frames = stacks(doc);
  // A marker value: it must still be 5 after the fill opacity changes.
  outline->stroke_opacity = 5;
  new_opacity_value(outline, 16384);
  EXPECT_EQ(outline->fill_opacity, 16384);
  EXPECT_EQ(outline->stroke_opacity, 5);
  new_opacity_value(outline, 65536);
  EXPECT_EQ(outline->fill_opacity, 65535);

  // A group keeps nothing, but the control and the changed flag follow.
  cruiser_group* g = add(doc, group("g", {}));
  doc->changed = false;
  new_opacity_value(g, 100);
  // With no item the call returns before it touches the control, which therefore still shows the
  // group's 100 and not 200.
  new_opacity_value(nullptr, 200);
  EXPECT_EQ(long(floater_opacity()), 100);
  EXPECT_TRUE(doc->changed);
  EXPECT_EQ(stacks(doc), frames) << "shapes and groups open no opacity frame";
}

TEST_F(FloaterAttributes, TheOpacitySourceAnswersOnlyAControl) {
  FloaterOpacity& opacity = floater_opacity();
  EXPECT_EQ(opacity.source().getName(), "layer-opacity");
  // Assigning to the object itself only stores the number. Assigning to its source, further down,
  // runs the command on the layer.
  opacity = 1000;
  EXPECT_EQ(long(opacity), 1000);
  EXPECT_EQ(stacks(doc).first, 0) << "the program's own value is no command";

  pixels->selected = true;
  opacity.source() = 2000;  // as a bound slider sets it
  EXPECT_EQ(pixels->opacity, 2000);
  EXPECT_EQ(top_frame(), (std::pair<short, short>{kUndoOpacity, 98}));
  undo(false);
  // One value from the control opens two frames: the command's own first, then the opacity frame
  // on top of it. A single undo takes off only the upper one.
  EXPECT_EQ(top_frame(), (std::pair<short, short>{kUndoShapeAttributes, 212})) << "the command's own frame";
  *opacity.address() = 3000;  // a legacy slider writes in place
  EXPECT_EQ(long(opacity), 3000);
}

TEST_F(FloaterAttributes, FeatherNeedsASelectionMadeOfPaths) {
  // The hooks are plain function pointers, so their lambdas cannot capture and the log has to be
  // static. It outlives the test body, hence the clear before use.
  static std::vector<std::string> calls;
  calls.clear();
  ScopedHook hooks(frisket_hooks(), FrisketHooks{
                                        [](picture*, Rect* r, bool) {
                                          // Records the rectangle as bottom by right. In the
                                          // layer's own coordinates that is 8x8; in document
                                          // coordinates the same layer would give 18x28.
                                          calls.push_back("clear " + std::to_string(r->bottom) + "x" +
                                                          std::to_string(r->right));
                                        },
                                        [](picture*, queue*, Rect*) { calls.push_back("render"); },
                                        nullptr,
                                        nullptr,
                                    });
  set_floater_feather(7);
  // The control and the remembered value are made to differ, so a refusal is seen to write
  // old_feather back: the control must go from 7 to 3 << 16.
  old_feather = 3 << 16;

  // No paths, then paths of a selection that is not made of them: refused, the control restored.
  new_feather_value(pixels, 10 << 16, true);
  insqueue(pixels->friskets.prev, path(kFrisketRendered));
  // The rendered path sits among the holes of a group, so both the check and the feathering have
  // to descend into groups to reach it.
  frisket* outer = path(0);
  outer->group = true;
  frisket* inner = path(kFrisketRendered);
  insqueue(outer->holes.prev, inner);
  insqueue(pixels->friskets.prev, outer);
  // This alone causes the second refusal. Once it is back at 0 the same paths are accepted.
  pixels->mask_selection = 1;
  new_feather_value(pixels, 10 << 16, true);
  EXPECT_EQ(HostLog::alerts, (std::vector<short>{348, 348}));
  EXPECT_EQ(floater_feather_value(), 3 << 16);
  EXPECT_EQ(pixels->feather, 0);
  // Both refusals come before an undo frame is opened, so nothing is left on the stack for a
  // change that never happened.
  EXPECT_EQ(stacks(doc).first, 0);

  // No frame when asked for one: alert 249 and nothing changes.
  pixels->mask_selection = 0;
  // With undo suspended no frame can be opened, and the last argument asks for one. The call must
  // give up before it changes the feather or calls a hook.
  doc->undo_suspended = 1;
  new_feather_value(pixels, 10 << 16, true);
  EXPECT_EQ(HostLog::alerts.back(), 249);
  EXPECT_EQ(pixels->feather, 0);
  EXPECT_TRUE(calls.empty());
  doc->undo_suspended = 0;

  new_feather_value(pixels, 10 << 16, true);
  EXPECT_EQ(top_frame(), (std::pair<short, short>{kUndoFeather, 97}));
  EXPECT_EQ(pixels->feather, 10 << 16);
  EXPECT_TRUE(pixels->feathered);
  EXPECT_EQ(inner->feather_radius, 10 << 16) << "paths in groups are feathered too";
  EXPECT_EQ(calls, (std::vector<std::string>{"clear 8x8", "render"}))
      << "cleared over the layer's own pixels";
  EXPECT_EQ(pixels->selection_rendered, 1);
  EXPECT_EQ(HostLog::cursors.back(), -1);
  undo(false);
  EXPECT_EQ(pixels->feather, 0);

  const auto frames = stacks(doc);
  // With false as the last argument the feather changes without a frame, so the stacks stay as
  // they were after the undo above.
  new_feather_value(pixels, 2 << 16, false);
  EXPECT_EQ(pixels->feather, 2 << 16);
  EXPECT_EQ(stacks(doc), frames);
}

TEST_F(FloaterAttributes, LineWidthStrokesOnlyAboveZero) {
  // The order matters: the first width sets the stroked flag, 0 has to clear it again, and 1, the
  // smallest positive value, has to set it once more.
  for (long width : {5L * 65536 + 32768, 0L, 1L}) {
    new_linewidth_value(outline, width);
    EXPECT_EQ(outline->stroke_width, width);
    EXPECT_EQ((outline->flags & kCruiserStroked) != 0, width > 0) << width;
    EXPECT_EQ(shape_linewidth_value(), width);
  }
  new_linewidth_value(pixels, 9);
  EXPECT_EQ(shape_linewidth_value(), 9) << "the control follows; a layer has no line width";
  new_linewidth_value(nullptr, 1);
}

TEST_F(FloaterAttributes, FillGoesToEverySelectedShape) {
  auto recording = open_memory_writer(true);
  shape_fill_changeproc(0, true);
  EXPECT_TRUE(bytes_of(*recording).empty()) << "no current layer: nothing";

  shape* other = add(doc, new shape);
  // Only outline is made the current item, yet both shapes must be filled: the selection decides
  // who gets the attribute.
  outline->selected = other->selected = true;
  set_floating_picture(doc, outline);
  shape_fill_changeproc(0, true);
  EXPECT_TRUE(outline->flags & kCruiserFilled);
  EXPECT_TRUE(other->flags & kCruiserFilled);
  EXPECT_EQ(top_frame(), (std::pair<short, short>{kUndoShapeAttributes, 210}));
  shape_fill_changeproc(0, false);
  EXPECT_FALSE(outline->flags & kCruiserFilled);
  // Ten bytes for each call, not for each shape. The two runs differ only in the last byte, 1 for
  // fill on and 0 for fill off, and both carry 210, the menu text id of the undo frame.
  EXPECT_EQ(bytes_of(*recording), (Bytes{0, 210, 0, 0, 0, 0, 0, 10, 0, 1, 0, 210, 0, 0, 0, 0, 0, 10, 0, 0}));
}

TEST_F(FloaterAttributes, ItemMaskingModes) {
  struct Case {
    bool on, inverted;
    short mode;
  };
  // Inversion counts only while masking is on, so both "off" cases give mode 0 and the way back
  // from 0 always yields not inverted.
  for (Case c : {Case{false, false, 0}, Case{false, true, 0}, Case{true, true, 1}, Case{true, false, 2}}) {
    EXPECT_EQ(protect_mode(c.on, c.inverted), c.mode);
    // The outputs start as the opposite of the case, so a value left unwritten shows up wherever
    // the mode should have changed it.
    bool on = !c.on, inverted = !c.inverted;
    mode_to_bools(c.mode, &on, &inverted);
    EXPECT_EQ(on, c.mode != 0);
    EXPECT_EQ(inverted, c.mode == 1);
  }
  for (short bad : {short(-1), short(3)}) {
    bool on = true, inverted = false;
    mode_to_bools(bad, &on, &inverted);
    EXPECT_TRUE(on);
    EXPECT_FALSE(inverted) << "an unknown mode leaves both as they were";
  }
}

TEST_F(FloaterAttributes, ThePopUpSetsMaskingOnLayersOnly) {
  auto recording = open_memory_writer(true);
  set_floating_picture(doc, pixels);
  pixels->use_mask = 0;
  external_set_item_mask(1);
  EXPECT_EQ(pixels->use_mask, 1);
  EXPECT_EQ(pixels->mask_inverted, 1);
  // Pop-up items count from 1 and modes from 0: mode 1 is item 2, mode 2 is item 3.
  EXPECT_EQ(item_masking_popup_item(), 2);
  EXPECT_EQ(top_frame(), (std::pair<short, short>{kUndoLayerMaskFlags, 99}));
  // The recorded command ends with the pop-up item, 2, and not with the mode, 1, that was passed
  // in.
  EXPECT_EQ(bytes_of(*recording), (Bytes{0, 99, 0, 1, 0, 0, 0, 10, 0, 2}));
  EXPECT_EQ(get_item_mask_value(), 1);
  undo(false);
  EXPECT_EQ(pixels->use_mask, 0);
  EXPECT_EQ(pixels->mask_inverted, 0);

  auto* text = add(doc, new text_cruiser);
  set_floating_picture(doc, text);
  const auto frames = stacks(doc);
  // The recording already holds the layer's command, so the text item is checked against this size
  // and not against an empty stream.
  const auto recorded = bytes_of(*recording).size();
  external_set_item_mask(2);
  EXPECT_EQ(item_masking_popup_item(), 3);
  EXPECT_EQ(stacks(doc), frames);
  EXPECT_EQ(bytes_of(*recording).size(), recorded) << "nothing more recorded";
  EXPECT_EQ(get_item_mask_value(), 0);
  EXPECT_EQ(item_masking_popup_item(), 3) << "a text item leaves the module's state";

  // Without undo or recording.
  item_popup_changed(pixels, 3);
  // The call takes a pop-up item: 3 stands for mode 2, which is masking on and not inverted. Both
  // flags were 0 after the undo, so use_mask shows the change.
  EXPECT_EQ(pixels->use_mask, 1);
  EXPECT_EQ(pixels->mask_inverted, 0);
  EXPECT_EQ(stacks(doc), frames);
}

TEST_F(FloaterAttributes, ChangingAnItemMovesItAndItsMembers) {
  layer* member = make_layer(0, 0, 4, 4, 0);
  cruiser_group* g = add(doc, group("g", {member}));
  g->bounds = {0, 0, 4, 4};
  const Rect memberBefore = member->bounds;
  const short gh = g->origin_h, gv = g->origin_v;
  // The vertical move comes before the horizontal one: 3 down and 2 to the left. The member's
  // bounds shift by the same amounts as the group's origin.
  change_float_item(g, TKVStringUTF8("Sky!"), 3, -2, 9);
  EXPECT_EQ(name_of(g), "Sky!");
  EXPECT_EQ(g->origin_h, gh - 2);
  EXPECT_EQ(g->origin_v, gv + 3);
  EXPECT_EQ(member->bounds.top, memberBefore.top + 3);
  EXPECT_EQ(member->bounds.left, memberBefore.left - 2);
  EXPECT_EQ(member->bounds.bottom, memberBefore.bottom + 3);
  EXPECT_EQ(member->bounds.right, memberBefore.right - 2);

  // A pixel layer takes the method even without a move; with neither, only the name changes.
  const Rect before = pixels->bounds;
  // A null name leaves the name alone, and a move of 0, 0 does not keep the method from being
  // stored.
  change_float_item(pixels, nullptr, 0, 0, 11);
  EXPECT_EQ(pixels->layer_composite_method, 11);
  EXPECT_EQ(pixels->bounds.top, before.top);
  // The name is a length-prefixed string: the first byte, 3, counts the letters that follow.
  const unsigned char name[] = "\x03Sea";
  change_float_item(pixels, name, 0, 0, 11);
  EXPECT_EQ(name_of(pixels), "Sea");
  EXPECT_EQ(pixels->bounds.left, before.left);
  // The list redraws every time and the document counts as changed.
  EXPECT_EQ(HostLog::updates, (std::vector<short>{192, 192, 192}));
  EXPECT_TRUE(doc->changed);
}

TEST_F(FloaterAttributes, RestoringPathsNeedsAnOutlinedOne) {
  static std::vector<std::string> calls;
  calls.clear();
  ScopedHook hooks(frisket_hooks(), FrisketHooks{
                                        [](picture*, Rect*, bool) { calls.push_back("clear"); },
                                        [](picture*, queue*, Rect*) { calls.push_back("render"); },
                                        [](picture*) { calls.push_back("representatives"); },
                                        [](picture*) { calls.push_back("rerender"); },
                                    });
  // Rendered paths, and an outlined one that is a representative, do not qualify.
  insqueue(pixels->friskets.prev, path(kFrisketRendered));
  frisket* outer = path(0);
  outer->group = true;
  // Being selected is not enough when the path is also a representative. The path added later
  // differs only in lacking that flag, and it qualifies.
  insqueue(outer->holes.prev, path(kFrisketSelected | kFrisketRepresentative));
  insqueue(pixels->friskets.prev, outer);
  EXPECT_FALSE(find_restore_frisket_queue(&pixels->friskets));
  restore_frisket(pixels);
  EXPECT_EQ(HostLog::alerts, (std::vector<short>{359}));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(stacks(doc).first, 0);

  insqueue(outer->holes.prev, path(kFrisketSelected));
  EXPECT_TRUE(find_restore_frisket_queue(&pixels->friskets)) << "found inside a path group";
  set_floating_picture(doc, pixels);
  pixels->mask_selection = 1;
  restore_frisket(pixels);
  // The order is part of the check: the path hooks run first, and only then is the selection
  // cleared and rendered from their result.
  EXPECT_EQ(calls, (std::vector<std::string>{"representatives", "rerender", "clear", "render"}));
  EXPECT_EQ(pixels->selection_rendered, 1);
  EXPECT_EQ(pixels->mask_selection, 0);
  EXPECT_EQ(stacks(doc).first, 1) << "one frame keeps the layer and its selection";
}

TEST(MergeMode, KeysFollowTheCompositeMethod) {
  static std::vector<short> heard;
  heard.clear();
  MergeModeDataSource::reset();
  ScopedHook listener(
      MergeModeDataSource::listener, +[](short method) { heard.push_back(method); });
  struct Case {
    short method;
    const char* key;
  };
  // Methods 2, 20 and -1 have no key of their own and fall back to "alg_opacity". Since 20
  // directly follows 2 the key stays the same, so seven calls give six notices.
  const Case cases[] = {{9, "alg_dissolve"}, {11, "alg_multiply"},      {2, "alg_opacity"},
                        {20, "alg_opacity"}, {1, "alg_dye_absorption"}, {19, "alg_difference"},
                        {-1, "alg_opacity"}};
  for (Case c : cases) {
    MergeModeDataSource::setMergeMode(c.method);
    EXPECT_EQ(MergeModeDataSource::mergeMode(), c.key) << c.method;
  }
  // Only a change is heard, with the method of the new key (2 and 20 have none of their own).
  EXPECT_EQ(heard, (std::vector<short>{9, 11, 0, 1, 19, 0}));
  EXPECT_EQ(MergeModeDataSource::methodOfKey("alg_screen"), 12);
  EXPECT_EQ(MergeModeDataSource::methodOfKey("nothing"), 0);
  // The merge mode is shared by the whole program, so it is put back for whichever test runs next.
  MergeModeDataSource::reset();
}

TEST(LayersVisibility, TheBadgeHearsEachItem) {
  static std::vector<std::pair<cruiser*, bool>> heard;
  heard.clear();
  cruiser item;
  Layers::SetVisible(&item, false);  // nobody listens: nothing happens
  ScopedHook listener(
      Layers::visibility_listener, +[](cruiser* c, bool visible) { heard.emplace_back(c, visible); });
  Layers::SetVisible(&item, false);
  Layers::SetVisible(&item, true);
  // A null item is not passed on: the listener hears two calls, not three.
  Layers::SetVisible(nullptr, true);
  EXPECT_EQ(heard, (std::vector<std::pair<cruiser*, bool>>{{&item, false}, {&item, true}}));
}

}  // namespace
}  // namespace picturetest
