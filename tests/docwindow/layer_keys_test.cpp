// The keys and the wheel over a document's layers: a nudge moves the selected layers one screen
// pixel (at least one picture pixel), Shift ten; a held key is one undo step; Delete takes the
// selected layers, and with nothing selected changes nothing; Shift+wheel steps through the
// layers, Ctrl+wheel turns the current layer's opacity.
#include <gtest/gtest.h>

#include <cmath>

#include "ScopedRestore.h"
#include "app/edit/ArrowKeyCommands.h"
#include "docwindow/tools/Tool.h"
#include "docwindow/tools/ToolSelector.h"
#include "raster/tiles/PictureDatabase.h"
#include "document_fixture.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/input/EditKeyActions.h"
#include "docwindow/view/MacEditArea.h"
#include "docwindow/view/ViewZoom.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/hooks/UndoHooks.h"
#include "platform/backends/HeadlessBackend.h"
#include "picture/records/DigitalWet.h"
#include "picture/records/Frisket.h"
#include "scripting/script_stream_support.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSet.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/frisket_test_support.h"

namespace {

class LayerKeys : public OpenDocument {
 protected:
  // An opaque image layer of 40 x 30 pixels at (top, left), made current and selected.
  layer* addLayer(short top, short left) {
    layer* l = make_picture_scrap(40, 30, 0x00336699);
    l->origin_v = top;
    l->origin_h = left;
    l->bounds = {top, left, short(top + 40), short(left + 30)};
    l->opacity = 65535;
    insqueue(doc->members.prev, l);
    select_floater(doc, l, true, false, false);
    return l;
  }
  static KeyEvent press(bool repeating = false) {
    KeyEvent k;
    k.is_auto_key = repeating;
    return k;
  }
  // Undo keeps copies of the paths and draws them again, as the program has it do.
  static void keepPathsForUndo() {
    undo_hooks().copy_frisket_queue = [](queue const* from, queue* to) {
      return copy_frisket_queue(to, const_cast<queue*>(from));
    };
    undo_hooks().free_frisket_queue = free_frisket_queue;
    undo_hooks().rerender_friskets = [](picture* p) {
      Rect r = p->selection_bounds;
      clear_friskets(p, &r, false);
      render_frisket_queue(p, &p->friskets, &r);
    };
  }
  int layerCount() const {
    int n = 0;
    for (queue const* q = doc->members.next; q != &doc->members; q = q->next) ++n;
    return n;
  }
};

TEST_F(LayerKeys, ANudgeIsOneScreenPixelAndAtLeastOnePicturePixelAMoveTen) {
  using Command = void (*)(const CMDParams&);
  struct Case {
    int32_t zoom;
    Command command;
    short dh, dv;
  } const cases[] = {
      {0x10000, CMDNudgeSelectionRight, 1, 0}, {0x10000, CMDNudgeSelectionLeft, -1, 0},
      {0x10000, CMDNudgeSelectionUp, 0, -1},   {0x10000, CMDNudgeSelectionDown, 0, 1},
      {0x10000, CMDMoveSelectionRight, 10, 0}, {0x10000, CMDMoveSelectionUp, 0, -10},
      {0x8000, CMDNudgeSelectionRight, 2, 0},   // one window pixel at 50 %
      {0x8000, CMDMoveSelectionDown, 0, 20},    //
      {0x20000, CMDNudgeSelectionLeft, -1, 0},  // half a pixel at 200 %: one whole pixel
      {0x20000, CMDMoveSelectionLeft, -10, 0},  //
  };
  layer* l = addLayer(50, 60);
  for (Case const& c : cases) {
    zoom_window(c.zoom, area, nullptr);
    const short h = l->origin_h, v = l->origin_v;
    CMDParams params(0, 0, true);
    c.command(params);
    EXPECT_EQ(l->origin_h - h, c.dh) << c.zoom;
    EXPECT_EQ(l->origin_v - v, c.dv) << c.zoom;
    EXPECT_EQ(l->bounds.left - l->origin_h, 0) << "the bounds move with the layer";
    EXPECT_EQ(l->bounds.bottom - l->origin_v, 40);
  }
}

// Every selected layer moves, not only the current one.
TEST_F(LayerKeys, EverySelectedLayerMoves) {
  layer* a = addLayer(10, 10);
  layer* b = addLayer(100, 200);
  layer* unselected = addLayer(5, 5);
  unselected->selected = false;
  zoom_window(0x10000, area, nullptr);
  ProcessArrowKeys(press(), 0x10000, 0, true);
  EXPECT_EQ(a->origin_h, 20);
  EXPECT_EQ(b->origin_h, 210);
  EXPECT_EQ(unselected->origin_h, 5);
}

// A key held down and repeating is one step: one undo puts the layer back where the press found
// it; the next press is a step of its own.
TEST_F(LayerKeys, AHeldKeyIsUndoneAtOnce) {
  layer* l = addLayer(50, 60);
  zoom_window(0x10000, area, nullptr);
  ProcessArrowKeys(press(), 0x10000, 0, false);
  for (int i = 0; i < 3; ++i) ProcessArrowKeys(press(true), 0x10000, 0, false);
  EXPECT_EQ(l->origin_h, 64);
  ProcessArrowKeys(press(), 0, 0x10000, true);
  EXPECT_EQ(l->origin_v, 60);
  undo(false);
  EXPECT_EQ(std::make_pair(l->origin_h, l->origin_v), std::make_pair(short(64), short(50)));
  undo(false);
  EXPECT_EQ(std::make_pair(l->origin_h, l->origin_v), std::make_pair(short(60), short(50)));
  EXPECT_EQ(l->bounds.left, 60);
  redo();
  EXPECT_EQ(l->origin_h, 64);
}

// Without a layer and a selection the arrow keys and Delete change nothing and add no undo step.
// A nudge of a layer is recorded as the delta it moved by.
TEST_F(LayerKeys, ALayerNudgeIsRecordedAsItsDelta) {
  addLayer(50, 60);
  zoom_window(0x8000, area, nullptr);
  auto recording = open_memory_writer(true);
  CMDParams params(0, 0, true);
  CMDNudgeSelectionUp(params);
  EXPECT_EQ(picturetest::bytes_of(*recording),
            (picturetest::Bytes{0, 32, 0, 1, 0, 0, 0, 12, 0, 0, 0xFF, 0xFE}));
}

// Without a layer the arrows move the selected selection paths by one window pixel, which at
// 200 % is half a picture pixel; the selection is drawn again there, one undo step puts it back
// and the move is recorded as the selection it leaves.
TEST_F(LayerKeys, SelectionPathsMoveByAWindowPixel) {
  // Undo keeps copies of the paths and draws them again, as the program has it do.
  ScopedRestore<UndoHooks> undoHooks{undo_hooks()};
  keepPathsForUndo();
  struct Case {
    int32_t zoom;
    void (*command)(const CMDParams&);
    double dx, dy;
    short probeH, probeV;  // a pixel the moved path takes in that the path did not
  } const cases[] = {
      {0x8000, CMDNudgeSelectionRight, 2, 0, 61, 35},
      {0x10000, CMDNudgeSelectionDown, 0, 1, 40, 50},
      {0x20000, CMDNudgeSelectionLeft, -0.5, 0, 19, 35},  // half of it
      {0x10000, CMDMoveSelectionUp, 0, -10, 40, 10},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.zoom);
    frisket* path =
        frisket_test::Outline({{20, 20}, {60, 20}, {60, 50}, {20, 50}}, kFrisketRendered | kFrisketSelected);
    insqueue(doc->friskets.prev, path);
    Rect all{0, 0, doc->height, doc->width};
    clear_friskets(doc, &all, false);
    Rect drawn{0, 0, 0, 0};
    ASSERT_TRUE(render_frisket_queue(doc, &doc->friskets, &drawn));
    doc->selection_active = 1;
    ASSERT_EQ(doc->color_db->GetPixel(c.probeV, c.probeH) >> 24, 255u);
    zoom_window(c.zoom, area, nullptr);
    undo_stack_entry* before = top_undo_frame(doc);
    auto recording = open_memory_writer(true);
    c.command(CMDParams(0, 0, true));
    auto* moved = static_cast<frisket*>(doc->friskets.next);
    ASSERT_NE(moved, reinterpret_cast<frisket*>(&doc->friskets));
    EXPECT_EQ(moved->points[0], frisket_test::Fx(20 + c.dx));
    EXPECT_EQ(moved->points[1], frisket_test::Fx(20 + c.dy));
    // The mask follows the path.
    EXPECT_LT(doc->color_db->GetPixel(c.probeV, c.probeH) >> 24, 255u);
    EXPECT_NE(top_undo_frame(doc), before);
    const picturetest::Bytes written = picturetest::bytes_of(*recording);
    ASSERT_GE(written.size(), 20u);
    EXPECT_EQ(picturetest::Bytes(written.begin(), written.begin() + 4), (picturetest::Bytes{0, 26, 1, 0}));
    undo(false);
    auto* back = static_cast<frisket*>(doc->friskets.next);
    ASSERT_NE(back, reinterpret_cast<frisket*>(&doc->friskets));
    EXPECT_EQ(back->points[0], frisket_test::Fx(20));
    EXPECT_EQ(back->points[1], frisket_test::Fx(20));
    delete_all_friskets(doc);
  }
  // The redo step holds the moved paths; it frees them through the hooks set above.
  empty_redo_stack(doc);
}

