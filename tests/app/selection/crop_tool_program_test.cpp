// The crop tool on the program started in process: picked from the toolbox, a drag makes the
// rectangle from the press to the pixel under the release, its handles move an edge or a corner,
// the ratio and Shift shape it, the property bar shows its numbers, the ants march over it, and a
// click inside crops the picture to it in one undo step. The rectangle's arithmetic is pinned by
// tables. The screens are compared with reviewed references (JOT_WRITE_REFERENCES=1 writes them
// anew; look at them before keeping them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "app/dialogs/Alerts.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/layertools/LayerPointer.h"
#include "docwindow/Documents.h"
#include "docwindow/newfile/NewFile.h"
#include "docwindow/tools/CropRect.h"
#include "docwindow/tools/CropTool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/TextObject.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "scripting/Recording.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/marquee/MarqueeDrawing.h"

namespace {

using namespace inprocess;

// Checks cropping at two levels. CropGeometry calls the rectangle functions on a bare picture:
// crop_anchor turns a handle, the old rectangle and the press into an anchor, and crop_drag_rect
// turns that anchor and the pointer into a rectangle. CropToolProgram sends strokes to the started
// program and reads the document's crop_info, the property bar and the undo list. Both work on the
// global crop_settings, so each fixture holds a ScopedCropSettings. Points are written vertical
// first, and a rectangle's bottom and right lie one past its last pixel.
constexpr int kTolerance = 8;
// 1.0 in 16.16 fixed point, used for zoom and for ratio numbers: kOne / 2 is 50 % and 2 * kOne is
// the number 2.
constexpr int32_t kOne = 0x10000;

// In the order of Rect's own fields, so a failed comparison prints four numbers that can be read
// against the tables.
std::vector<short> Sides(Rect r) { return {r.top, r.left, r.bottom, r.right}; }

// Gives a test default crop settings and puts the former ones back at its end. The copy is made in
// the initialiser list, before the body overwrites the global.
class ScopedCropSettings {
 public:
  ScopedCropSettings() : kept(crop_settings()) { crop_settings() = CropSettings{}; }
  ~ScopedCropSettings() { crop_settings() = kept; }

 private:
  CropSettings kept;
};

// --- The rectangle's arithmetic -------------------------------------------------------------------

class CropGeometry : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(doc, nullptr); }
  void TearDown() override { dispose_picture(doc); }
  // 200 high and 300 wide; drags past the corner are cut to these sides.
  canvas* doc = make_picture(200, 300, "crop", 0x00FFFFFF, false);
  ScopedCropSettings settings;
};

