// The layers palette's operations: visibility, list attributes, select and deselect all, moving
// in the stacking order, the composite and depth methods, and the painting preferences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/commands/LayerAttributeOps.h"
#include "picture/tree/LayerListOps.h"
#include "picture/commands/LayerOpTokens.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/LayersModel.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"
#include "tree_fixture.h"

using namespace picturetest;

namespace {

// The parameter changes recorded on a broadcast channel, as "parameter=value".
std::vector<std::string> recorded_parameters(session_channel& writer) {
  std::vector<std::string> out;
  auto bytes = memory_stream_bytes(writer);
  SessionChannelPtr reader = open_memory_reader({bytes.begin(), bytes.end()});
  token_header h;
  // Reading goes header by header. A parameter change has its two-byte value taken here, while
  // another token's payload is skipped, so that the next read starts on a header again.
  while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
    if (h.token == kTokenShortParameterChange) {
      std::int16_t v = 0;
      session_get_bytes(reader.get(), &v, 2, kValueShorts);
      out.push_back(std::to_string(h.second) + "=" + std::to_string(v));
    } else {
      out.push_back("token " + std::to_string(h.token));
      skip_token(reader.get(), &h);
    }
  }
  return out;
}

class LayerOpsTest : public ::testing::Test {
 protected:
  HostLog host_log;
  ScopedHook<LayerOpsHooks> ops{layer_ops_hooks(), LayerOpsHooks{}};
  ScopedHook<PaletteHooks> palettes{palette_hooks(), PaletteHooks{}};
  // These bytes are declared before prefs, which holds their addresses, so they outlive it.
  uint8_t pick_up = 0, auto_select = 0, preserve = 0;
  ScopedHook<PaintingPreferences> prefs{painting_preferences(),
                                        PaintingPreferences{&pick_up, &auto_select, &preserve}};
  // Open from before SetUp until the fixture is destroyed, so recorded() lists the changes of the
  // whole test in order.
  SessionChannelPtr writer = open_memory_writer(true);

  void SetUp() override {
    // The chosen methods, opacity, feather and line width live outside the document, so a new
    // document alone would not clear what an earlier test set.
    reset_layer_attribute_values();
    // A pool of frames of its own: an earlier case may have left one of a single level, or none.
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    doc = make_document(100, 100, 0);
    // Bottom to top: A, G (closed: B, C), D.
    fill(doc,
         {leaf("A", {0, 0, 10, 10}), group("G", {leaf("B", {20, 20, 30, 30}), leaf("C", {40, 40, 50, 50})}),
          leaf("D", {60, 60, 70, 70})});
    compute_all();
  }
  void TearDown() override {
    delete doc;
    canvas::main_buffer = nullptr;
    release_undo_vector();
  }
  // G's bounds are set by hand to the union of its members: B at 20 to 30 and C at 40 to 50 give
  // 20 to 50 both ways. It finds G by name, so the document must be filled first.
  void compute_all() {
    auto* g = as_group(at("G"));
    g->bounds = Rect{20, 20, 50, 50};
  }
  cruiser* at(char const* n) { return find(doc, n); }
  std::vector<std::string> recorded() { return recorded_parameters(*writer); }
  canvas* doc = nullptr;
};

TEST_F(LayerOpsTest, TogglingVisibilityTwiceRestoresTheFlag) {
  cruiser* a = at("A");
  // The changed mark is cleared on each pass, so showing the layer has to set it just as hiding it
  // did.
  for (bool hidden_after : {true, false}) {
    doc->changed = false;
    toggle_cruiser_visibility(a);
    EXPECT_EQ(a->is_hidden(), hidden_after);
    EXPECT_TRUE(doc->changed);
  }
  toggle_cruiser_visibility(nullptr);  // ignored
  set_lock_proc(a);
  EXPECT_EQ(a->flags & kCruiserLocked, kCruiserLocked);
  set_unlock_proc(a);
  // Comparing the whole word with 0 also shows that the two toggles and the unlocking left no
  // other bit behind.
  EXPECT_EQ(a->flags, 0u);
}

