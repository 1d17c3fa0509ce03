// The layer adjuster on the program started in process: picked from the toolbox, a drag moves the
// layer under the pointer once the pointer leaves the dead zone, an Alt drag moves a copy, undo
// takes the copy and then the move back; a double click ends the press; a press on nothing drags
// a rubber band that selects what it touches; Shift on a selected layer deselects it; the layer
// handles show at rest under this tool only. The screens are compared with reviewed references
// of the picture (JOT_WRITE_REFERENCES=1 writes them anew; look at them before keeping them).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BandedLayers.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/layertools/FloaterHandlesTool.h"
#include "docwindow/layertools/LayerPointer.h"
#include "docwindow/tools/TextTool.h"
#include "docwindow/tools/ToolSelector.h"
#include "picture/commands/LayerBounds.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/UndoFrame.h"
#include "picture/tree/LayerCreate.h"
#include "picture/tree/LayerVisitors.h"
#include "selection/floaters/FloaterSelection.h"
#include "shapes/ShapeCreate.h"
#include "text/TextObject.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr short kBrushTool = 1;
constexpr short kLayerAdjuster = 2;
constexpr Rect kBlock{60, 80, 140, 200};  // 120 x 80, opaque; the layer is transparent elsewhere

Rect Moved(Rect r, int dx, int dy) {
  return Rect{short(r.top + dy), short(r.left + dx), short(r.bottom + dy), short(r.right + dx)};
}

class LayerAdjusterProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    CToolSelector::Instance().SetNewTool(kBrushTool);
    last_pointer_press() = PointerPress{};  // a press of another test's program is no press here
  }
  static canvas* Doc() { return canvas::main_buffer; }
  // An image layer opaque over kBlock in colour bands, no layer current afterwards.
  layer* AddLayer() {
    canvas* doc = Doc();
    layer* l = bandedlayers::Add(doc, kBlock);
    EXPECT_NE(l, nullptr);
    if (!l) return nullptr;
    deselect_floater(doc, false);
    doc->Invalidate();
    program.Settle();
    return l;
  }
  static std::vector<uint32_t> Pixels(picture* l) { return bandedlayers::Pixels(l); }
  static int LayerCount() {
    int n = 0;
    for (queue* q = Doc()->members.next; q != &Doc()->members; q = q->next) ++n;
    return n;
  }
  void Run(char const* command) {
    EXPECT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran) << command;
    program.Settle();
  }
  platform::Point At(int x, int y) { return program.ScreenPoint(x, y); }
  // A press at `from`, moves in `steps` equal steps by (dx, dy), a release.
  static std::vector<Event> Drag(platform::Point from, int dx, int dy, std::uint16_t modifiers,
                                 int steps = 4) {
    return StraightDrag(from, dx, dy, modifiers, steps);
  }
  void DragFrom(int x, int y, int dx, int dy, std::uint16_t modifiers = 0) {
    program.Stroke(Drag(At(x, y), dx, dy, modifiers));
    // Presses far apart in time: none makes a double click with the one before.
    program.Wait(1000, 250);
  }
  // The document's picture as shown on the screen; the window's frame is no concern here.
  void Look(std::string const& name) {
    program.Settle();
    platform::Surface const screen = program.Screen();
    Rect whole{0, 0, Doc()->height, Doc()->width}, shown{};
    program.Area()->picture_rect_to_window_rect(&whole, &shown);
    platform::Rect const content = platform::contentRect(*program.Area()->GetWindow());
    // Two pixels in from each edge: the picture's edge pixels are no business of the layers.
    int const left = content.x + shown.left + 2, top = content.y + shown.top + 2;
    int const right = content.x + shown.right - 2, bottom = content.y + shown.bottom - 2;
    ASSERT_TRUE(left >= 0 && top >= 0 && right <= screen.width() && bottom <= screen.height());
    platform::Surface picture(right - left, bottom - top);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) picture.row(y)[x] = screen.row(top + y)[left + x];
    picture.markDirty();
    referencescreens::ExpectLikeReference(picture, name, kTolerance);
  }
  static void ExpectBounds(cruiser const* item, Rect r, char const* what) {
    ASSERT_NE(item, nullptr) << what;
    EXPECT_EQ(item->bounds.top, r.top) << what;
    EXPECT_EQ(item->bounds.left, r.left) << what;
    EXPECT_EQ(item->bounds.bottom, r.bottom) << what;
    EXPECT_EQ(item->bounds.right, r.right) << what;
  }

  Program program;
};

