// A lens layer of the fixture's plug-in taken through what a user does with one: made and shown,
// dragged and dropped at a new place, duplicated with Duplicate Layer, both steps undone and the
// move redone, then saved and reopened. At every stop the lens must show the document under its
// current place, and its pack data must go along with it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "documents/riff/PluginLayerState.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffStream.h"
#include "documents/riff/RiffWrite.h"
#include "kvcore/files/KVByteStreams.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture_test_support.h"
#include "plugin_fixture.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginLayerChunks.h"
#include "plugins/PluginLayers.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/floaters/FloaterDuplicate.h"
#include "ScopedRestore.h"

using namespace plugintest;
using picturetest::get_pixel;
using picturetest::make_document;
using picturetest::set_pixel;

namespace {

constexpr short kDocHeight = 40, kDocWidth = 60;
constexpr short kLensHeight = 8, kLensWidth = 10;

// Every document pixel differs from its neighbours, so a lens showing the wrong place is seen.
uint32_t Under(int v, int h) { return uint32_t(v) << 16 | uint32_t(h) << 8 | 0x5Au; }
// The fixture's lens shows the colours under it inverted, opaque.
uint32_t Shown(int v, int h) { return 0xFF000000u | (~Under(v, h) & 0x00FFFFFFu); }

// The first pixel where `l` does not show the document under its place, as "v,h"; empty when all do.
std::string Mismatch(cruiser_plugin* l) {
  for (int v = 0; v < kLensHeight; ++v)
    for (int h = 0; h < kLensWidth; ++h)
      if (get_pixel(l, kColourPlane, v, h) != Shown(l->origin_v + v, l->origin_h + h))
        return std::to_string(v) + "," + std::to_string(h);
  return {};
}

std::string PackOf(cruiser_plugin* l) {
  if (!l->pack_data) return "(none)";
  return std::string(*l->pack_data, size_t(GetHandleSize(l->pack_data)));
}

std::vector<cruiser_plugin*> Lenses(canvas* doc) {
  std::vector<cruiser_plugin*> out;
  for (queue* q = doc->members.next; q != &doc->members; q = q->next)
    if (is_plugin_layer(static_cast<cruiser*>(q))) out.push_back(static_cast<cruiser_plugin*>(q));
  return out;
}

short g_drag_h = 0, g_drag_v = 0;

// Renders the whole layer from the document under its position; asks for all of a change it meets.
int32_t RenderLens(void* message) {
  auto* l = static_cast<cruiser_plugin*>(static_cast<PFloaterMessage*>(message)->layer);
  auto* doc = static_cast<canvas*>(l->parent_canvas);
  std::vector<uint32_t> block(size_t(kLensHeight * kLensWidth));
  for (int v = 0; v < kLensHeight; ++v)
    for (int h = 0; h < kLensWidth; ++h) {
      uint32_t const under = get_pixel(doc, kColourPlane, l->origin_v + v, l->origin_h + h);
      block[size_t(v * kLensWidth + h)] = 0xFF000000u | (~under & 0x00FFFFFFu);
    }
  PFloaterPicture whole{1, kLensHeight, kLensWidth, block.data()};
  return kdwRender(l, &whole);
}

int32_t NeedAllOfTheChange(void* message) {
  auto* m = static_cast<PFloaterMessage*>(message);
  *reinterpret_cast<Rect*>(m->words[1]) = *reinterpret_cast<Rect*>(m->words[0]);
  return 0;
}

class LensLayerJourney : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(riff_init());
  }
  void SetUp() override {
    install_plugin_layer_state_hooks();
    ResetHost();
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    fixture().on_startup = [](void* m) { RegisterLayerKind(m, U"Lens", "lens", 0); };
    fixture().actions[kSelFloaterRender] = RenderLens;
    fixture().actions[kSelFloaterUpdateRect] = NeedAllOfTheChange;
    plugin.Add();
    lens = plugin_registry().plugin_floater_pcps[0];
    doc = make_document(kDocHeight, kDocWidth, 0);
    for (int v = 0; v < kDocHeight; ++v)
      for (int h = 0; h < kDocWidth; ++h) set_pixel(doc, kColourPlane, v, h, Under(v, h));
    canvas::main_buffer = doc;
    g_drag_h = g_drag_v = 0;
  }
  void TearDown() override {
    Free(read);
    Free(doc);
    plugin_calls().gPcp = nullptr;
    release_undo_vector();
    ResetHost();
  }
  void Free(canvas*& d) {
    if (canvas::main_buffer == d) canvas::main_buffer = nullptr;
    delete d;
    d = nullptr;
  }
  // What the display does before it draws a document.
  static void Display(canvas* d) {
    Rect area{0, 0, kDocHeight, kDocWidth};
    canvas_hooks().pf_update_lens(d, &area, false);
  }

  // The hooks the program installs at start-up that a lens layer's life goes through.
  ScopedRestore<PluginLayerStateHooks> state_hooks{plugin_layer_state_hooks()};
  ScopedRestore<PluginShellHooks> host{plugin_shell_hooks()};
  ScopedHook<void (*)(cruiser_plugin*)> release{canvas_hooks().release_plugin_layer, pf_release_layer};
  ScopedHook<void (*)(picture*, Rect*, bool)> update{canvas_hooks().pf_update_lens, pf_update_lens};
  ScopedHook<void (*)(canvas*, Rect*, cruiser*, bool, bool)> lens_aware{
      canvas_hooks().inval_back, [](canvas* d, Rect* area, cruiser* from, bool, bool include) {
        inval_back(d, from, area, false, include);
      }};
  ScopedHook<void (*)(cruiser*)> item_inval{picture_hooks().do_floater_inval, do_floater_inval};
  ScopedHook<cruiser* (*)(cruiser*)> copies{layer_copy_hooks().copy_plugin, [](cruiser* item) -> cruiser* {
                                              return pf_copy(static_cast<cruiser_plugin*>(item));
                                            }};
  ScopedHook<void (*)(undo_record*, bool)> private_undo{undo_hooks().pf_private_undo, pf_private_undo};
  AI_Integrated_Plugin plugin{FixtureEntry};
  AI_plugin_instance* lens = nullptr;
  canvas* doc = nullptr;
  canvas* read = nullptr;
};

