// Shapes > Set Shape Attributes… on the program started in process: two shapes of different fill
// colours show a crossed fill swatch and keep both colours through OK; a change applies at once,
// Cancel puts it back and OK leaves one step that undoes and redoes; without a selection the
// dialog sets the defaults of new rectangles. The screen is compared with a reviewed reference
// (JOT_WRITE_REFERENCES=1 writes it anew).
#include <gtest/gtest.h>

#include <string>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/menus/CommandsTable.h"
#include "app/shapes/ShapeAttributesDialog.h"
#include "app/shapes/ShapePrefsDialog.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "shapes/ShapePrefs.h"
#include "shapes/ShapePropertyBar.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapesState.h"

namespace {

using namespace inprocess;
using platform::DialogAnswer;

// Converts pixels to 16.16 fixed point, the unit of the shape coordinates and widths here: px(4)
// is 262144. Fractions finer than 1/65536 are cut towards zero.
constexpr int32_t px(double v) { return int32_t(v * 65536); }
// Item numbers in the attributes dialog. The test of the defaults dialog uses the same numbers, so
// the two layouts have to agree on these items.
constexpr int kOk = 1, kCancel = 2, kStrokeBox = 4, kFillBox = 15;

// Presses on a dialog item as the user makes them, queued from a look; `gap` milliseconds pass
// between presses (a double click when short).
void PressItem(Program& program, platform::Dialog& d, int item, int presses, std::uint64_t gap) {
  // An item's rectangle is relative to the dialog's content, so the content's origin is added
  // before the centre is taken: content at x 10 and an item at x 50, 20 wide, give 10 + 50 + 10 =
  // 70.
  platform::Rect const content = d.contentBounds(), r = d.itemRect(item);
  platform::Point const at{content.x + r.x + r.width / 2, content.y + r.y + r.height / 2};
  for (int i = 0; i < presses; ++i) {
    // The clock moves only between presses, so a single press ignores `gap`. The tests pass 1000
    // for two separate presses and 100 for a double click.
    if (i) program.clock.advance(gap);
    for (auto type : {platform::EventType::MouseDown, platform::EventType::MouseUp})
      program.context.backend->events().post(Program::Pointer(type, at));
  }
}

using Chooser = bool (*)(uint32_t, uint32_t*, const char*);
// Kept at namespace scope because the hook is a plain function pointer and a lambda with captures
// would not fit it. The count carries over between runs, so each case sets it to 0 first.
int chooser_runs = 0;
// The colour chooser, counted and cancelled.
bool CountedChooser(uint32_t, uint32_t*, const char*) {
  ++chooser_runs;
  return false;
}

// Builds a closed rectangle of 80 by 60 pixels, filled and stroked, and links it into the open
// document as a selected shape. The pointer returned is for looking at the shape while it stays in
// the document; the tests do not delete it.
shape* Box(double left, double top, uint32_t fill) {
  auto* s = new shape;
  double const right = left + 80, bottom = top + 60;
  // The corners run down the left side and back up the right: Box(40, 40, ...) gives (40,40),
  // (40,100), (120,100), (120,40).
  double const xs[4] = {left, left, right, right}, ys[4] = {top, bottom, bottom, top};
  for (int i = 0; i < 4; ++i) {
    control_point c;
    c.flags = kSegmentBezier | kCornerPoint;
    // The first wing sits on its own anchor and the second on the next anchor, which makes each
    // Bezier segment a straight line. The index modulo 4 leads the last corner back to the first.
    c.anchor[0] = c.wing1[0] = px(xs[i]), c.anchor[1] = c.wing1[1] = px(ys[i]);
    c.wing2[0] = px(xs[(i + 1) % 4]), c.wing2[1] = px(ys[(i + 1) % 4]);
    s->points.push_back(c);
  }
  // A closed path repeats its first point at the end, but point_count leaves the repeat out: five
  // entries are stored and the count is 4. Code that walks the points has to keep the two apart.
  s->points.push_back(s->points.front());
  s->point_count = 4;
  s->flags |= kCruiserFilled | kCruiserStroked;
  s->fill_color = fill;
  s->stroke_color = 0x00202020;
  s->stroke_width = px(4);
  s->miter_limit = px(4);
  s->fill_opacity = s->stroke_opacity = 0xFFFF;
  s->flatness = 1;
  s->name = std::string("Box");
  // The bounds come from the geometry, so they are computed once the points are complete and
  // before the document gets the shape.
  shape_bounds(s);
  s->selected = true;
  // The list is circular with `members` as its head, so inserting after `members.prev` appends: a
  // later box follows an earlier one.
  insqueue(canvas::main_buffer->members.prev, s);
  return s;
}

// Each test gets its own program with two selected boxes that differ in fill and position but
// share every stroke value. That gives the dialog one mixed property next to single ones. The
// boxes do not overlap: the first spans 40 to 120 across, the second starts at 160.
class ShapeAttributesDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    previousTool = CToolSelector::CurrentTool();
    canvas* doc = canvas::main_buffer;
    // Anything already selected in the document would count among the dialog's shapes, so the
    // selection is cleared before the two boxes are added.
    for (queue* q = doc->members.next; q != &doc->members; q = q->next)
      static_cast<cruiser*>(q)->selected = false;
    a = Box(40, 40, 0x003366CC);
    b = Box(160, 80, 0x00CC6633);
    doc->current_layer = b;
    doc->Invalidate();
    program.Settle();
  }
  void TearDown() override { CToolSelector::Instance().SetNewTool(previousTool); }
  platform::DialogHost& Dialogs() { return *program.context.dialogs; }
  // The command returns only when the dialog has closed, so the answers must be in the script
  // before this is called.
  void Run() {
    EXPECT_EQ(execute_command("MenuShapes|Set_Shape_Attributes", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
  }

  Program program;
  // TearDown runs even when an assertion stops SetUp early, and this value is then the tool it
  // sets.
  short previousTool = 1;
  shape *a = nullptr, *b = nullptr;
};

TEST_F(ShapeAttributesDialog, MixedFillsShowACrossAndOkKeepsBoth) {
  DialogAnswer answer;
  answer.templateId = kShapeAttributesDialog;
  answer
      .thenLook([](platform::Dialog& d) {
        // The look runs while the dialog is still open, before OK is hit, so the window's surface
        // can be compared here.
        referencescreens::ExpectLikeReference(d.window().surface(), "shape-attributes-mixed-fill.png", 24);
      })
      .thenHit(kOk);
  Dialogs().script().push(answer);
  Run();
  // If the dialog had never opened, the colours below would be unchanged too and the test would
  // pass for nothing. An emptied script rules that out.
  EXPECT_TRUE(Dialogs().script().empty()) << "the dialog was shown";
  EXPECT_EQ(a->fill_color, 0x003366CCu);
  EXPECT_EQ(b->fill_color, 0x00CC6633u);
  EXPECT_EQ(a->stroke_width, px(4)) << "single values given back as they were";
  EXPECT_FALSE(in_modal_menu_state);
}

TEST_F(ShapeAttributesDialog, AChangeAppliesAtOnceCancelPutsItBackOkIsOneStep) {
  // Starts as true, the opposite of what is expected, so a look that never ran makes the test
  // fail.
  bool stroked_while_open = true;
  DialogAnswer cancelled = DialogAnswer::hit(kStrokeBox, kShapeAttributesDialog);
  // The lambda captures locals by reference, which holds because the script is played inside Run()
  // while they are alive.
  cancelled.thenLook([&](platform::Dialog&) { stroked_while_open = a->stroked(); }).thenHit(kCancel);
  Dialogs().script().push(cancelled);
  Run();
  EXPECT_FALSE(stroked_while_open) << "applied while the dialog is open";
  EXPECT_TRUE(a->stroked()) << "Cancel puts it back";
  EXPECT_TRUE(b->stroked());

  Dialogs().script().push(DialogAnswer::hit(kStrokeBox, kShapeAttributesDialog).thenHit(kOk));
  Run();
  EXPECT_FALSE(a->stroked());
  EXPECT_FALSE(b->stroked());
  EXPECT_TRUE(a->filled());
  // A single undo has to bring back the stroke of both boxes: OK records one step for the whole
  // selection, not one for each shape.
  program.Key('z', platform::kControl);
  EXPECT_TRUE(a->stroked()) << "undone";
  EXPECT_TRUE(b->stroked());
  program.Key('Z', platform::kControl | platform::kShift);
  EXPECT_FALSE(a->stroked()) << "redone";
}

TEST_F(ShapeAttributesDialog, WithoutASelectionItSetsTheDefaultsOfNewRectangles) {
  // With no shape selected the same command opens the defaults dialog instead, which is why the
  // answer below names that template.
  a->selected = b->selected = false;
  CToolSelector::Instance().SetNewTool(11);
  ScopedRestore<ShapesState> state(shapes_state);
  ScopedRestore<ColourState> colours(colour_state);  // Set as Defaults hands the palette its colours
  ASSERT_TRUE(shape_defaults);
  // The defaults start filled and without a stroke, the reverse of the result wanted, so each of
  // the two box hits has to flip its flag for the checks to hold.
  shape_defaults->flags |= kCruiserFilled;
  shape_defaults->flags &= ~kCruiserStroked;
  Dialogs().script().push(DialogAnswer::hit(kFillBox, kShapeDefaultsDialog).thenHit(kStrokeBox).thenHit(kOk));
  Run();
  EXPECT_FALSE(shape_defaults->filled());
  EXPECT_TRUE(shape_defaults->stroked());
  Rect const r{10, 10, 50, 90};
  // The new shape is not linked into the document by this test, and the unique_ptr frees it at the
  // end.
  std::unique_ptr<shape> made(make_shape(canvas::main_buffer, &r, kShapeRectangle, 4, -1));
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->filled()) << "new rectangles take the dialog's values";
  EXPECT_TRUE(made->stroked());
  EXPECT_EQ(a->fill_color, 0x003366CCu) << "no shape changed";
}

