// Dragging layers from one document window into another, on the program started in process with
// two document windows side by side: the other window under the pointer, the frame shown there by
// inversion, the copy of the selected layers into the other document (open groups searched, each
// copy its own undo step there, a failing copy ending the copying) and the layer adjuster's drag
// that ends over the other window, leaving the source as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BandedLayers.h"
#include "InProcessProgram.h"
#include "docwindow/layertools/LayerPointer.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/layertools/LayerDropWindow.h"
#include "docwindow/view/MacEditArea.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/tree/Grouping.h"
#include "raster/Queue.h"
#include "selection/floaters/FloaterSelection.h"
#include "shapes/ShapeCreate.h"

namespace {

using namespace inprocess;

constexpr short kBrushTool = 1;
// The order is top, left, bottom, right: 130 - 50 gives the width and 100 - 40 the height.
constexpr Rect kBlock{40, 50, 100, 130};  // 80 x 60

// The list is a ring in which g->members is the head and not an item, so an empty list yields an
// empty vector. Only the top level is returned, bottom to top; what lies inside a group is not
// searched.
std::vector<cruiser*> Members(cruiser_group* g) {
  std::vector<cruiser*> out;
  for (queue* q = g->members.next; q != &g->members; q = q->next) out.push_back(static_cast<cruiser*>(q));
  return out;
}

// Counts the steps by walking the ring from its head. Tests compare depths before and after an
// action, so steps that were there already do not disturb them.
int UndoDepth(canvas* doc) {
  int n = 0;
  for (queue* q = doc->undo_list.next; q != &doc->undo_list; q = q->next) ++n;
  return n;
}

bool SameRect(Rect a, Rect b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Each test gets its own program with two white documents of equal size, source on the left and
// target on the right. The source is made current last, as the tests begin from there.
class LayerDropWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    first = canvas::main_buffer;
    ASSERT_NE(first, nullptr);
    // The tool and the last pointer press are held outside the fixture. Both are set back because
    // the drag test selects another tool and leaves a press behind.
    CToolSelector::Instance().SetNewTool(kBrushTool);
    last_pointer_press() = PointerPress{};
    source = make_picture(240, 320, "source", 0x00FFFFFF, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(make_edit_window(source));
    target = make_picture(240, 320, "target", 0x00FFFFFF, false);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(make_edit_window(target));
    // Document windows open over the whole screen: the user sets them side by side.
    Place(source, 0);
    Place(target, 480);
    Activate(source);
  }
  void TearDown() override {
    // SetUp may have stopped before both documents or their windows existed, so each pointer is
    // checked first.
    for (canvas* doc : {target, source})
      if (doc && doc->edit_area) doc->edit_area->GetDocWindow()->CloseFile(false);
  }
  void Place(canvas* doc, int left) {
    platform::Window& w = *doc->edit_area->GetWindow();
    w.moveTo({left, 24});
    // With left edges at 0 and 480 and a width of 470, the windows leave columns 470 to 479 free.
    // The first test points into that gap.
    w.resize(470, 390);
    auto* views = dynamic_cast<TsryMacDocWindow*>(doc->edit_area->GetDocWindow());
    ASSERT_NE(views, nullptr);
    // The view is told its new content area directly after the resize. Zooming to fit comes after
    // it, as it depends on that area.
    views->OnBoundsChanged(platform::contentRect(w));
    zoom_to_fit(doc->edit_area, false);
    doc->edit_area->Invalidate();
    program.Settle();
  }
  // The user brings the document's window forward: its document becomes the current one.
  void Activate(canvas* doc) {
    make_buffer_active(doc);
    program.Settle();
    ASSERT_EQ(canvas::main_buffer, doc);
  }
  // Gives the screen position of a picture coordinate at the window's present zoom and scroll. The
  // input is 16.16 fixed point, so 20 becomes 1310720, and coordinates must stay below 32768 to
  // fit in 32 bits. The result is relative to the window's content, whose origin is added.
  static platform::Point ScreenPointIn(canvas* doc, int h, int v) {
    TsryEditArea* area = doc->edit_area;
    platform::Rect const content = platform::contentRect(*area->GetWindow());
    int32_t fixed[2] = {h * 65536, v * 65536};
    Point window{};
    area->picture_fixed_to_window_point(fixed, &window);
    return {content.x + window.h, content.y + window.v};
  }
  layer* AddLayer(Rect r) {
    layer* l = bandedlayers::Add(source, r);
    EXPECT_NE(l, nullptr);
    return l;
  }
  // Leaves just these items selected and makes the last of them current. An empty list leaves no
  // current layer.
  void SelectOnly(std::vector<cruiser*> const& items) {
    deselect_floater(source, false);
    for (cruiser* c : items) c->selected = true;
    set_floating_picture(source, items.empty() ? nullptr : items.back());
  }
  // Undoes every step the target holds beyond `depth`.
  void UndoTargetTo(int depth) {
    // undo takes no document and works on the current one, so the target stands in for it during
    // the loop. The loop ends early at a step that is not an added layer, which keeps it from
    // undoing anything but copies.
    canvas* const saved = canvas::main_buffer;
    canvas::main_buffer = target;
    while (UndoDepth(target) > depth && top_undo_frame(target)->kind == kUndoLayerAdded) undo(false);
    canvas::main_buffer = saved;
  }

  // Both windows fit on this screen: the right one ends at 480 + 470 = 950 and their bottom edge
  // is at 24 + 390 = 414.
  Program program{960, 420};
  canvas* first = nullptr;  // the document the program opened with, behind the two
  canvas* source = nullptr;
  canvas* target = nullptr;
};

TEST_F(LayerDropWindow, TheOtherWindowIsAnotherDocumentsContentUnderThePointer) {
  platform::Screen const& screen = program.backend().screen();
  // These bounds include the title bar, unlike the content rectangle that ScreenPointIn uses. Four
  // pixels below their top is therefore over the window but not over its content.
  platform::Rect const tb = target->edit_area->GetWindow()->bounds();
  struct Case {
    char const* where;
    platform::Point at;
    canvas const* own;
    TsryEditArea* expected;
  } const cases[] = {
      {"over the other window's picture", ScreenPointIn(target, 20, 20), source, target->edit_area},
      {"over the drag's own window", ScreenPointIn(source, 20, 20), source, nullptr},
      {"the other window seen from its own document", ScreenPointIn(target, 20, 20), target, nullptr},
      {"over the other window's title bar", {tb.x + tb.width / 2, tb.y + 4}, source, nullptr},
      {"over the first document's window behind, between the two", {475, 200}, source, first->edit_area},
  };
  // The same point over the target gives its edit area when the source is the drag's own document,
  // and null when the target is.
  for (Case const& c : cases) EXPECT_EQ(get_other_edit_area(screen, c.at, c.own), c.expected) << c.where;
}

TEST_F(LayerDropWindow, TheFrameIsCentredOnThePointAtTheLayersSizeAndTwiceErasesIt) {
  platform::Window& window = *target->edit_area->GetWindow();
  ASSERT_TRUE(window.overlay().empty());
  Point const at{100, 150};
  Rect block = kBlock, shown{};
  // The size is taken after conversion to window coordinates, because the frame is expected at the
  // size the layer has in that window.
  target->edit_area->picture_rect_to_window_rect(&block, &shown);
  int const w = shown.right - shown.left, h = shown.bottom - shown.top;
  xor_other_edit_win_rect(target->edit_area, at, kBlock);
  std::vector<platform::Point> const pixels = window.overlay().pixels();
  ASSERT_FALSE(pixels.empty());
  platform::Point const o = platform::contentOrigin(window);
  // The starting values lie outside any position on this screen, so the first pixel replaces all
  // four.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  for (platform::Point p : pixels) {
    left = std::min(left, p.x - o.x), right = std::max(right, p.x - o.x);
    top = std::min(top, p.y - o.y), bottom = std::max(bottom, p.y - o.y);
  }
  // The point holds the vertical value first, so 150 is the horizontal centre. A width of 80 gives
  // columns 110 to 189 and a height of 60 gives rows 70 to 129; the 1 is taken off because these
  // are the last pixels drawn.
  EXPECT_EQ(left, 150 - w / 2);
  EXPECT_EQ(top, 100 - h / 2);
  EXPECT_EQ(right, 150 + w / 2 - 1);
  EXPECT_EQ(bottom, 100 + h / 2 - 1);
  // Grey: about half of the two rings' pixels, none inside them.
  int const ringPixels = 2 * (80 + 60) * 2 - 4 * 4;
  // The outer ring of an 80 by 60 frame has 276 pixels and the ring inside it 268, together 544.
  // Half of that is 272, and the count may differ by 8. The sum uses the picture's size, so it
  // holds at a zoom of one to one.
  EXPECT_NEAR(double(pixels.size()), ringPixels / 2.0, 8.0);
  EXPECT_FALSE(window.overlay().at(o.x + 150, o.y + 100)) << "the inside is left alone";
  xor_other_edit_win_rect(target->edit_area, at, kBlock);
  EXPECT_TRUE(window.overlay().empty()) << "drawn twice it is gone";
  xor_other_edit_win_rect(nullptr, at, kBlock);  // no other window: nothing
}