TEST_F(LensLayerJourney, ShowsWhatLiesUnderItThroughMoveDuplicateUndoAndAFile) {
  plugin_shell_hooks().drag_offset = [](short& dh, short& dv) { dh = g_drag_h, dv = g_drag_v; };
  doc->picture_center[0] = 20 * 65536;  // h 20
  doc->picture_center[1] = 15 * 65536;  // v 15
  plugin_calls().gPcp = lens;
  void* made = nullptr;
  ASSERT_EQ(
      kdwNewFloater(nullptr, &made, TKVStringUTF8("Lens"), kPluginIsLens, kLensHeight, kLensWidth, nullptr),
      0);
  plugin_calls().gPcp = nullptr;
  auto* l = static_cast<cruiser_plugin*>(made);
  ASSERT_NE(l, nullptr);
  char** pack = FullNewHandle(7);
  std::memcpy(*pack, "journey", 7);
  l->pack_data = pack;
  short const start_h = l->origin_h, start_v = l->origin_v;

  // Made, then shown.
  inval_picture_rect(doc, nullptr);
  Display(doc);
  EXPECT_EQ(Mismatch(l), "") << "made";

  // While dragged by (7, 5) it shows where the drag has taken it and stays where it was.
  doc->current_layer = l;
  l->selected = true;
  g_drag_h = 7, g_drag_v = 5;
  Display(doc);
  EXPECT_EQ(l->origin_h, start_h);
  EXPECT_EQ(l->origin_v, start_v);
  for (int v = 0; v < kLensHeight; ++v)
    for (int h = 0; h < kLensWidth; ++h)
      ASSERT_EQ(get_pixel(l, kColourPlane, v, h), Shown(start_v + 5 + v, start_h + 7 + h)) << v << "," << h;

  // Dropped there: the program moves it by the offset in one undo step.
  g_drag_h = g_drag_v = 0;
  ASSERT_TRUE(init_operations_undo(32));
  tran_xoff = 7, tran_yoff = 5;
  translate_floater(l);
  tran_xoff = tran_yoff = 0;
  ASSERT_EQ(l->origin_h, start_h + 7);
  ASSERT_EQ(l->origin_v, start_v + 5);
  Display(doc);
  EXPECT_EQ(Mismatch(l), "") << "dropped";
  // Moved again with no drag shown before (a replayed move, a nudge): it renders at its new place.
  ASSERT_TRUE(init_operations_undo(32));
  tran_xoff = -3, tran_yoff = 2;
  translate_floater(l);
  tran_xoff = tran_yoff = 0;
  ASSERT_EQ(l->origin_h, start_h + 4);
  Display(doc);
  EXPECT_EQ(Mismatch(l), "") << "moved without a drag";

  // Duplicate Layer: the copy lies over the original and shows the same.
  duplicate_selected_floater();
  std::vector<cruiser_plugin*> lenses = Lenses(doc);
  ASSERT_EQ(lenses.size(), 2u);
  cruiser_plugin* copy = lenses[1];
  EXPECT_EQ(lenses[0], l);
  EXPECT_EQ(doc->current_layer, copy);
  EXPECT_EQ(lensCount, 2);
  EXPECT_EQ(PackOf(copy), "journey");
  EXPECT_NE(copy->pack_data, l->pack_data);
  Display(doc);
  EXPECT_EQ(Mismatch(copy), "") << "the copy";
  EXPECT_EQ(copy->origin_h, l->origin_h);

  // Undone: the copy goes; both moves go, and the lens shows its first place again; one redone.
  undo(false);
  EXPECT_EQ(Lenses(doc), std::vector<cruiser_plugin*>{l});
  undo(false);
  undo(false);
  EXPECT_EQ(l->origin_h, start_h);
  EXPECT_EQ(l->origin_v, start_v);
  Display(doc);
  EXPECT_EQ(Mismatch(l), "") << "the moves undone";
  redo();
  EXPECT_EQ(l->origin_h, start_h + 7);
  Display(doc);
  EXPECT_EQ(Mismatch(l), "") << "the move redone";
  EXPECT_EQ(PackOf(l), "journey");

  // Saved and reopened: the same layer state and pixels, and it renders the same from the file.
  TKVMemoryStream out;
  ASSERT_FALSE(write_RIFF(&out, doc, true, false, false));
  std::vector<uint8_t> bytes = out.bytes();
  TKVMemoryStream in(std::move(bytes));
  read = open_RIFF(&in, TKVStringUTF8("read"), false, true, false, false, false);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(riff_read_state.layers_not_read, 0);
  std::vector<cruiser_plugin*> const back = Lenses(read);
  ASSERT_EQ(back.size(), 1u);
  cruiser_plugin* b = back[0];
  EXPECT_EQ(b->instance, lens);
  EXPECT_EQ(b->options, uint32_t(kPluginIsLens));
  EXPECT_EQ(PackOf(b), "journey");
  EXPECT_EQ(b->origin_h, l->origin_h);
  EXPECT_EQ(b->origin_v, l->origin_v);
  EXPECT_EQ(b->name.ToUTF8(), l->name.ToUTF8());
  for (int v = 0; v < kLensHeight; ++v)
    for (int h = 0; h < kLensWidth; ++h)
      ASSERT_EQ(get_pixel(b, kColourPlane, v, h), get_pixel(l, kColourPlane, v, h)) << v << "," << h;
  canvas::main_buffer = read;
  inval_picture_rect(read, nullptr);
  Display(read);
  EXPECT_EQ(Mismatch(b), "") << "rendered again after reopening";
}

}  // namespace