// While the dialog is open the palette's foreground is the stroke colour and its background the
// fill colour, and a colour picked in it goes to the focused swatch; one press only focuses a
// swatch, a double click opens the chooser. Afterwards the palette has its own colours again.
TEST_F(ShapeAttributesDialog, PalettePicksGoToTheFocusedSwatchADoubleClickOpensTheChooser) {
  constexpr int kStrokeSwatch = 3, kFillSwatch = 14;
  constexpr uint32_t kStroke = 0x00202020, kPicked = 0x00112233;
  ScopedRestore<Chooser> chooser(colour_hooks().choose_local_color);
  colour_hooks().choose_local_color = CountedChooser;
  ScopedRestore<ColourState> colours(colour_state);
  colour_state.fore_rgb_color = 0x00AA0000;
  colour_state.back_rgb_color = 0x0000AA00;
  // The current RGB and HSV pointers are set as a pair, both to the foreground, so that the last
  // check can tell whether the foreground is current again after a fill swatch had the focus.
  colour_state.cur_rgb_color = &colour_state.fore_rgb_color;
  colour_state.cur_hsv_color = &colour_state.fore_hsv_color;
  struct Case {
    char const* what;
    int swatch, presses;
    std::uint64_t gap_ms;
    // `stroke_picked` tells where the palette colour must end up: in the strokes of both boxes
    // when true, in their fills when false.
    bool chooser, stroke_picked;
  } const cases[] = {
      {"one press on the stroke", kStrokeSwatch, 1, 0, false, true},
      {"one press on the fill", kFillSwatch, 1, 0, false, false},
      {"two presses a second apart", kStrokeSwatch, 2, 1000, false, true},
      {"a double click on the fill", kFillSwatch, 2, 100, true, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // OK keeps the picked colour in the shapes, so each case has to start from fresh colours or it
    // would see the result of the one before.
    for (shape* s : {a, b}) s->stroke_color = kStroke;
    a->fill_color = 0x003366CC, b->fill_color = 0x00CC6633;
    chooser_runs = 0;
    uint32_t shown_fore = 0;
    DialogAnswer answer;
    answer.templateId = kShapeAttributesDialog;
    // The first look only queues the presses. The dialog handles them before the second look, so
    // the swatch already has the focus when the colour is picked there.
    answer.thenLook([&](platform::Dialog& d) { PressItem(program, d, c.swatch, c.presses, c.gap_ms); })
        .thenLook([&](platform::Dialog&) {
          shown_fore = fore_rgb_color;
          set_color_rgb(kPicked, false);  // as a press in the palette sets it
        })
        .thenHit(kOk);
    Dialogs().script().push(answer);
    Run();
    EXPECT_TRUE(Dialogs().script().empty());
    EXPECT_EQ(shown_fore, kStroke) << "the palette showed the stroke";
    EXPECT_EQ(chooser_runs, c.chooser ? 1 : 0);
    // For one press on the fill, both strokes stay 0x00202020 and both fills become 0x00112233,
    // although they differed before. The double click ends the same way, since its chooser is
    // cancelled and the pick comes afterwards.
    for (shape* s : {a, b}) EXPECT_EQ(s->stroke_color, c.stroke_picked ? kPicked : kStroke);
    EXPECT_EQ(a->fill_color, c.stroke_picked ? 0x003366CCu : kPicked);
    EXPECT_EQ(b->fill_color, c.stroke_picked ? 0x00CC6633u : kPicked);
    EXPECT_EQ(fore_rgb_color, 0x00AA0000u) << "the palette's own colours came back";
    EXPECT_EQ(back_rgb_color, 0x0000AA00u);
    EXPECT_TRUE(foreground_edited());
  }
}

TEST_F(ShapeAttributesDialog, NothingOpensWhileAnotherModalStateRuns) {
  // The flag is put back when the test body ends, before TearDown runs.
  ScopedRestore<bool> modal(in_modal_menu_state);
  in_modal_menu_state = true;
  EXPECT_FALSE(shape_name_dialog(false));
  // The return value alone could also come from a cancelled dialog; the empty record shows that
  // none was opened.
  EXPECT_EQ(Dialogs().recorder().records().size(), 0u);
}

}  // namespace

