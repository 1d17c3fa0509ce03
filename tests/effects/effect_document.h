// A document for the effects' cases: a canvas made current with a fresh undo pool, the selection
// writes installed, alerts and stop requests of the progress display under the case's control,
// and a recording channel that catches every token.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scripting/StreamHelpers.h"
#include "app/selection/SelectionHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SelectionWrites.h"
#include "raster/Queue.h"
#include "raster/RIP.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/masks/MaskList.h"

namespace effecttest {

// What the progress display and alerts did during a case.
struct HostLog {
  std::vector<short> alerts;
  int stopAfter = -1;  // a stop request once this many progress reports have been made
  int reports = 0;
};
inline HostLog* hostLog = nullptr;

inline PictureHooks TestPictureHooks() {
  PictureHooks h;
  h.stop_alert = [](short id) { hostLog->alerts.push_back(id); };
  h.test_abort = [] { return hostLog->stopAfter >= 0 && hostLog->reports >= hostLog->stopAfter; };
  h.progress_report = [](float) { ++hostLog->reports; };
  return h;
}

class EffectDocument : public ::testing::Test {
 public:
  static constexpr short kHeight = 40, kWidth = 60;

  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(8));
    hostLog = &log;
    app::install_mask_restore_hooks();
    doc = make_picture(kHeight, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    doc->is_document = true;
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    doc->selected_mask = nullptr;
    free_mask_list(doc);
    dispose_mask_params(doc);
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
    hostLog = nullptr;
  }

  uint32_t At(int x, int y) const { return doc->color_db->GetPixel(y, x); }
  void Put(int x, int y, uint32_t v) { doc->color_db->pb_put(y, x, 1, &v); }
  // Every pixel: its own index as colour, selection byte `top`.
  void Paint(uint32_t top = 0) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, top << 24 | uint32_t(y * kWidth + x));
  }
  // An opaque image layer over `r`, put on top, each pixel coding its place in the layer
  // (row << 8 | column): a copy shows where every pixel went.
  layer* AddLayer(Rect r) {
    layer* l = make_floating_picture(doc, &r, 0);
    EXPECT_NE(l, nullptr);
    l->bounds = r;
    l->origin_h = short(r.left - l->content_left);
    l->origin_v = short(r.top - l->content_top);
    l->opacity = 65535;
    for (short y = 0; y < r.bottom - r.top; ++y)
      for (short x = 0; x < r.right - r.left; ++x) {
        uint32_t v = 0xFF000000u | uint32_t(y << 8 | x);
        l->color_db->pb_put(y + l->content_top, x + l->content_left, 1, &v);
      }
    insqueue(doc->members.prev, l);
    return l;
  }
  std::vector<uint32_t> All() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) out.push_back(At(x, y));
    return out;
  }
  int Frames() const {
    int n = 0;
    for (queue* q = doc->undo_list.next; q != &doc->undo_list; q = q->next) ++n;
    return n;
  }
  void SelectRectangle(Rect r) {
    doc->selection_active = 1;
    doc->rectangle_selection = 1;
    doc->effect_rect = r;
  }
  // A shaped selection: the mask bytes of the document say which pixels are in it.
  void SelectShape(Rect bounds) {
    doc->selection_active = 1;
    doc->rectangle_selection = 0;
    doc->mask_selection = 1;
    doc->selection_bounds = bounds;
  }

  HostLog log;
  ScopedHook<PictureHooks> pictureHooks{picture_hooks(), TestPictureHooks()};
  SessionChannelPtr recording = open_memory_writer(true);
  canvas* doc = nullptr;
};

}  // namespace effecttest
