// Deselecting as the layers list shows it, the list's scroll clamp, the text item that goes when it
// stays empty, and flo_reset loading each kind of current layer into the controls.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "picture/commands/FloaterAttributes.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

// What the controls were last told, by update number, and which categories were last enabled.
struct Controls {
  // Static, so that the hook lambdas can write here without captures. A later update of a number
  // replaces the earlier one, and reading with at() throws if the number was not updated at all,
  // which fails the test.
  static inline std::map<short, long> shown;
  static inline std::map<short, bool> enabled;
  static inline std::vector<char const*> calls;
  static void clear() {
    shown.clear();
    enabled.clear();
    calls.clear();
  }
};

// The three dispatchers write to one map, with bools stored as 0 or 1, so a test can look up a
// number without knowing which kind of update carried it.
PaletteHooks recording_palettes() {
  PaletteHooks h;
  h.update_bool_dispatcher = [](short c, bool v, bool) { Controls::shown[c] = v; };
  h.update_short_dispatcher = [](short c, short v, bool) { Controls::shown[c] = v; };
  h.update_fixed_dispatcher = [](short c, long v, bool) { Controls::shown[c] = v; };
  return h;
}

LayerControlHooks recording_controls() {
  LayerControlHooks h;
  h.update_underpainting_controls = [] { Controls::calls.push_back("underpainting"); };
  h.update_autopainting_ui = [](bool) { Controls::calls.push_back("autopainting"); };
  h.update_text_state = [](cruiser*) { Controls::calls.push_back("text"); };
  // The shape controls are told of a null item when they have nothing to show, and the two cases
  // are noted under different words.
  h.update_shape_pb = [](cruiser* c) {
    Controls::calls.push_back(c ? "shape controls" : "shape controls off");
  };
  return h;
}

class LayerSelect : public UndoTest {
 protected:
  ScopedHook<PaletteHooks> palettes{palette_hooks(), recording_palettes()};
  ScopedHook<LayerControlHooks> controls{layer_control_hooks(), recording_controls()};
  ScopedHook<void (*)(bool, short, bool)> enables{picture_hooks().enable_disable_objects_in_updt_cat,
                                                  [](bool on, short c, bool) { Controls::enabled[c] = on; }};
  void SetUp() override {
    UndoTest::SetUp();
    Controls::clear();
    // From here on the reset values live outside the document and the fixture, so they would
    // otherwise carry over from one test to the next.
    reset_layer_attribute_values();
    clear_item_masking_state();
    old_feather = 0;
    dont_flo_reset = false;
    layer_selected_source() = false;
  }
  cruiser* at(char const* n) { return find(doc, n); }
};

std::string selected_names(cruiser_group* root) {
  // Walks the circular list from bottom to top until it is back at the head, writing a container's
  // own name before those of its members. Closed groups are entered as well, so selection that the
  // layers list does not show still appears.
  std::string s;
  for (queue* q = root->members.next; q != &root->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (item->selected) s += name_of(item);
    if (is_container(item)) s += selected_names(as_group(item));
  }
  return s;
}

TEST_F(LayerSelect, DeselectingAsTheListShowsIt) {
  // Closed group C and selected group S keep their members' selection; open group O and the
  // holder layer H are entered.
  fill(doc, {leaf("a"), group("C", {leaf("c")}), group("S", {leaf("s")}, true), group("O", {leaf("o")}, true),
             holder("H", {leaf("h")})});
  for (char const* n : {"a", "c", "S", "s", "o", "h"}) at(n)->selected = true;
  EXPECT_TRUE(dai_group(doc));
  // What stays is c, inside the closed group, and s, whose group S was itself selected when the
  // walk reached it. S lost its own mark in the same call.
  EXPECT_EQ(selected_names(doc), "cs");
  // S is no longer selected: its member is cleared next time; the closed group's never is.
  EXPECT_TRUE(dai_group(doc));
  EXPECT_EQ(selected_names(doc), "c");
  // The result tells whether something was deselected, not whether the document is free of
  // selection: c is still selected here.
  EXPECT_FALSE(dai_group(doc));

  clear_all_selected(doc);
  EXPECT_EQ(selected_names(doc), "") << "clearing everything reaches closed groups too";
}