TEST_F(LayerAdjusterProgram, ADragMovesTheLayerAnAltDragACopyAndUndoTakesBothBack) {
  layer* original = AddLayer();
  ASSERT_NE(original, nullptr);
  std::vector<uint32_t> const pixels = Pixels(original);
  Run("Toolbox|Layer_Adjuster");
  ASSERT_EQ(CToolSelector::CurrentTool(), kLayerAdjuster);

  // Mid-drag (the release not handed over yet) the layer shows displaced with the pointer: the
  // corner it left is bare, and the picture right of where it was shows it.
  program.backend().captureAfter(7);
  program.Stroke(Drag(At(140, 100), 40, 20, 0, 8));
  program.Wait(1000, 250);
  platform::Surface const& mid = program.backend().captured();
  ASSERT_FALSE(mid.empty());
  auto shown = [&mid, this](int x, int y) {
    platform::Point const s = At(x, y);
    return mid.row(s.y)[s.x] & 0xFFFFFFu;
  };
  EXPECT_EQ(shown(82, 64), 0xFFFFFFu) << "the corner the layer left";
  EXPECT_NE(shown(205, 100), 0xFFFFFFu) << "where it came";
  EXPECT_EQ(Doc()->current_layer, original) << "the layer under the pointer is picked";
  ExpectBounds(original, Moved(kBlock, 40, 20), "moved");
  EXPECT_EQ(Pixels(original), pixels);
  Look("layer-adjuster-moved.png");

  DragFrom(180, 120, -100, 90, platform::kAlt);
  ASSERT_EQ(LayerCount(), 2);
  cruiser* copy = Doc()->current_layer;
  ASSERT_NE(copy, original);
  ExpectBounds(copy, Moved(kBlock, -60, 110), "the copy");
  ExpectBounds(original, Moved(kBlock, 40, 20), "the original stays");
  EXPECT_EQ(Pixels(static_cast<picture*>(copy)), pixels);
  Look("layer-adjuster-copied.png");

  program.Key('z', platform::kControl);
  EXPECT_EQ(LayerCount(), 1) << "one undo takes the moved copy away";
  ExpectBounds(original, Moved(kBlock, 40, 20), "after the first undo");
  program.Key('z', platform::kControl);
  ExpectBounds(original, kBlock, "after the second undo");
  EXPECT_EQ(Pixels(original), pixels);
}

TEST_F(LayerAdjusterProgram, ThePointerMovesNothingUntilItLeavesTheDeadZone) {
  layer* l = AddLayer();
  ASSERT_NE(l, nullptr);
  Run("Toolbox|Layer_Adjuster");
  struct Case {
    int dx, dy;
    bool moves;
  } const cases[] = {{5, 0, false}, {0, -5, false}, {5, 5, false}, {-5, 4, false},
                     {6, 0, true},  {0, -6, true},  {-6, 5, true}};
  Rect expected = kBlock;
  for (Case const& c : cases) {
    Rect const b = l->bounds;
    // One step straight to the end: the dead zone decides on the whole displacement.
    program.Stroke(Drag(At((b.left + b.right) / 2, (b.top + b.bottom) / 2), c.dx, c.dy, 0, 1));
    program.Wait(1000, 250);
    if (c.moves) expected = Moved(expected, c.dx, c.dy);
    ExpectBounds(l, expected, (std::to_string(c.dx) + "," + std::to_string(c.dy)).c_str());
  }
}

TEST_F(LayerAdjusterProgram, ADoubleClickEndsThePressAndAThirdPressDragsAgain) {
  layer* l = AddLayer();
  ASSERT_NE(l, nullptr);
  Run("Toolbox|Layer_Adjuster");
  program.Stroke(Drag(At(140, 100), 0, 0, 0));
  program.Stroke(Drag(At(142, 101), 30, 0, 0));
  ExpectBounds(l, kBlock, "the second press of a double click moves nothing");
  program.Stroke(Drag(At(141, 100), 30, 0, 0));
  ExpectBounds(l, Moved(kBlock, 30, 0), "the third press");
}

TEST_F(LayerAdjusterProgram, ARubberBandSelectsWhatItTouchesAndShiftDeselects) {
  layer* l = AddLayer();
  ASSERT_NE(l, nullptr);
  Run("Toolbox|Layer_Adjuster");
  DragFrom(300, 220, -2, -2);  // under three pixels each way
  EXPECT_EQ(Doc()->current_layer, nullptr);
  EXPECT_FALSE(l->selected);
  DragFrom(300, 220, -100, -80);  // to (200, 140): touches the block's bottom-right corner
  EXPECT_EQ(Doc()->current_layer, l);
  EXPECT_TRUE(l->selected);
  ExpectBounds(l, kBlock, "a band moves nothing");
  DragFrom(140, 100, 30, 30, platform::kShift);
  EXPECT_FALSE(l->selected) << "Shift on a selected layer deselects it";
  ExpectBounds(l, kBlock, "and moves nothing");
}