namespace {

// This fixture adds and selects no shapes, so the attributes command run from it opens the
// defaults dialog. The preferences dialog is called directly on a local shapes_prefs, which the
// tests then read.
class ShapePrefsPanel : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.started) << program.failure; }
  platform::DialogHost& Dialogs() { return *program.context.dialogs; }
  Program program;
};

TEST_F(ShapePrefsPanel, BoxesChangeAtOnceTheDistanceIsStoredWhenValid) {
  shapes_prefs prefs;
  prefs.tool_flags = kPenShapesStroke;
  Dialogs().script().push(
      DialogAnswer::hit(3, kShapePrefsDialog).type(25, "35").thenHit(4).thenHit(26).thenHit(10).thenHit(2));
  EXPECT_EQ(shape_prefs_dialog(prefs), kShapePrefsCancel);
  // The comparison is exact, so it also proves that hitting item 3 cleared the stroke flag set at
  // the start.
  EXPECT_EQ(prefs.tool_flags, kPenShapesFill | kLargeHandles) << "the boxes count even on Cancel";
  // The distance is 16.16 fixed point as well. It was typed before Cancel and is kept like the
  // boxes.
  EXPECT_EQ(prefs.pick_distance, 35u << 16);
  EXPECT_EQ(prefs.pick_hidden, 1);

  struct Case {
    char const* typed;
    std::uint32_t distance;
  } const cases[] = {{"0", 35u << 16}, {"1000", 35u << 16}, {"x", 35u << 16}, {"999", 999u << 16}};
  // The cases share one `prefs` and depend on their order: 0, 1000 and x are refused, so the 35
  // stored above stays until 999, the largest value accepted, replaces it. A refused text does not
  // stop OK from closing the dialog.
  for (Case const& c : cases) {
    Dialogs().script().push(DialogAnswer::hit(1, kShapePrefsDialog).type(25, c.typed));
    EXPECT_EQ(shape_prefs_dialog(prefs), kShapePrefsOk) << c.typed;
    EXPECT_EQ(prefs.pick_distance, c.distance) << c.typed;
  }
}