TEST_F(LayerDropWindow, CopiesTheSelectedLayersByTheRules) {
  layer* a = AddLayer(kBlock);
  // A shape between the image layers: its copy fails in the last case.
  cruiser* s = create_shape(source, Rect{60, 20, 90, 60}, kShapeRectangle);
  ASSERT_NE(s, nullptr);
  layer* b = AddLayer(Rect{120, 160, 150, 230});
  layer* inner = AddLayer(Rect{10, 200, 50, 260});
  ASSERT_TRUE(a && b && inner);
  SelectOnly({inner});
  // Grouping works on the selection, so inner alone becomes the member of a new group, and that
  // group is the current layer afterwards. The check below makes sure that current_layer is no
  // longer inner itself.
  ASSERT_TRUE(group_items(false));
  auto* group = static_cast<cruiser_group*>(source->current_layer);
  ASSERT_NE(group, static_cast<cruiser_group*>(inner));
  // Taken after the grouping, so the list holds the group and not inner. Each case compares the
  // source with it to show that copying neither moved nor removed anything.
  std::vector<cruiser*> const sourceList = Members(source);
  std::vector<Rect> sourceBounds;
  for (cruiser* c : sourceList) sourceBounds.push_back(c->bounds);

  struct Case {
    char const* what;
    std::vector<cruiser*> selected;
    bool groupOpen;
    bool shapesFail;
    std::vector<cruiser*> copied;  // bottom to top
  } const cases[] = {
      {"one layer", {a}, false, false, {a}},
      {"two layers, in their order", {a, b}, false, false, {a, b}},
      {"a layer in an open group is found", {inner}, true, false, {inner}},
      {"a layer in a closed group is not", {inner}, false, false, {}},
      {"a closed group goes whole", {group}, false, false, {group}},
      {"nothing selected", {}, false, false, {}},
      {"a failing copy ends the copying, the ones before stay", {a, s, b}, false, true, {a}},
  };
  auto& hooks = layer_copy_hooks();
  // Without this hook a shape cannot be copied. In the last case a is copied, s fails, and b above
  // it is not reached, which leaves one copy.
  auto const copyShape = hooks.copy_shape;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    SelectOnly(c.selected);
    group->open = c.groupOpen;
    if (c.shapesFail) hooks.copy_shape = nullptr;
    int const depth = UndoDepth(target);
    int const made = copy_all_selected_floaters(source, target);
    // Put back straight after the call, before an assertion can leave the test and hand the
    // changed hook on to others.
    hooks.copy_shape = copyShape;
    std::vector<cruiser*> const now = Members(target);
    // The sizes are settled before the loop below, which uses one index for both lists.
    ASSERT_EQ(made, int(c.copied.size()));
    ASSERT_EQ(now.size(), c.copied.size());
    EXPECT_EQ(UndoDepth(target), depth + made) << "each copy its own step";
    for (size_t i = 0; i < now.size(); ++i) {
      EXPECT_TRUE(SameRect(now[i]->bounds, c.copied[i]->bounds)) << "at its layer's place, " << i;
      EXPECT_EQ(now[i]->name, c.copied[i]->name);
      // Pixels are compared for image layers only; a copied group has just its bounds and name
      // checked. The cast of the original relies on a copy being of the same kind as the item at
      // its index.
      if (auto* p = dynamic_cast<layer*>(now[i]); p && p->color_db.valid()) {
        EXPECT_EQ(bandedlayers::Pixels(p), bandedlayers::Pixels(static_cast<layer*>(c.copied[i])));
      }
    }
    if (!now.empty()) {
      EXPECT_EQ(target->current_layer, now.back()) << "the last copy is current";
    }
    EXPECT_EQ(Members(source), sourceList) << "the source keeps its layers";
    for (size_t i = 0; i < sourceList.size(); ++i)
      EXPECT_TRUE(SameRect(sourceList[i]->bounds, sourceBounds[i]));
    // Empties the target for the next case. Since the copies are removed by undo, this also shows
    // that each of their steps can be taken back.
    UndoTargetTo(depth);
    EXPECT_TRUE(Members(target).empty()) << "undo takes the copies away";
  }
  EXPECT_EQ(copy_all_selected_floaters(source, source), 0) << "not into itself";
  EXPECT_EQ(copy_all_selected_floaters(nullptr, target), 0);
  EXPECT_EQ(canvas::main_buffer, source) << "the current document stays";
}

