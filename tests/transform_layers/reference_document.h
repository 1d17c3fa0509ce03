// A document for the transform cases: a canvas made current with a fresh undo pool, alerts and
// progress reports caught, the reference-layer hooks that undo and copies call installed, and a
// recording channel that catches every token.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scripting/StreamHelpers.h"

#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/DigitalWet.h"
#include "raster/RIP.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/masks/MaskList.h"
#include "transform/ReferenceMapping.h"
#include "transform_layers/ReferenceLayers.h"

namespace transformtest {

// Hooks are installed as the fixture is constructed, then SetUp builds the undo vector and the
// document, and TearDown takes them down in reverse while the hooks are still in place. Alerts,
// beeps and progress calls go through the global log pointer into the running test's own log.
// AddLayer fills layers with a position-dependent pattern, and the pixel readers translate
// document coordinates through the layer's origin, so tests can compare pixels wherever a layer
// lies.
struct HostLog {
  std::vector<short> alerts;
  std::vector<float> reports;
  int beeps = 0;
};
// The hook lambdas capture nothing and reach the log through this pointer; it is set only from
// SetUp to TearDown, and a hook run outside that span would dereference null.
inline HostLog* hostLog = nullptr;

inline PictureHooks TestPictureHooks() {
  PictureHooks h;
  h.stop_alert = [](short id) { hostLog->alerts.push_back(id); };
  h.sys_beep = [] { ++hostLog->beeps; };
  h.progress_report = [](float f) { hostLog->reports.push_back(f); };
  return h;
}

// Starts from the hooks already installed and replaces one, so the others keep working; items that
// are not layers are skipped by the cast.
inline UndoHooks TestUndoHooks() {
  UndoHooks h = undo_hooks();
  h.redo_reference = [](cruiser* item) {
    if (auto* l = dynamic_cast<layer*>(item)) redo_reference(l);
  };
  return h;
}

inline CanvasHooks TestCanvasHooks() {
  CanvasHooks h = canvas_hooks();
  h.dispose_pyramid = dispose_pyramid;
  return h;
}

inline LayerCopyHooks TestCopyHooks() {
  LayerCopyHooks h = layer_copy_hooks();
  h.share_pyramid = share_pyramid;
  return h;
}

// Wet paint that keeps a plane of its own, made again for the pictures a transform makes.
class PlaneWet : public DigitalWet {
 public:
  bool AllDry() const override { return false; }
  void ApplyWetPaint(uint32_t*, uint32_t*, long, long) override {}
  void ApplyWetPaintLayer(uint32_t*, uint32_t*, long, long) override {}
  // The plane is made first, so a failure returns null before any object is allocated.
  DigitalWet* MakeFor(picture* p, bool wet_plane) const override {
    if (wet_plane && !make_picture_plane(p, kWetPlane, 0, kTileDataColour)) return nullptr;
    return new PlaneWet;
  }
};

class ReferenceDocument : public ::testing::Test {
 public:
  static constexpr short kHeight = 60, kWidth = 80;

  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(8));
    hostLog = &log;
    // -1 arms no failure; a test passes 0 or more to make that numbered request fail.
    transform_faults().Reset(-1);
    doc = make_picture(kHeight, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    doc->is_document = true;
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    // Disarms a failure the test left set, so it cannot reach the cleanup below.
    transform_faults().Reset(-1);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    // The selection is dropped before the list is freed, so it never points at a freed mask.
    doc->selected_mask = nullptr;
    free_mask_list(doc);
    dispose_mask_params(doc);
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
    hostLog = nullptr;
  }

  // An image layer over `r` in the document, every pixel a pattern of its own position.
  layer* AddLayer(Rect r) {
    layer* l = make_floating_picture(doc, &r, 0xFF000000);
    EXPECT_NE(l, nullptr);
    l->bounds = r;
    // Store position is document position minus origin: document column r.left lands on store
    // column content_left.
    l->origin_h = short(r.left - l->content_left);
    l->origin_v = short(r.top - l->content_top);
    l->opacity = 65535;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) Put(l, x, y, Pattern(x, y));
    // Inserting after the queue's last member appends the layer at the end.
    insqueue(doc->members.prev, l);
    doc->current_layer = l;
    l->selected = true;
    return l;
  }
  // The low 16 bits are unique while x stays below 256: (10, 12) gives 0x12000C0A, its top byte
  // being 82 & 63 = 18.
  static uint32_t Pattern(int x, int y) { return uint32_t((x * 7 + y) & 0x3F) << 24 | uint32_t(y << 8 | x); }
  // Pixels at document coordinates.
  static uint32_t At(picture* l, int x, int y) {
    return l->color_db->GetPixel(y - l->origin_v, x - l->origin_h);
  }
  static void Put(picture* l, int x, int y, uint32_t v) {
    l->color_db->pb_put(y - l->origin_v, x - l->origin_h, 1, &v);
  }
  // Row by row over the bounds, so layers of equal size compare equal even at different positions.
  static std::vector<uint32_t> Pixels(picture* l) {
    std::vector<uint32_t> out;
    for (int y = l->bounds.top; y < l->bounds.bottom; ++y)
      for (int x = l->bounds.left; x < l->bounds.right; ++x) out.push_back(At(l, x, y));
    return out;
  }
  int Frames() const {
    // The list is circular with its head as sentinel, so an empty one counts 0.
    int n = 0;
    for (queue* q = doc->undo_list.next; q != &doc->undo_list; q = q->next) ++n;
    return n;
  }
  int Members() const {
    int n = 0;
    for (queue* q = doc->members.next; q != &doc->members; q = q->next) ++n;
    return n;
  }

  HostLog log;
  ScopedHook<PictureHooks> pictureHooks{picture_hooks(), TestPictureHooks()};
  ScopedHook<UndoHooks> undoHooks{undo_hooks(), TestUndoHooks()};
  ScopedHook<CanvasHooks> canvasHooks{canvas_hooks(), TestCanvasHooks()};
  ScopedHook<LayerCopyHooks> copyHooks{layer_copy_hooks(), TestCopyHooks()};
  SessionChannelPtr recording = open_memory_writer(true);
  canvas* doc = nullptr;
};

}  // namespace transformtest