TEST_F(LayerOpsTest, ListAttributesOfAGroupReachItsMembers) {
  cruiser* g = at("G");
  cruiser* b = at("B");
  cruiser* c = at("C");
  c->flags |= kCruiserHidden;  // hidden before the group is
  do_floater_list_attributes(g, false, false);
  EXPECT_TRUE(g->is_hidden());
  EXPECT_TRUE(b->is_hidden());
  EXPECT_TRUE(c->is_hidden());
  // The group's visibility overwrites that of its members: C was hidden on its own beforehand, yet
  // comes back visible together with B.
  do_floater_list_attributes(g, true, true);
  EXPECT_TRUE(g->open);
  EXPECT_FALSE(g->is_hidden());
  EXPECT_FALSE(b->is_hidden());
  EXPECT_FALSE(c->is_hidden());

  // Open on an item that is not a group changes nothing but the changed mark.
  cruiser* a = at("A");
  doc->changed = false;
  do_floater_list_attributes(a, true, true);
  EXPECT_FALSE(a->open);
  EXPECT_FALSE(a->is_hidden());
  EXPECT_TRUE(doc->changed);
}

TEST_F(LayerOpsTest, SelectAllTakesAClosedGroupNotItsMembers) {
  select_all_floating_selections();
  EXPECT_TRUE(at("A")->selected);
  EXPECT_TRUE(at("G")->selected);
  EXPECT_TRUE(at("D")->selected);
  // A closed group stands for its members here, so they stay unselected while the group itself is
  // taken.
  EXPECT_FALSE(at("B")->selected);
  EXPECT_FALSE(at("C")->selected);
  EXPECT_EQ(doc->current_layer, at("D"));  // the top-most

  // Deselecting all clears the closed group's members too.
  at("B")->selected = true;
  deselect_all_floating_selections(doc);
  for (auto* n : {"A", "G", "B", "C", "D"}) EXPECT_FALSE(at(n)->selected) << n;
  EXPECT_EQ(canvas::main_buffer, doc);

  // With nothing to select the document itself becomes current.
  canvas* empty = make_document(10, 10, 0);
  select_all_floating_selections();
  EXPECT_EQ(empty->current_layer, nullptr);
  delete empty;
  // The deleted document must not stay the main buffer, so the pointer goes back to doc before
  // anything else uses it.
  canvas::main_buffer = doc;
}

TEST_F(LayerOpsTest, MovingToTheListHeadPutsTheItemAtTheBottom) {
  cruiser* d = at("D");
  // Lists run from bottom to top, so prev is the item below, here G. The undo frame has to keep it
  // as layer_b, because that is the place D returns to.
  queue* was_below = d->prev;
  // The second argument is the node the item is put directly above. The list head stands before
  // the first member, so moving above it means going below everything: A G D becomes D A G.
  ASSERT_TRUE(do_floater_move(d, &doc->members));
  EXPECT_EQ(shape_of(doc), "D A G(B C)");
  EXPECT_TRUE(doc->changed);
  undo_stack_entry* frame = top_undo_frame(doc);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->kind, kUndoLayerMoved);
  EXPECT_EQ(frame->menu_text_id, 150);
  EXPECT_EQ(frame->layer_a, d);
  EXPECT_EQ(frame->layer_b, was_below);
  undo(false);
  EXPECT_EQ(shape_of(doc), "A G(B C) D");

  // Into a group: directly above its member.
  ASSERT_TRUE(do_floater_move(at("A"), at("B")));
  EXPECT_EQ(shape_of(doc), "G(B A C) D");
  expect_tree_consistent(doc);
}