// A double click on each colour swatch of the two dialogs (the attributes as defaults, with no
// shape selected) opens the colour chooser saying which colour it asks for.
TEST_F(ShapePrefsPanel, EachSwatchAsksForItsColourByName) {
  constexpr short kChooser = 140;
  constexpr int kChooserPrompt = 3;
  struct Case {
    short dialog;
    int swatch;
    short prompt;  // of string list 1
  } const cases[] = {{kShapePrefsDialog, 7, 537},
                     {kShapePrefsDialog, 8, 538},
                     {kShapePrefsDialog, 9, 539},
                     {kShapeDefaultsDialog, 3, 535},
                     {kShapeDefaultsDialog, 14, 536}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.swatch);
    std::string shown;
    DialogAnswer swatch;
    swatch.templateId = c.dialog;
    // The double click opens the chooser while this dialog is still running, so the chooser's
    // answer must come next in the script. The hit on item 2 then closes this dialog.
    swatch.thenLook([&](platform::Dialog& d) { PressItem(program, d, c.swatch, 2, 100); }).thenHit(2);
    Dialogs().script().push(swatch);
    DialogAnswer chooser;
    chooser.templateId = kChooser;
    chooser.thenLook([&](platform::Dialog& d) { shown = d.itemText(kChooserPrompt); }).thenHit(2);
    Dialogs().script().push(chooser);
    if (c.dialog == kShapePrefsDialog) {
      shapes_prefs prefs;
      shape_prefs_dialog(prefs);
    } else {
      EXPECT_EQ(execute_command("MenuShapes|Set_Shape_Attributes", CMDParams(0, 0, true)),
                CommandStatus::ran);
      program.Settle();
    }
    EXPECT_TRUE(Dialogs().script().empty()) << "both dialogs were shown";
    EXPECT_EQ(shown, EntryText(1, c.prompt));
    // Two empty strings would also compare equal, so a missing prompt text has to be caught
    // separately.
    EXPECT_FALSE(shown.empty());
  }
}