// Handle 0 with an empty rectangle starts a new one at the press. From (20, 10) to (40, 50) the
// pixel under the pointer counts, so bottom is 41 and right is 51. At 50 % that last pixel is two
// wide, which gives 42 and 52.
TEST_F(CropGeometry, ADragSpansThePressAndThePixelUnderThePointerWhicheverWayItGoes) {
  struct Case {
    const char* name;
    Point from, to;
    int32_t scale;
    Rect rect;
  } const cases[] = {
      {"left to right", {20, 10}, {40, 50}, kOne, {20, 10, 41, 51}},
      {"right to left", {40, 50}, {20, 10}, kOne, {20, 10, 41, 51}},
      // A screen pixel covers two picture pixels: both under the pointer belong to it.
      {"50 %", {20, 10}, {40, 50}, kOne / 2, {20, 10, 42, 52}},
      {"past the corner", {150, 250}, {400, 500}, kOne, {150, 250, 200, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sides(crop_drag_rect(crop_anchor(0, Rect{}, c.from), c.to, doc, c.scale, false)),
              Sides(c.rect));
  }
}

// Handles run clockwise from 1 at the top-left corner to 8 at the left edge, so odd numbers are
// corners. An edge takes one coordinate of the pointer: handle 4 with (5, 170) sets right to 171
// and ignores the 5. Top and left take the pointer's value as it is, bottom and right add one.
TEST_F(CropGeometry, EdgeHandlesKeepTheOtherSidesAndCornersAnchorOpposite) {
  Rect const r{30, 40, 111, 141};
  struct Case {
    short handle;
    Point pointer;
    Rect rect;
  } const cases[] = {
      {4, {5, 170}, {30, 40, 111, 171}},    // right: top and bottom stay
      {8, {190, 10}, {30, 10, 111, 141}},   // left: anchored at the old right edge
      {2, {10, 5}, {10, 40, 111, 141}},     // top: the width stays
      {6, {150, 290}, {30, 40, 151, 141}},  // bottom
      {1, {20, 20}, {20, 20, 111, 141}},    // top-left: the bottom-right corner stays
      {5, {60, 70}, {30, 40, 61, 71}},      // bottom-right
      {3, {10, 160}, {10, 40, 111, 161}},   // top-right
      {7, {150, 15}, {30, 15, 151, 141}},   // bottom-left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handle);
    EXPECT_EQ(Sides(crop_drag_rect(crop_anchor(c.handle, r, Point{}), c.pointer, doc, kOne, false)),
              Sides(c.rect));
  }
}

// The press and release span 100 down and 200 across. Sides are whole pixels, so the ratio is
// compared with some room: 201 by 101 would be 1.99.
TEST_F(CropGeometry, TheRatioShapesTheDragAndShiftMakesASquareOverIt) {
  set_crop_ratio_width(2 * kOne);
  set_crop_ratio_height(kOne);
  toggle_crop_aspect_ratio(true);
  Rect const wide = crop_drag_rect(crop_anchor(0, Rect{}, Point{20, 20}), Point{120, 220}, doc, kOne, false);
  EXPECT_NEAR(double(wide.right - wide.left) / double(wide.bottom - wide.top), 2.0, 0.05);
  // The same drag with the ratio still on; only the last argument, Shift, differs.
  Rect const square = crop_drag_rect(crop_anchor(0, Rect{}, Point{20, 20}), Point{120, 220}, doc, kOne, true);
  EXPECT_EQ(square.right - square.left, square.bottom - square.top);
}

// Width over height is the aspect, 3 / 2 = 1.5. A zero on either side has no usable quotient, so
// the aspect falls back to 1.0.
TEST_F(CropGeometry, ARatioWithAZeroNumberIsASquare) {
  struct Case {
    const char* name;
    long width, height;
    double aspect;
  } const cases[] = {
      {"3 by 2", 3 * kOne, 2 * kOne, 1.5},
      {"height 0", 3 * kOne, 0, 1.0},
      {"width 0", 0, 2 * kOne, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The aspect is read only after both numbers are set; between the two calls the new width is
    // paired with the height of the case before.
    set_crop_ratio_width(c.width);
    set_crop_ratio_height(c.height);
    EXPECT_DOUBLE_EQ(crop_settings().crop_aspect_ratio, c.aspect);
  }
  // The loop ended with width 0 and height 2, so this drag runs on the fallback aspect.
  toggle_crop_aspect_ratio(true);
  Rect const r = crop_drag_rect(crop_anchor(0, Rect{}, Point{20, 20}), Point{80, 120}, doc, kOne, false);
  // Without this an empty rectangle would pass the comparison of sides below.
  EXPECT_GT(r.right - r.left, 1) << "the ratio gives a rectangle";
  EXPECT_EQ(r.right - r.left, r.bottom - r.top);
}

// The index is the handle, with 0 for none and 9 for inside. Opposite edges share an arrow (2 and
// 6, 4 and 8), while each corner has its own. The second argument picks the other of the two knife
// cursors.
TEST(CropCursor, EachHandleHasItsArrowAndInsideTheKnifeBlinks) {
  std::vector<int> shown;
  for (short h = 0; h <= 9; ++h) shown.push_back(crop_handle_cursor(h, false));
  EXPECT_EQ(shown, (std::vector<int>{2, 117, 119, 116, 118, 121, 119, 120, 118, 145}));
  EXPECT_EQ(crop_handle_cursor(9, true), 146);
}

// --- The tool in the program ------------------------------------------------------------------

class CropToolProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    canvas* doc = canvas::main_buffer;
    ASSERT_EQ(doc->zoom, kOne) << "the drags below count screen pixels as picture pixels";
    // A 300 x 200 picture, no step to undo.
    layer_command_hooks().canvas_size(true, 0, 0, short(200 - doc->height), short(300 - doc->width));
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    // The canvas change above is the difference from the start-up size, so the result is the same
    // whatever that size was. Its undo steps are dropped, so a test counts only its own.
    ASSERT_EQ(doc->width, 300);
    ASSERT_EQ(doc->height, 200);
    doc->Invalidate();
    program.Settle();
    release_marquee_bitmaps();
    EXPECT_EQ(execute_command("Toolbox|Crop", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
    ASSERT_EQ(CToolSelector::CurrentTool(), kCropTool);
    program.Wait(1000, 250);
    // A press an earlier test left at the same place would count as the first of a double click.
    last_pointer_press().known = false;
  }
  // The selector is one instance shared by the whole process, so the crop tool would otherwise
  // stay picked for the next test.
  void TearDown() override { CToolSelector::Instance().SetNewTool(1); }
  static crop_info* Info() { return crop_info_of(canvas::main_buffer); }
  // Takes horizontal first, unlike Point. The added half aims at the middle of a pixel, so
  // rounding cannot land on its neighbour. dx and dy are screen pixels, which equal picture pixels
  // at the zoom SetUp checks.
  void Drag(double h, double v, int dx, int dy, std::uint16_t modifiers = 0) {
    program.Stroke(StraightDrag(program.ScreenPoint(h + 0.5, v + 0.5), dx, dy, modifiers));
    program.Wait(1000, 250);
  }
  // The ants at the next phases, drawn now, then the screen.
  void LookAtPhase(int phase, std::string const& name) {
    // One less than the wanted phase, because animate_crop steps on before it draws.
    marquee_draw_state().tick_org = phase - 1;
    // A last time of zero makes the next step due, so the ants are drawn in this call.
    crop_settings().last_crop_marquee_ticks = 0;
    ASSERT_TRUE(animate_crop(*program.Area()));
    referencescreens::ExpectLikeReference(program.Screen(), name, kTolerance);
  }
  // Returns a word instead of failing when the category has no text object, so the comparison in
  // the test shows which number is absent.
  static std::string Shown(short category) {
    auto* label = dynamic_cast<palettes::text_object*>(palettes::get_next_obj_in_upd_cat(nullptr, category));
    if (!label) return "none";
    // GetString fills a string with its length in the first byte, so 255 characters and that byte
    // fit.
    unsigned char shown[256];
    label->GetString(shown);
    return std::string(reinterpret_cast<const char*>(shown + 1), shown[0]);
  }

  // Declared before settings: the program has started by the time the crop settings are set to
  // defaults, and they are put back before it shuts down.
  Program program;
  ScopedCropSettings settings;
};

TEST_F(CropToolProgram, ADragMakesTheRectangleItsHandlesAdjustItAndTheAntsMarch) {
  // The palettes cover the picture's left edge and its bottom: the drags keep clear of them.
  Drag(80, 20, 100, 80);
  ASSERT_NE(Info(), nullptr);
  // The release is on pixel 80 + 100 = 180 across and 20 + 80 = 100 down, and each gains one.
  EXPECT_EQ(Sides(Info()->rect), (std::vector<short>{20, 80, 101, 181}));
  LookAtPhase(1, "crop-rect-phase-1.png");
  LookAtPhase(2, "crop-rect-phase-2.png");
  // The property bar: width, height, left, top, right, bottom.
  std::vector<std::string> numbers;
  for (short c : {kCropWidthControl, kCropHeightControl, kCropLeftControl, kCropTopControl, kCropRightControl,
                  kCropBottomControl})
    numbers.push_back(Shown(c));
  // W is 181 - 80 and H is 101 - 20.
  EXPECT_EQ(numbers, (std::vector<std::string>{"W 101", "H 81", "L 80", "T 20", "R 181", "B 101"}));

  // Column 181 is the edge itself, one past the last pixel inside. The release at 211 gives right
  // 212, and the 15 down changes nothing.
  Drag(181, 60, 30, 15);  // the right edge
  EXPECT_EQ(Sides(Info()->rect), (std::vector<short>{20, 80, 101, 212}));
  LookAtPhase(1, "crop-rect-right-edge.png");
  // The top-left corner takes the release pixel without adding one: 80 - 15 = 65 and 20 - 10 = 10.
  Drag(80, 20, -15, -10);  // the top-left corner
  EXPECT_EQ(Sides(Info()->rect), (std::vector<short>{10, 65, 101, 212}));
  LookAtPhase(1, "crop-rect-top-left.png");

  toggle_crop_aspect_ratio(true);
  set_crop_ratio_width(2 * kOne);
  set_crop_ratio_height(kOne);
  // The press at column 280 lies right of the edge at 212, so it grabs no handle.
  Drag(280, 15, -150, 120);  // outside: a new rectangle, two wide for one high
  Rect const wide = Info()->rect;
  EXPECT_NEAR(double(wide.right - wide.left) / double(wide.bottom - wide.top), 2.0, 0.05);
  LookAtPhase(1, "crop-rect-ratio.png");
  Drag(60, 10, 150, 140, platform::kShift);  // outside again
  Rect const square = Info()->rect;
  EXPECT_EQ(square.right - square.left, square.bottom - square.top) << "Shift wins over the ratio";
  // Equal sides alone would also hold for an empty rectangle.
  EXPECT_GT(square.right - square.left, 50);
  LookAtPhase(1, "crop-rect-square.png");

  // Another tool takes the ants off; the rectangle waits for the tool's return.
  set_tool_toolbox(0);
  program.Wait(1000, 250);
  EXPECT_FALSE(Info()->drawn);
  EXPECT_EQ(Sides(Info()->rect), Sides(square));
}

// Each document has its own crop_info, so the property bar must be filled again whenever another
// document becomes current, in both directions.
TEST_F(CropToolProgram, TheNumbersFollowTheDocumentThatBecomesCurrent) {
  canvas* first = canvas::main_buffer;
  Drag(80, 20, 100, 80);
  auto numbers = [] {
    std::vector<std::string> shown;
    for (short c : {kCropWidthControl, kCropHeightControl, kCropLeftControl, kCropTopControl,
                    kCropRightControl, kCropBottomControl})
      shown.push_back(Shown(c));
    return shown;
  };
  std::vector<std::string> const dragged{"W 101", "H 81", "L 80", "T 20", "R 181", "B 101"};
  ASSERT_EQ(numbers(), dragged);
  ASSERT_TRUE(new_file(120, 90, 72, 0, 0, 0, 0x00FFFFFF, 0, nullptr));
  program.Settle();
  ASSERT_NE(canvas::main_buffer, first);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"W 0", "H 0", "L 0", "T 0", "R 0", "B 0"}))
      << "the new document has no rectangle yet";
  make_buffer_active(first);
  program.Settle();
  EXPECT_EQ(numbers(), dragged) << "the first document's rectangle again";
}