TEST_F(LayerOpsTest, MovingAnItemIntoItselfIsRefused) {
  cruiser* g = at("G");
  std::string const before = shape_of(doc);
  // The group itself, its two members and the head of its own member list are the places inside G.
  // Linking G there would cut it off from the document and make it its own ancestor.
  queue* const inside[] = {g, at("B"), at("C"), &as_group(g)->members};
  for (queue* below : inside) {
    EXPECT_FALSE(do_floater_move(g, below));
    EXPECT_EQ(shape_of(doc), before);
  }
  // The refusal comes without an undo frame, so a later undo cannot take back a move that did not
  // happen.
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  EXPECT_FALSE(do_floater_move(nullptr, &doc->members));
}

TEST_F(LayerOpsTest, MethodsOutsideTheirRangeAreRefused) {
  struct Case {
    short method;
    bool composite_ok;
    bool depth_ok;
  };
  // Composite methods run from 0 to 25 and depth methods from 0 to 3. The cases sit on both sides
  // of each limit, so 4 and 25 are good for one setter and refused by the other.
  const Case cases[] = {{-1, false, false}, {0, true, true},   {3, true, true},
                        {4, true, false},   {25, true, false}, {26, false, false}};
  for (auto const& c : cases) {
    // Both start from 1, so a refused value must leave 1 readable afterwards and an accepted one
    // must replace it.
    SetAlgorithm(1);
    SetDepthAlgorithm(1);
    EXPECT_EQ(SetAlgorithm(c.method), c.composite_ok) << c.method;
    EXPECT_EQ(GetAlgorithm(), c.composite_ok ? c.method : 1) << c.method;
    EXPECT_EQ(SetDepthAlgorithm(c.method), c.depth_ok) << c.method;
    EXPECT_EQ(GetDepthAlgorithm(), c.depth_ok ? c.method : 1) << c.method;
  }
}

TEST_F(LayerOpsTest, CompositeMethodOnTheCurrentLayer) {
  // Static, so that the lambda can reach it without a capture; it therefore has to be emptied
  // before use.
  static std::vector<std::string> pushed;
  pushed.clear();
  palette_hooks().update_short_dispatcher = [](short category, short value, bool) {
    pushed.push_back(std::to_string(category) + ":" + std::to_string(value));
  };
  auto* l = static_cast<layer*>(at("D"));
  // The starting methods differ from the 7 and 2 chosen below, so the frame's saved values can
  // only match if they were taken from the layer before the change.
  l->layer_composite_method = 3;
  l->depth_method = 1;
  set_floating_picture(doc, l);
  // Choosing a method sets the current choice and tells the palette under 186; the respond call
  // below then gives that choice to the current layer, with an undo frame and a recorded
  // parameter.
  set_composite_method(7);
  EXPECT_EQ(pushed, (std::vector<std::string>{"186:7"}));
  respond_composite_menu();
  EXPECT_EQ(l->layer_composite_method, 7);
  undo_stack_entry* frame = top_undo_frame(doc);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->kind, kUndoCompositeMethod);
  EXPECT_EQ(frame->saved_value_1, 3);
  EXPECT_EQ(frame->saved_value_2, 1);

  set_composite_depth_method(2);
  respond_composite_depth_menu();
  EXPECT_EQ(l->depth_method, 2);
  EXPECT_EQ(recorded(), (std::vector<std::string>{"74=7", "128=2"}));

  // Undo puts back both methods the frame kept.
  undo(false);
  EXPECT_EQ(l->depth_method, 1);
  undo(false);
  EXPECT_EQ(l->layer_composite_method, 3);

  // A refused method changes nothing and pushes nothing.
  pushed.clear();
  set_composite_method(26);
  EXPECT_TRUE(pushed.empty());
  // Still 7 although the layer itself went back to 3: the chosen method is kept apart from the
  // layer's, and neither undo nor a refused value changes it.
  EXPECT_EQ(GetAlgorithm(), 7);
}