TEST_F(LayerAdjusterProgram, APressOnATextsShadowMovesTheShadowAndOnItsLettersTheLayer) {
  canvas* doc = Doc();
  int32_t const at[2] = {100 * 65536, 120 * 65536};
  text_cruiser* t = new_text(at, doc, const_cast<CanvasTransforms*>(&program.Area()->GetTransforms()));
  ASSERT_NE(t, nullptr);
  insqueue(doc->members.prev, t);
  set_floating_picture(doc, t);
  text_object(t)->ChangeText("Shadow");
  text_object(t)->SetShadowMethod(1);
  text_object(t)->SetShadowOffset(Vector2D(30, 30));
  text_object(t)->RedrawCompletelyFloater();
  program.Settle();
  Run("Toolbox|Layer_Adjuster");
  // A picture point covered by the shadow alone, and one by the letters.
  std::optional<Point> shadowOnly, letters;
  for (int y = t->bounds.top; y < t->bounds.bottom + 40; ++y)
    for (int x = t->bounds.left; x < t->bounds.right + 40; ++x) {
      platform::Point const s = At(x, y);
      platform::Rect const content = platform::contentRect(*program.Area()->GetWindow());
      unsigned char body = 0, shadow = 0;
      bool behind = true;
      compute_text_mask_pixels(*program.Area(), t, &body, &shadow, behind,
                               Point{short(s.y - content.y), short(s.x - content.x)}, false);
      if (body == 0 && shadow > 200 && !shadowOnly) shadowOnly = Point{short(y), short(x)};
      if (body > 200 && shadow == 0 && !letters) letters = Point{short(y), short(x)};
    }
  ASSERT_TRUE(shadowOnly && letters);
  Vector2D offset, centre;
  text_object(t)->GetShadowOffset(offset);
  text_object(t)->GetCenter(centre);

  DragFrom(shadowOnly->h, shadowOnly->v, 10, 6);
  Vector2D moved;
  text_object(t)->GetShadowOffset(moved);
  EXPECT_NEAR(moved.x, offset.x + 10, 0.5);
  EXPECT_NEAR(moved.y, offset.y + 6, 0.5);
  Vector2D still;
  text_object(t)->GetCenter(still);
  EXPECT_NEAR(still.x, centre.x, 1e-3) << "the letters stay";
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 314);
  program.Key('z', platform::kControl);
  text_object(t)->GetShadowOffset(moved);
  EXPECT_NEAR(moved.x, offset.x, 1e-3);
  EXPECT_NEAR(moved.y, offset.y, 1e-3);

  short const left = t->bounds.left;
  DragFrom(letters->h, letters->v, 20, 0);
  EXPECT_EQ(t->bounds.left, left + 20) << "the layer moves";
  text_object(t)->GetCenter(still);
  EXPECT_NEAR(still.x, centre.x + 20, 0.5) << "the layer moves";
  text_object(t)->GetShadowOffset(moved);
  EXPECT_NEAR(moved.x, offset.x, 1e-3) << "with its shadow where it was beside it";
}

TEST_F(LayerAdjusterProgram, AShapeMovesByItsPointsAndUndoPutsThemBack) {
  shape* s = create_shape(Doc(), Rect{60, 80, 140, 200}, kShapeRectangle);
  ASSERT_NE(s, nullptr);
  deselect_floater(Doc(), false);
  program.Settle();
  auto points = [s] {
    std::vector<int32_t> all;
    for (control_point const& c : s->points) all.insert(all.end(), c.anchor, c.anchor + 2);
    return all;
  };
  std::vector<int32_t> const before = points();
  ASSERT_FALSE(before.empty());
  Run("Toolbox|Layer_Adjuster");
  // A filled rectangle is hit inside; without a fill, on its outline.
  DragFrom(s->filled() ? 140 : 80, 100, 30, -20);
  std::vector<int32_t> expected = before;
  for (size_t i = 0; i < expected.size(); i += 2) {
    expected[i] += 30 * 65536;
    expected[i + 1] -= 20 * 65536;
  }
  EXPECT_EQ(points(), expected);
  ExpectBounds(s, Moved(Rect{60, 80, 140, 200}, 30, -20), "the bounds follow the points");
  program.Key('z', platform::kControl);
  EXPECT_EQ(points(), before);
}

TEST_F(LayerAdjusterProgram, HandlesShowAtRestUnderTheLayerAdjusterOnly) {
  shape* s = create_shape(Doc(), Rect{60, 80, 140, 200}, kShapeRectangle);
  ASSERT_NE(s, nullptr);
  if (Doc()->current_layer != s) set_floating_picture(Doc(), s);
  Doc()->Invalidate();
  program.Settle();
  EXPECT_FALSE(floater_handles_shown(program.Area())) << "under the brush";
  Run("Toolbox|Layer_Adjuster");
  EXPECT_TRUE(floater_handles_shown(program.Area())) << "under the layer adjuster";
  Doc()->Invalidate();
  program.Settle();
  EXPECT_TRUE(floater_handles_shown(program.Area())) << "after a redraw";
  Run("Toolbox|Brush");
  EXPECT_FALSE(floater_handles_shown(program.Area())) << "back under the brush";
}

}  // namespace