TEST_F(LayerSelect, DeselectAllItemsRefreshesOnlyOnAChange) {
  fill(doc, {leaf("a"), leaf("b")});
  deselect_all_items();
  EXPECT_TRUE(Controls::shown.empty()) << "nothing selected: no refresh";
  at("b")->selected = true;
  deselect_all_items();
  EXPECT_EQ(selected_names(doc), "");
  // Opacity goes out under 195, and with no current layer it is loaded as 65535, so finding it
  // here proves that the reset ran.
  EXPECT_EQ(Controls::shown.at(195), 65535) << "the controls were loaded again";
  EXPECT_FALSE(layer_selected_source().getValue());
}

TEST_F(LayerSelect, ListScrollIsClampedToTheRows) {
  for (int i = 0; i < 10; ++i) add(doc, leaf("l"));
  // The unary plus turns the lambda into a plain function pointer, which lets the template
  // argument be deduced as the hook's own type.
  ScopedHook thumbnail(
      layer_control_hooks().floater_thumbnail_size, +[]() -> short { return 26; });
  ScopedHook height(gnFloListHeight, short(4 * 32));  // four rows of 26 + 6
  struct Case {
    uint16_t scroll, expected;
    size_t refreshes;
  };
  // With ten layers and four rows the highest scroll kept is 7: 9 comes down to 7 with one
  // refresh, while 7, 6 and 0 stay as they are and refresh nothing.
  for (Case c : {Case{9, 7, 1}, Case{0, 0, 0}, Case{7, 7, 0}, Case{6, 6, 0}}) {
    HostLog::updates.clear();
    doc->list_top = c.scroll;
    init_flo_list();
    EXPECT_EQ(doc->list_top, c.expected) << c.scroll;
    EXPECT_EQ(HostLog::updates.size(), c.refreshes) << c.scroll;
  }
  // More rows than layers: back to the first.
  ScopedHook tall(gnFloListHeight, short(20 * 32));
  // Twenty rows hold all ten layers, so a scroll of 3 has nothing left to reach and returns to 0.
  doc->list_top = 3;
  init_flo_list();
  EXPECT_EQ(doc->list_top, 0);
}