TEST_F(LayerOpsTest, CompositeMethodOfShapesAndTexts) {
  auto* s = add(doc, new shape);
  s->name = TKVStringUTF8("S");
  s->selected = true;
  auto* t = add(doc, new cruiser);
  // The object is a plain cruiser marked as text by its kind, so the refusal is decided by that
  // field and not by the C++ class.
  t->kind = kCruiserText;

  set_floating_picture(doc, t);
  set_composite_method(7);
  respond_composite_menu();  // a text layer takes no method
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  EXPECT_TRUE(recorded().empty());

  s->flags = 0x2 | (63u << 26);  // filled, stroke method bits above the composite bits
  set_floating_picture(doc, s);
  set_composite_method(7);
  respond_composite_menu();
  // The method goes in from bit 20 and 63 << 26 fills bits 26 to 31, so 0xFC000002 must become
  // 0xFC700002 with the fill and stroke bits untouched.
  EXPECT_EQ(s->flags, 0x2u | (63u << 26) | (7u << 20));
  EXPECT_EQ(top_undo_frame(doc)->kind, kUndoShapeAttributes);
  // One entry, although a method was chosen twice: the attempt on the text layer recorded nothing.
  EXPECT_EQ(recorded(), (std::vector<std::string>{"74=7"}));
}

// Sliders point at the values; a slider's change reaches the other controls of its category
// marked as coming from the dispatcher, a setter's without the mark.
TEST_F(LayerOpsTest, ControlsShowTheChosenValues) {
  static std::vector<std::string> pushed;
  pushed.clear();
  palette_hooks().update_fixed_dispatcher = [](short category, long value, bool flag) {
    pushed.push_back(std::to_string(category) + ":" + std::to_string(value) +
                     (flag ? " from a control" : ""));
  };
  palette_hooks().recheck_popup = [](popup_record* p, bool) {
    pushed.push_back("pop-up " + std::to_string(p->value));
  };

  slider s;
  // The stuffer points the slider at the setting itself, so writing through s.value changes the
  // setting directly. The changeproc then passes it on: 5 in 16.16 fixed point is 327680, pushed
  // under 188 with the mark.
  feather_floating_stuffer(&s);
  *s.value = 5 * 65536;
  feather_floating_changeproc();
  EXPECT_EQ(floater_feather_value(), 5 * 65536);

  // The setter pushes by itself, 3 * 65536 = 196608 under 314 without the mark. The slider stuffed
  // afterwards must already point at that value.
  set_shape_linewidth(3 * 65536);
  linewidth_shape_stuffer(&s);
  EXPECT_EQ(*s.value, 3 * 65536);
  *s.value = 2 * 65536;
  linewidth_shape_changeproc();

  set_floater_opacity(32768);
  opacity_floating_stuffer(&s);
  EXPECT_EQ(*s.value, 32768);

  popup_record composite, depth;
  SetAlgorithm(4);
  SetDepthAlgorithm(2);
  stuff_composite_menu(&composite);
  stuff_composite_depth_menu(&depth);
  // Pop-up items count from 1 and methods from 0, so method 4 shows as item 5 and depth method 2
  // as item 3.
  EXPECT_EQ(composite.value, 5);
  EXPECT_EQ(depth.value, 3);
  EXPECT_EQ(pushed,
            (std::vector<std::string>{"188:327680 from a control", "314:196608", "314:131072 from a control",
                                      "195:32768", "pop-up 5", "pop-up 3"}));
}

TEST_F(LayerOpsTest, PaintingPreferencesLiveInThePreferenceBytes) {
  // The changeprocs write through the pointers given to prefs, so the fixture's own bytes show the
  // result.
  auto_select_layer_changeproc(nullptr, true);
  EXPECT_EQ(auto_select, 1);
  pick_up_underlying_color_changeproc(nullptr, true);
  EXPECT_EQ(pick_up, 1);
  // With pick up on, preserving transparency records both.
  preserve_transparency_changeproc(nullptr, true);
  EXPECT_EQ(preserve, 1);
  // The last call accounts for the final two entries, 127 for preserving and 129 again for the
  // pick up that was already on; the first two come from the calls before it.
  EXPECT_EQ(recorded(), (std::vector<std::string>{"126=1", "129=1", "127=1", "129=1"}));
}

}  // namespace