// The rectangle is set directly rather than dragged, so the click is the only stroke that can be
// recorded or add an undo step.
TEST_F(CropToolProgram, AClickInsideCropsToTheRectangleRecordsItAndUndoesInOneStep) {
  canvas* doc = canvas::main_buffer;
  ScopedRestore<ScriptingState> scripting{scripting_state()};
  // Keeps the recording in memory, where its bytes can be read back below.
  scripting_state().session_storage_type = kStorageMemory;
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  crop_info* info = create_crop_info(doc);
  ASSERT_NE(info, nullptr);
  // Top 10, left 20, bottom 110, right 220: 200 wide and 100 high. The click at 120 across and 60
  // down is its middle, clear of the handles.
  info->rect = Rect{10, 20, 110, 220};
  size_t const stepsBefore = [&] {
    // The undo list is a ring through its head, so the walk ends on coming back to the head.
    size_t n = 0;
    for (queue* q = doc->undo_list.next; q != &doc->undo_list; q = q->next) ++n;
    return n;
  }();
  program.Click(program.ScreenPoint(120.5, 60.5));
  program.Wait(1000, 250);
  EXPECT_EQ(doc->width, 200);
  EXPECT_EQ(doc->height, 100);
  EXPECT_EQ(Sides(info->rect), (std::vector<short>{0, 0, 0, 0})) << "the rectangle is used up";
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 265);
  // The end time goes in first, then the bytes are copied into b, and only then is the channel
  // closed and deleted; the parsing below needs just the copy.
  rec_end_time(channel);
  auto const bytes = memory_stream_bytes(*channel);
  std::vector<std::uint8_t> const b(bytes.begin(), bytes.end());
  token_end(channel);
  delete channel;
  std::vector<int> crop;
  // Each record starts with 8 bytes, high byte first: a 2-byte token, 2 bytes not read here and a
  // 4-byte length that counts the header too.
  for (size_t at = 0; at + 8 <= b.size();) {
    int const token = b[at] << 8 | b[at + 1];
    size_t const length =
        size_t(b[at + 4]) << 24 | size_t(b[at + 5]) << 16 | size_t(b[at + 6]) << 8 | b[at + 7];
    // A shorter length cannot cover its own header, and a length of zero would keep the loop on
    // the same record for ever.
    if (length < 8) break;
    if (token == 265)
      for (size_t v = at + 8; v + 1 < at + length; v += 2) crop.push_back(int16_t(b[v] << 8 | b[v + 1]));
    at += length;
  }
  // The script holds what is cut from each side, not the rectangle: top 10, left 20, bottom 200 -
  // 110 = 90, right 300 - 220 = 80.
  EXPECT_EQ(crop, (std::vector<int>{10, 20, 90, 80}));
  program.Key('z', platform::kControl);
  EXPECT_EQ(doc->width, 300);
  EXPECT_EQ(doc->height, 200);
  size_t n = 0;
  for (queue* q = doc->undo_list.next; q != &doc->undo_list; q = q->next) ++n;
  EXPECT_EQ(n, stepsBefore) << "one step undid the crop";
}

// The refusal depends on frame_stack not being null, so the address of a local int is enough to
// bring it about.
TEST_F(CropToolProgram, AFrameStackIsNotCroppedAndSaysSo) {
  AlertRecorder alerts;
  AlertPresenter* const before = GetAlertPresenter();
  SetAlertPresenter(&alerts);
  canvas* doc = canvas::main_buffer;
  int stack = 0;
  doc->frame_stack = &stack;
  program.Stroke(StraightDrag(program.ScreenPoint(150.5, 60.5), 60, 40, 0));
  // Cleared before the wait below lets the program run on, since the pointer does not lead to a
  // real frame stack.
  doc->frame_stack = nullptr;
  SetAlertPresenter(before);
  program.Wait(1000, 250);
  // Stops the test here if no alert came, because the next check indexes the first one.
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shownTexts[0][0].find("frame stack cannot be cropped"), std::string::npos)
      << "the message of alert " << kAlertCropFrameStack << ": " << alerts.shownTexts[0][0];
  crop_info const* info = Info();
  // The refused drag may leave no crop_info at all or one with an empty rectangle; both count as
  // nothing made.
  EXPECT_TRUE(!info || (info->rect.right == 0 && info->rect.bottom == 0)) << "no rectangle";
}

}  // namespace
