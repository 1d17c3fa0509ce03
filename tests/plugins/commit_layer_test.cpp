// Committing layers to image layers: shapes that would give no pixels are refused with an alert
// each, the question before a commit keeps a ticked "don't ask again" even when cancelled, the
// replayed token commits the layers selected at playback, and a plug-in layer reverts to its base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "picture/tree/LayerConvert.h"
#include "picture_test_support.h"
#include "plugin_fixture.h"
#include "plugins/CommitLayer.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginLayers.h"
#include "raster/RIP.h"
#include "ScopedRestore.h"

using namespace plugintest;
using picturetest::make_document;

namespace {

// Drives commits and reverts on a 100 by 100 document that holds shapes, plain image layers and
// layers of a "Tint" kind registered by a fixture plug-in. The shell hooks are replaced so that
// alerts, questions and the don't-ask preference end up in static stores, which SetUp resets. New
// members go to the end of the document's ring and PluginFlags reads it back in that order, so a
// commit shows as a true turning false in place. The start-up step is set before plugin.Add(), and
// gPcp must name the kind before a layer is made.
class CommitLayers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void SetUp() override {
    ResetHost();
    alerts().clear();
    questions().clear();
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    doc = make_document(100, 100, 0x00FFFFFF);
    plugin_shell_hooks().stop_alert = [](short id, const char*, const char*) { alerts().push_back(id); };
    plugin_shell_hooks().commit_without_asking = [] { return preference(); };
    plugin_shell_hooks().set_commit_without_asking = [](bool on) { preference() = on; };
    preference() = false;
    fixture().on_startup = [](void* m) { RegisterLayerKind(m, U"Tint", "tint", 0); };
    plugin.Add();
  }
  // gPcp is cleared because AddPluginLayer leaves it set. main_buffer is nulled right after the
  // delete so that it cannot point at the freed document, and the undo vector is released after
  // both.
  void TearDown() override {
    plugin_calls().gPcp = nullptr;
    delete doc;
    canvas::main_buffer = nullptr;
    release_undo_vector();
    ResetHost();
  }
  static std::vector<short>& alerts() {
    static std::vector<short> list;
    return list;
  }
  static std::vector<std::string>& questions() {
    static std::vector<std::string> list;
    return list;
  }
  static bool& preference() {
    static bool on = false;
    return on;
  }
  // No test deletes the shape; TearDown deletes just the document that holds it.
  shape* AddShape(uint32_t flags, int32_t stroke_width, short points, bool selected) {
    auto* s = new shape;
    s->flags = flags;
    s->stroke_width = stroke_width;
    s->point_count = points;
    s->selected = selected;
    insqueue(doc->members.prev, s);
    return s;
  }
  cruiser_plugin* AddPluginLayer(bool selected, long options = 0) {
    plugin_calls().gPcp = plugin_registry().plugin_floater_pcps[0];
    void* made = nullptr;
    EXPECT_EQ(kdwNewFloater(nullptr, &made, TKVStringUTF8("Tint"), options, 10, 10, nullptr), 0);
    auto* l = static_cast<cruiser_plugin*>(made);
    l->selected = selected;
    return l;
  }
  std::vector<bool> PluginFlags() {
    std::vector<bool> out;
    for (queue* q = doc->members.next; q != &doc->members; q = q->next)
      out.push_back(kind_of(static_cast<cruiser*>(q)).plugin_item);
    return out;
  }

  ScopedRestore<PluginShellHooks> host{plugin_shell_hooks()};
  ScopedHook<void (*)(cruiser_plugin*)> release{canvas_hooks().release_plugin_layer, pf_release_layer};
  // The hook takes any cruiser and the cast is unchecked, so just plug-in layers may reach it.
  ScopedHook<bool (*)(cruiser*)> convert{layer_convert_hooks().pf_to_floater, [](cruiser* item) {
                                           return pf_to_floater(static_cast<cruiser_plugin*>(item), true);
                                         }};
  AI_Integrated_Plugin plugin{FixtureEntry};
  canvas* doc = nullptr;
};