TEST_F(LayerSelect, ResetLoadsEachKindIntoTheControls) {
  auto* pixels = add(doc, make_layer(0, 0, 4, 4, 0));
  pixels->layer_composite_method = 11;
  pixels->depth_method = 2;
  pixels->opacity = 30000;
  pixels->feather = 5 << 16;
  pixels->mask_inverted = 1;  // with use_mask: mode 1
  auto* water = add(doc, make_layer(0, 0, 4, 4, 0));
  water->kind = kCruiserWatercolour;
  auto* outline = add(doc, new shape);
  outline->flags = 7u << 20;
  outline->fill_opacity = 20000;
  outline->stroke_width = 3 << 16;
  auto* plugin = add(doc, new cruiser_plugin);
  plugin->opacity = 1000;
  plugin->layer_composite_method = 4;
  cruiser_group* g = add(doc, group("g", {}));
  auto* text = add(doc, new text_cruiser);

  struct Case {
    cruiser* current;
    long opacity, feather, width;
    short method, item_mask;
    bool enabled;
  };
  // A width of -1 marks the kinds whose line width is not checked. The water layer is made with a
  // mask that is not inverted and shows masking 2, where the inverted one of pixels shows 1.
  const Case cases[] = {
      {pixels, 30000, 5 << 16, -1, 11, 1, true},
      {water, 65535, 0, -1, 0, 2, true},
      {outline, 20000, 0, 3 << 16, 7, 0, true},
      {plugin, 1000, 0, -1, 4, 0, true},
      {g, 65535, 0, 0, 0, 0, true},
      {nullptr, 65535, 0, 0, 0, 0, false},
  };
  for (Case const& c : cases) {
    // The controls start from values that no case expects, so a setting that the reset failed to
    // load would stand out as 9 or 77.
    set_shape_linewidth(9);
    set_floater_feather(77);
    Controls::clear();
    set_floating_picture(doc, c.current);
    flo_reset(false);
    EXPECT_EQ(long(floater_opacity()), c.opacity);
    EXPECT_EQ(Controls::shown.at(195), c.opacity);
    EXPECT_EQ(floater_feather_value(), c.feather);
    // The feather of 77 moves to old_feather before the layer's own is loaded; with no current
    // layer old_feather becomes 0 instead.
    EXPECT_EQ(old_feather, c.current ? 77 : 0) << "the control's previous feather is kept";
    if (c.width >= 0) {
      EXPECT_EQ(shape_linewidth_value(), c.width);
    }
    EXPECT_EQ(GetAlgorithm(), c.method);
    EXPECT_EQ(Controls::shown.at(186), c.method);
    EXPECT_EQ(Controls::shown.at(193), c.item_mask);
    EXPECT_EQ(Controls::enabled.at(195), c.enabled);
    EXPECT_EQ(layer_selected_source().getValue(), c.current != nullptr);
  }
  // The shapes' method is separate from the one GetAlgorithm returns: the cases after the shape
  // set that to 4 and then 0, and this one still holds 7.
  EXPECT_EQ(GetCompositeMethod(), 7) << "a shape's fill method became the shapes' method";

  set_floating_picture(doc, pixels);
  flo_reset(false);
  EXPECT_EQ(GetDepthAlgorithm(), 2);
  EXPECT_TRUE(Controls::enabled.at(290));
  set_floating_picture(doc, water);
  flo_reset(false);
  EXPECT_FALSE(Controls::enabled.at(290)) << "wet layers keep no transparency";

  // Cleared once more, so that the list of calls below belongs to the text item's reset alone.
  Controls::clear();
  set_floating_picture(doc, text);
  flo_reset(false);
  EXPECT_EQ(Controls::calls,
            (std::vector<char const*>{"underpainting", "autopainting", "text", "shape controls"}));
  EXPECT_FALSE(Controls::enabled.at(186)) << "text has no layer controls";
}

TEST_F(LayerSelect, HeldResetTouchesOnlyThePaintingPanels) {
  add(doc, make_layer(0, 0, 4, 4, 0));
  set_floating_picture(doc, static_cast<cruiser*>(doc->members.next));
  dont_flo_reset = true;
  flo_reset(true);
  dont_flo_reset = false;
  EXPECT_EQ(Controls::calls, (std::vector<char const*>{"underpainting", "autopainting"}));
  EXPECT_TRUE(Controls::shown.empty());
  EXPECT_TRUE(Controls::enabled.empty());
  // Still false although a layer is current, because a held reset leaves this state alone too.
  EXPECT_FALSE(layer_selected_source().getValue());
}

TEST_F(LayerSelect, AnEmptyTextItemGoes) {
  // Static for the sake of the lambdas, which reach both without captures; the count is therefore
  // set back to 0 explicitly.
  static bool empty = true;
  static int deletes = 0;
  deletes = 0;
  ScopedHook is_empty(
      layer_control_hooks().text_is_empty, +[](text_cruiser*) { return empty; });
  // The hook counts and deletes nothing, so the text item remains current and the undo case
  // further down can use it again.
  ScopedHook remove(
      layer_control_hooks().do_pixel_delete, +[](canvas*, bool, bool) { ++deletes; });
  auto* text = add(doc, new text_cruiser);
  set_floating_picture(doc, text);

  empty = false;
  delete_empty_text_floater(doc);
  EXPECT_EQ(deletes, 0) << "text with characters stays";

  empty = true;
  delete_empty_text_floater(doc);
  EXPECT_EQ(deletes, 1) << "no text frame to undo: deleted as the delete command does";

  // Made by the newest frame: undoing it takes the item away.
  ASSERT_TRUE(init_operations_undo(309));
  delete_empty_text_floater(doc);
  // The count stays at 1 because the item went by way of undo and not through the delete hook; the
  // undo stack is back at 0 frames and nothing is current.
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(stacks(doc).first, 0);
  EXPECT_EQ(doc->current_layer, nullptr);
}

}  // namespace
}  // namespace picturetest