// Inside a group, a selected member moves and its unselected neighbour stays; with every member
// selected the whole group moves. The group's bounds follow, and undo puts everything back.
TEST_F(LayerKeys, SelectionPathsInsideAGroupMove) {
  ScopedRestore<UndoHooks> undoHooks{undo_hooks()};
  keepPathsForUndo();
  using frisket_test::Fx;
  struct Case {
    const char* name;
    uint32_t neighbourFlags;
    double neighbourDx;
  } const cases[] = {
      {"one member selected", kFrisketRendered, 0},
      {"every member selected", kFrisketRendered | kFrisketSelected, 1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    frisket* member =
        frisket_test::Outline({{20, 20}, {40, 20}, {40, 40}, {20, 40}}, kFrisketRendered | kFrisketSelected);
    frisket* neighbour = frisket_test::Outline({{50, 20}, {60, 20}, {60, 40}, {50, 40}}, c.neighbourFlags);
    frisket* group = frisket_test::Group({member, neighbour});
    frisket* outside = frisket_test::Outline({{70, 20}, {80, 20}, {80, 40}, {70, 40}});
    insqueue(doc->friskets.prev, group);
    insqueue(doc->friskets.prev, outside);
    frisket_bounds_queue(&doc->friskets, false);
    Rect all{0, 0, doc->height, doc->width};
    clear_friskets(doc, &all, false);
    Rect drawn{0, 0, 0, 0};
    ASSERT_TRUE(render_frisket_queue(doc, &doc->friskets, &drawn));
    doc->selection_active = 1;
    zoom_window(0x10000, area, nullptr);
    undo_stack_entry* before = top_undo_frame(doc);
    CMDNudgeSelectionRight(CMDParams(0, 0, true));
    // Undo puts copies back: the paths are looked up afresh each time.
    struct Paths {
      frisket *group, *member, *neighbour, *outside;
    };
    auto paths = [&] {
      auto* g = static_cast<frisket*>(doc->friskets.next);
      return Paths{g, static_cast<frisket*>(g->holes.next), static_cast<frisket*>(g->holes.next->next),
                   static_cast<frisket*>(g->next)};
    };
    Paths p = paths();
    EXPECT_EQ(p.member->points[0], Fx(21));
    EXPECT_EQ(p.neighbour->points[0], Fx(50 + c.neighbourDx));
    EXPECT_EQ(p.outside->points[0], Fx(70));
    EXPECT_EQ(p.group->bounds.min_a, Fx(21));
    EXPECT_EQ(p.group->bounds.max_a, Fx(60 + c.neighbourDx));
    EXPECT_NE(top_undo_frame(doc), before);
    undo(false);
    p = paths();
    EXPECT_EQ(p.member->points[0], Fx(20));
    EXPECT_EQ(p.neighbour->points[0], Fx(50));
    EXPECT_EQ(p.group->bounds.min_a, Fx(20));
    delete_all_friskets(doc);
    cleanup_edges(doc);
  }
  empty_redo_stack(doc);
}

TEST_F(LayerKeys, WithNothingSelectedNothingChanges) {
  layer* l = addLayer(50, 60);
  deselect_floater(doc, false);
  l->selected = false;
  undo_stack_entry* before = top_undo_frame(doc);
  ProcessArrowKeys(press(), 0x10000, 0, false);
  CMDParams params(0, 0, true);
  CMDSelectionDelete(params);
  do_pixel_delete(doc, false, false);
  EXPECT_EQ(l->origin_h, 60);
  EXPECT_EQ(layerCount(), 1);
  EXPECT_EQ(top_undo_frame(doc), before);
}

// Delete takes the selected layers in one step, and undo brings them all back.
TEST_F(LayerKeys, DeleteTakesTheSelectedLayersInOneStep) {
  addLayer(10, 10);
  addLayer(100, 200);
  layer* kept = addLayer(5, 5);
  kept->selected = false;
  select_floater(doc, static_cast<cruiser*>(doc->members.next), true, false, false);
  ASSERT_EQ(layerCount(), 3);
  CMDParams params(0, 0, true);
  CMDSelectionDelete(params);
  EXPECT_EQ(layerCount(), 1);
  EXPECT_EQ(static_cast<cruiser*>(doc->members.next), kept);
  undo(false);
  EXPECT_EQ(layerCount(), 3);
}

// The current layer alone: Delete takes it and undo puts it back.
TEST_F(LayerKeys, DeleteTakesTheCurrentLayer) {
  layer* l = addLayer(10, 10);
  do_pixel_delete(doc, false, false);
  EXPECT_EQ(layerCount(), 0);
  EXPECT_EQ(doc->current_layer, nullptr);
  undo(false);
  ASSERT_EQ(layerCount(), 1);
  EXPECT_EQ(static_cast<cruiser*>(doc->members.next), l);
}

// Shift+wheel: down to the layer below, up to the one above; with none current only an upward
// notch does something, and it takes the top layer.
TEST_F(LayerKeys, ShiftWheelStepsThroughTheLayers) {
  layer* bottom = addLayer(10, 10);
  layer* middle = addLayer(20, 20);
  layer* top = addLayer(30, 30);
  deselect_floater(doc, false);
  struct Case {
    long delta;
    layer* current;
  } const cases[] = {
      {-1, nullptr}, {1, top}, {1, top}, {-1, middle}, {-1, bottom}, {-1, bottom}, {1, middle},
  };
  for (Case const& c : cases) {
    HandleMouseWheel(0, 0, kDocShiftKey, c.delta);
    EXPECT_EQ(doc->current_layer, c.current) << c.delta;
    int selected = 0;
    for (layer* l : {bottom, middle, top}) selected += l->selected ? 1 : 0;
    EXPECT_EQ(selected, c.current ? 1 : 0) << "the old layer is deselected";
  }
}

// Ctrl+wheel: a hundredth of opacity a notch, held to 0 .. 1; without a current layer nothing.
TEST_F(LayerKeys, CtrlWheelTurnsTheCurrentLayersOpacity) {
  layer* l = addLayer(10, 10);
  struct Case {
    long delta;
    std::uint16_t opacity;
  } const cases[] = {
      {1, 65535},    // full stays full
      {-1, 64880},   // 65535 - 655.36, rounded
      {-10, 58326},  // 64880 - 6553.6
      {-200, 0},     // held at 0
      {3, 1966},     // 3 x 655.36
  };
  for (Case const& c : cases) {
    HandleMouseWheel(0, 0, kDocCommandKey, c.delta);
    EXPECT_EQ(l->opacity, c.opacity) << c.delta;
  }
  EXPECT_EQ(doc->zoom, 0x10000) << "the wheel did not zoom";
  deselect_floater(doc, false);
  HandleMouseWheel(0, 0, kDocCommandKey, 5);
  EXPECT_EQ(l->opacity, 1966);
}

// Under the shape tools the arrow keys are the control points' (which the shapes keep); under any
// other tool, the layer adjuster too, they move the layers.
TEST_F(LayerKeys, TheShapeToolsKeepTheArrowKeys) {
  layer* l = addLayer(50, 60);
  struct Case {
    short tool;
    short moved;
  } const cases[] = {{1, 1}, {2, 1}, {3, 1}, {9, 0}, {10, 0}, {14, 0}, {18, 0}, {19, 1}, {27, 1}};
  for (Case const& c : cases) {
    auto tool = std::make_unique<CTool>();
    tool->SetToolId(c.tool);
    auto saved = CToolSelector::Instance().SwapCurrentTool(std::move(tool));
    const short h = l->origin_h;
    ProcessArrowKeys(press(), 0x10000, 0, false);
    CToolSelector::Instance().SwapCurrentTool(std::move(saved));
    EXPECT_EQ(l->origin_h - h, c.moved) << c.tool;
  }
}

// Delete over a selection of the document itself: the paper colour fills the selection and the
// selection goes; undo brings the pixels back.
TEST_F(LayerKeys, DeleteFillsTheSelectionWithThePaper) {
  doc->paper_color = 0x00C08040;
  const Rect r{10, 20, 30, 50};
  doc->selection_active = 1;
  doc->rectangle_selection = 1;
  doc->selection_bounds = doc->effect_rect = r;
  const auto colour = [&](short v, short h) {
    uint32_t p = 0;
    doc->color_db->pb_get(v, h, 1, &p);
    return p & 0x00FFFFFFu;
  };
  do_pixel_delete(doc, false, false);
  EXPECT_EQ(colour(10, 20), 0x00C08040u);
  EXPECT_EQ(colour(29, 49), 0x00C08040u);
  EXPECT_EQ(colour(9, 20), 0x00FFFFFFu);
  EXPECT_EQ(colour(10, 50), 0x00FFFFFFu);
  EXPECT_FALSE(doc->selection_active) << "the selection goes";
  undo(false);
  EXPECT_EQ(colour(10, 20), 0x00FFFFFFu);
}

// With layers only, a selection does not matter: the layer goes, the document's pixels stay.
TEST_F(LayerKeys, DeletingLayersOnlyLeavesThePixels) {
  addLayer(0, 0);
  doc->paper_color = 0x00C08040;
  doc->selection_active = 1;
  doc->rectangle_selection = 1;
  doc->selection_bounds = doc->effect_rect = Rect{0, 0, 40, 40};
  do_pixel_delete(doc, true, false);
  EXPECT_EQ(layerCount(), 0);
  uint32_t p = 0;
  doc->color_db->pb_get(5, 5, 1, &p);
  EXPECT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu);
}