TEST_F(LayerDropWindow, ALayerDraggedOntoTheOtherWindowIsCopiedThereAndTheSourceKept) {
  layer* l = AddLayer(kBlock);
  ASSERT_NE(l, nullptr);
  // The layer starts out unselected. Only selected layers are copied, so the press that begins the
  // drag has to select it first.
  deselect_floater(source, false);
  std::vector<uint32_t> const pixels = bandedlayers::Pixels(l);
  int const sourceDepth = UndoDepth(source);
  program.Settle();
  CToolSelector::Instance().SetNewTool(2);

  // (90, 70) is the middle of kBlock. The drop point (120, 110) is a different place in the
  // picture, so a copy placed by the pointer would not match kBlock.
  platform::Point const from = ScreenPointIn(source, 90, 70);
  platform::Point const to = ScreenPointIn(target, 120, 110);
  program.Stroke(StraightDrag(from, to.x - from.x, to.y - from.y, 0, 8));
  program.Wait(1000, 250);
  EXPECT_TRUE(target->edit_area->GetWindow()->overlay().empty()) << "the frame is gone after release";

  std::vector<cruiser*> const copies = Members(target);
  // The checks that follow read the first copy, so the test stops here if there is none.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(SameRect(copies[0]->bounds, kBlock)) << "the copy lies where the layer lay";
  EXPECT_EQ(bandedlayers::Pixels(static_cast<layer*>(copies[0])), pixels);
  EXPECT_EQ(Members(source).size(), 1u);
  EXPECT_TRUE(SameRect(l->bounds, kBlock)) << "the source layer did not move";
  EXPECT_EQ(bandedlayers::Pixels(l), pixels);
  // The drag moved the layer on screen before it reached the other window. That movement must not
  // remain as a step in the source.
  EXPECT_EQ(UndoDepth(source), sourceDepth) << "nothing to undo in the source";
  // On the screen: the copy in the target, the layer back in its place in the source and nothing
  // where the drag had shown it last (against the source's right edge).
  auto shown = [this](canvas* doc, int h, int v) {
    platform::Point const p = ScreenPointIn(doc, h, v);
    // Reads what is really on the screen and drops the high byte, so that blank paper compares as
    // 0xFFFFFF.
    return program.backend().shown().row(p.y)[p.x] & 0xFFFFFFu;
  };
  EXPECT_NE(shown(target, 90, 70), 0xFFFFFFu) << "the copy shows in the target";
  EXPECT_NE(shown(source, 90, 70), 0xFFFFFFu) << "the layer shows in its place";
  EXPECT_EQ(shown(source, 310, 70), 0xFFFFFFu) << "and not where the drag showed it";

  // The key goes to the current document, which is still the source after the drag. The target has
  // to be brought forward before its copy can be undone.
  Activate(target);
  program.Key('z', platform::kControl);
  EXPECT_TRUE(Members(target).empty()) << "Ctrl+Z in the target takes the copy away";
  EXPECT_EQ(Members(source).size(), 1u);
  EXPECT_TRUE(SameRect(l->bounds, kBlock));
}

}  // namespace