TEST_F(ShapePrefsPanel, OnePressOnASwatchOnlyFocusesIt) {
  ScopedRestore<Chooser> chooser(colour_hooks().choose_local_color);
  colour_hooks().choose_local_color = CountedChooser;
  for (int swatch : {7, 8, 9}) {
    SCOPED_TRACE(swatch);
    chooser_runs = 0;
    shapes_prefs prefs;
    // The copy is taken before the dialog runs, so the checks do not depend on what the default
    // colours are.
    shapes_prefs const before = prefs;
    DialogAnswer answer;
    answer.templateId = kShapePrefsDialog;
    answer.thenLook([&](platform::Dialog& d) { PressItem(program, d, swatch, 1, 0); }).thenHit(1);
    Dialogs().script().push(answer);
    EXPECT_EQ(shape_prefs_dialog(prefs), kShapePrefsOk);
    EXPECT_EQ(chooser_runs, 0);
    EXPECT_EQ(prefs.artwork_color, before.artwork_color);
    EXPECT_EQ(prefs.selected_point_color, before.selected_point_color);
    EXPECT_EQ(prefs.wing_color, before.wing_color);
  }
}

// The arrow keys step the pick distance by one pixel and keep it within 1 to 999; a text that is
// no number is not stepped (and then not stored).
TEST_F(ShapePrefsPanel, ArrowKeysStepThePickDistanceWithinItsRange) {
  struct Case {
    char const* typed;
    std::uint32_t key;
    int times;
    std::uint32_t distance;
  } const cases[] = {
      {"20", platform::kKeyArrowUp, 3, 23u << 16},      {"20", platform::kKeyArrowDown, 1, 19u << 16},
      {"1", platform::kKeyArrowDown, 2, 1u << 16},      {"999", platform::kKeyArrowUp, 1, 999u << 16},
      {"1000", platform::kKeyArrowDown, 1, 999u << 16}, {"x", platform::kKeyArrowUp, 1, 7u << 16},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.typed);
    shapes_prefs prefs;
    // 7 is none of the typed numbers, so finding it afterwards shows that the text x was not
    // stored. In the other cases the stepped number replaces it: 20 with three presses up gives
    // 23, and 1000 with one press down gives 999.
    prefs.pick_distance = 7u << 16;
    DialogAnswer answer;
    answer.templateId = kShapePrefsDialog;
    answer.type(25, c.typed)
        .thenLook([&](platform::Dialog&) {
          for (int i = 0; i < c.times; ++i) program.context.backend->events().post(testevents::Key(c.key));
        })
        .thenHit(1);
    Dialogs().script().push(answer);
    EXPECT_EQ(shape_prefs_dialog(prefs), kShapePrefsOk);
    EXPECT_EQ(prefs.pick_distance, c.distance);
  }
}