TEST_F(LensLayerJourney, EveryLensUnderAChangeShowsItNotOnlyTheTopOne) {
  doc->picture_center[0] = 20 * 65536;  // new layers are placed around the view's centre
  doc->picture_center[1] = 15 * 65536;
  std::vector<cruiser_plugin*> lenses;
  plugin_calls().gPcp = lens;
  for (int i = 0; i < 2; ++i) {
    void* made = nullptr;
    ASSERT_EQ(
        kdwNewFloater(nullptr, &made, TKVStringUTF8("Lens"), kPluginIsLens, kLensHeight, kLensWidth, nullptr),
        0);
    lenses.push_back(static_cast<cruiser_plugin*>(made));
  }
  plugin_calls().gPcp = nullptr;
  inval_picture_rect(doc, nullptr);
  Display(doc);
  for (cruiser_plugin* l : lenses) ASSERT_EQ(Mismatch(l), "") << "made";

  // The document changes under both: the one below the other shows the change as well.
  for (cruiser_plugin* l : lenses) {
    const int v = l->origin_v + 1, h = l->origin_h + 1;
    set_pixel(doc, kColourPlane, v, h, Under(v, h) ^ 0x00FFFF00u);
  }
  for (cruiser_plugin* l : lenses) {
    Rect changed{short(l->origin_v + 1), short(l->origin_h + 1), short(l->origin_v + 2),
                 short(l->origin_h + 2)};
    canvas_hooks().inval_back(doc, &changed, nullptr, false, true);
  }
  Display(doc);
  for (size_t i = 0; i < lenses.size(); ++i) {
    cruiser_plugin* l = lenses[i];
    const int v = l->origin_v + 1, h = l->origin_h + 1;
    EXPECT_EQ(get_pixel(l, kColourPlane, 1, 1), 0xFF000000u | (~(Under(v, h) ^ 0x00FFFF00u) & 0x00FFFFFFu))
        << "lens " << i;
  }
}