// Clear: the whole document is the paper whatever was selected, in one undo step.
TEST_F(LayerKeys, ClearFillsTheWholeDocumentWithThePaper) {
  doc->paper_color = 0x00C08040;
  doc->selection_active = 1;
  doc->rectangle_selection = 1;
  doc->selection_bounds = doc->effect_rect = Rect{10, 10, 20, 20};
  const auto colour = [&](short v, short h) {
    uint32_t p = 0;
    doc->color_db->pb_get(v, h, 1, &p);
    return p & 0x00FFFFFFu;
  };
  canvas_clear(doc);
  for (auto [v, h] : {std::pair<short, short>{0, 0}, {15, 15}, {399, 599}, {200, 0}})
    EXPECT_EQ(colour(v, h), 0x00C08040u) << v << " " << h;
  EXPECT_FALSE(doc->selection_active);
  undo(false);
  EXPECT_EQ(colour(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(colour(399, 599), 0x00FFFFFFu);
}

// Wet paint on the document dries before Clear covers it; a scratch pad goes to its Brush Creator
// controller when it has one, and is cleared as any document when it has none.
TEST_F(LayerKeys, ClearDriesWetPaintAndLeavesAControlledPadToItsController) {
  struct Wet : DigitalWet {
    bool wet = true;
    int dried = 0;
    bool AllDry() const override { return !wet; }
    void ApplyWetPaint(uint32_t*, uint32_t*, long, long) override {}
    void ApplyWetPaintLayer(uint32_t*, uint32_t*, long, long) override {}
    bool DryInto(picture*) override {
      ++dried;
      wet = false;
      return true;
    }
  };
  static int pad_clears = 0;
  struct Case {
    const char* name;
    bool wet, scratch_pad, controller, controller_takes;
    int dried, pad_clears;
    bool filled;
  } const cases[] = {
      {"wet document", true, false, false, false, 1, 0, true},
      {"dry document", false, false, false, false, 0, 0, true},
      {"controller, not a pad", true, false, true, true, 1, 0, true},
      {"pad with its controller", true, true, true, true, 0, 1, false},
      {"pad the controller leaves", false, true, true, false, 0, 1, true},
      {"pad without a controller", true, true, false, false, 1, 0, true},
  };
  ScopedRestore restore_hooks(docwindow_hooks());
  ScopedRestore restore_wet(doc->digital_wet);
  ScopedRestore restore_pad(doc->is_scratch_pad);
  for (Case const& c : cases) {
    Wet wet;
    wet.wet = c.wet;
    doc->digital_wet = &wet;
    doc->is_scratch_pad = c.scratch_pad;
    pad_clears = 0;
    docwindow_hooks().clear_scratch_pad = nullptr;
    if (c.controller) {
      docwindow_hooks().clear_scratch_pad = c.controller_takes ? +[](canvas*) { return ++pad_clears, true; }
                                                               : +[](canvas*) { return ++pad_clears, false; };
    }
    doc->paper_color = 0x00C08040;
    canvas_clear(doc);
    uint32_t p = 0;
    doc->color_db->pb_get(100, 100, 1, &p);
    EXPECT_EQ(wet.dried, c.dried) << c.name;
    EXPECT_EQ(pad_clears, c.pad_clears) << c.name;
    EXPECT_EQ((p & 0x00FFFFFFu) == 0x00C08040u, c.filled) << c.name;
    if (c.filled) undo(false);
    doc->digital_wet = nullptr;
  }
}

// Delete leaves a layer alone under the direct-selection tool and the selection adjuster; under the
// pen it takes an image layer but not a shape, whose points are the pen's.
TEST_F(LayerKeys, TheShapeAndPathToolsKeepDeleteForTheirPoints) {
  struct Case {
    short tool;
    unsigned short kind;
    bool deleted;
  } const cases[] = {{14, 0, false}, {8, 0, false}, {9, 0, true}, {9, 2, false}, {10, 2, false}};
  for (Case const& c : cases) {
    // The shape is a real one: the pen looks through the document's shapes for its end point.
    layer* l = c.kind == kCruiserShape ? nullptr : addLayer(10, 10);
    if (l) {
      l->kind = c.kind;
    } else {
      auto* s = new shape;
      insqueue(doc->members.prev, s);
      select_floater(doc, s, true, false, false);
    }
    auto tool = std::make_unique<CTool>();
    tool->SetToolId(c.tool);
    auto saved = CToolSelector::Instance().SwapCurrentTool(std::move(tool));
    CMDParams params(0, 0, true);
    CMDSelectionDelete(params);
    CToolSelector::Instance().SwapCurrentTool(std::move(saved));
    EXPECT_EQ(layerCount() == 0, c.deleted) << c.tool << " " << c.kind;
    if (l) l->kind = 0;
    while (doc->current_layer) do_pixel_delete(doc, true, false);
  }
}

}  // namespace