TEST_F(ShapePrefsPanel, AnotherPanelInThePopUpEndsIt) {
  shapes_prefs prefs;
  DialogAnswer answer;
  answer.templateId = kShapePrefsDialog;
  // Brush Tracking chosen in the pop-up, as its menu would set it.
  answer.thenLook([](platform::Dialog& d) { d.setItemValue(21, 2); }).thenHit(21);
  Dialogs().script().push(answer);
  // Setting the pop-up's value only prepares the choice; the hit on the item makes the dialog act
  // on it. The result is distinct from OK and Cancel, so the caller can tell that another panel
  // was asked for.
  EXPECT_EQ(shape_prefs_dialog(prefs), kShapePrefsOtherPanel);
}

}  // namespace

namespace {

// The rectangle tool's bar: a foreground colour picked in the palette becomes the stroke colour of
// new rectangles, shown in the bar's stroke swatch; the selected shapes keep theirs.
TEST(ShapeToolBar, AForegroundChangeWithTheRectangleToolSetsTheDefaultStroke) {
  // Declared first so that it is destroyed last, after the two restores below have put the shape
  // and colour state back.
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  short const previous = CToolSelector::CurrentTool();
  shape* kept = Box(40, 40, 0x003366CC);
  // The rectangle tool has to be current before the foreground changes, since the new colour is
  // meant for that tool's defaults.
  set_tool(11);
  program.Settle();
  ScopedRestore<ShapesState> state(shapes_state);
  ScopedRestore<ColourState> colours(colour_state);
  set_fg_bg_colors(0x00CC3300, 0x00FFFFFF);
  program.Settle();
  EXPECT_EQ(GetDefaultShapeStrokeColor(), 0x00CC3300u);
  // Box leaves its shape selected, so this check would fail if the new foreground were applied to
  // the selection as well as to the defaults.
  EXPECT_EQ(kept->stroke_color, 0x00202020u) << "the selected shape keeps its stroke";
  referencescreens::ExpectLikeReference(program.Screen(), "rectangle-bar-foreground.png", 8);
  // There is no fixture here to do it, so the test puts the tool back itself.
  set_tool(previous);
}

}  // namespace