TEST_F(CommitLayers, ShapesThatGiveNoPixelsAreRefused) {
  struct Case {
    uint32_t flags;
    int32_t stroke_width;
    short points;
    bool commits;
  };
  // A fill commits without a stroke, a stroke needs a non-zero width, and a width without the
  // stroke flag counts for nothing. One point is refused, while a count of zero is accepted.
  for (Case c : {Case{kCruiserFilled, 0, 4, true}, Case{kCruiserStroked, 1 << 16, 4, true},
                 Case{kCruiserStroked, 0, 4, false}, Case{0, 1 << 16, 4, false},
                 Case{kCruiserFilled, 0, 1, false}, Case{kCruiserFilled, 0, 0, true}}) {
    shape s;
    s.flags = c.flags, s.stroke_width = c.stroke_width, s.point_count = c.points;
    EXPECT_EQ(shape_can_commit(&s), c.commits) << c.flags << " " << c.stroke_width << " " << c.points;
  }
  AddShape(0, 0, 4, true);
  AddShape(kCruiserStroked, 0, 4, true);
  // With null the selected layers are taken, here both shapes.
  EXPECT_FALSE(commit_to_floater(nullptr));
  EXPECT_EQ(alerts(), (std::vector<short>{573, 573})) << "one alert for each shape";
  alerts().clear();
  EXPECT_FALSE(commit_to_floater_dialog(doc->first_member()));
  EXPECT_TRUE(alerts().empty()) << "the question's caller is refused quietly";
}

TEST_F(CommitLayers, CancelKeepsATickedDontAskAgain) {
  cruiser_plugin* l = AddPluginLayer(true);
  // Ticks the box through toggle, whose answer is the new state, then returns 2, the answer that
  // cancels.
  plugin_shell_hooks().ask_commit = [](const std::string& question, bool (*toggle)()) -> short {
    questions().push_back(question);
    EXPECT_TRUE(toggle());
    return 2;
  };
  EXPECT_FALSE(commit_to_floater_dialog(l));
  EXPECT_EQ(questions().size(), 1u);
  EXPECT_TRUE(preference()) << "the box was ticked before Cancel";
  EXPECT_EQ(PluginFlags(), (std::vector<bool>{true})) << "the layer is untouched";
  // With the preference set no question is asked and the layer is committed at once.
  EXPECT_TRUE(commit_to_floater_dialog(l));
  // The count stays at 1 because the set preference skips ask_commit.
  EXPECT_EQ(questions().size(), 1u);
  EXPECT_EQ(PluginFlags(), (std::vector<bool>{false}));
}

TEST_F(CommitLayers, WithoutTheDialogNothingIsCommitted) {
  cruiser_plugin* l = AddPluginLayer(true);
  // The test sets no ask_commit and the preference is off, so the question cannot be put, and that
  // counts as a refusal.
  EXPECT_FALSE(commit_to_floater_dialog(l));
  EXPECT_EQ(PluginFlags(), (std::vector<bool>{true}));
}

TEST_F(CommitLayers, TheReplayedTokenCommitsTheLayersSelectedNow) {
  AddPluginLayer(false);
  AddPluginLayer(true);
  layer* plain = picturetest::make_layer(0, 0, 4, 4, 0);
  plain->selected = true;
  insqueue(doc->members.prev, plain);
  EXPECT_TRUE(proc_commit_to_floater(kHandlerPlayBack, nullptr, nullptr, nullptr, false));
  // The unselected plug-in layer stays as it is, the selected one is replaced at its place in the
  // ring, and the plain layer was false from the start.
  EXPECT_EQ(PluginFlags(), (std::vector<bool>{true, false, false}));
}

TEST_F(CommitLayers, APlainImageLayerIsLeftAsItIs) {
  layer* plain = picturetest::make_layer(0, 0, 4, 4, 0);
  plain->selected = true;
  insqueue(doc->members.prev, plain);
  EXPECT_FALSE(commit_to_floater(plain));
  EXPECT_EQ(doc->first_member(), plain);
}

TEST_F(CommitLayers, RevertPutsTheBasePictureBack) {
  cruiser_plugin* l = AddPluginLayer(true, kPluginOwnBase);
  ASSERT_NE(l->base_picture, nullptr);
  // The base and the layer get different colours at the same pixel, so the value read after the
  // revert tells which picture was used.
  picturetest::set_pixel(l->base_picture, kColourPlane, 1, 1, 0x00ABCDEF);
  picturetest::set_pixel(l, kColourPlane, 1, 1, 0x00111111);
  // pf_revert_to_original takes no argument and works on the current layer.
  doc->current_layer = l;
  pf_revert_to_original();
  ASSERT_EQ(PluginFlags(), (std::vector<bool>{false}));
  EXPECT_EQ(picturetest::get_pixel(static_cast<picture*>(doc->first_member()), kColourPlane, 1, 1),
            0x00ABCDEFu);
  EXPECT_EQ(doc->first_member()->bounds.bottom, l->bounds.bottom);
}

}  // namespace
