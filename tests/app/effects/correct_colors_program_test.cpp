// Effects ▸ Tonal Control ▸ Correct Colors… in the started program: the brightness slider pressed,
// the red curve dragged, a pencil segment drawn into the green curve and a handle of the blue one
// typed, the document shown through the tables after each (the screens compared with reviewed
// references); OK applies the curves in one undo step and shows the image plain again, Cancel
// leaves it as it was. JOT_WRITE_REFERENCES=1 writes the references anew; look at them first.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "app/dialogs/Cursor.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "colour/CurrentColors.h"
#include "effects/core/TransferTables.h"
#include "effects/tonal/CorrectColors.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr int kGraph = 3, kMode = 4, kRed = 5, kGreen = 6, kBrightness = 18;

std::vector<uint32_t> Pixels(canvas* doc) {
  std::vector<uint32_t> out;
  for (short y = 0; y < doc->height; y += 7)
    for (short x = 0; x < doc->width; x += 7) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

// The screen point of (input, value) on the graph of dialog `d`.
platform::Point GraphPoint(platform::Dialog& d, int input, int value) {
  const platform::Rect c = d.contentBounds(), r = d.itemRect(kGraph);
  return {c.x + r.x + 2 + input, c.y + r.y + 2 + 255 - value};
}

// A press at `from`, moves through `path` and the release at its end.
void Drag(Program& program, platform::Point from, const std::vector<platform::Point>& path) {
  program.context.backend->events().post(Program::Pointer(EventType::MouseDown, from));
  std::vector<Event> moves;
  for (platform::Point p : path) {
    Event e = Program::Pointer(EventType::MouseMoved, p);
    e.buttons = platform::kLeftButton;
    moves.push_back(e);
  }
  moves.push_back(Program::Pointer(EventType::MouseUp, path.empty() ? from : path.back()));
  program.backend().hold(moves);
}

TEST(CorrectColorsProgram, EachModeShowsTheImageThroughTheCurvesAndOkAppliesThem) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* tonal = GetMenuInfo("Submenu|Tonal_Control").menu;
  ASSERT_NE(tonal, nullptr);
  // A grey ramp across the document.
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const uint32_t g = uint32_t(x * 255 / std::max<short>(doc->width - 1, 1));
      const uint32_t p = g << 16 | g << 8 | g;
      doc->color_db->pb_put(y, x, 1, &p);
    }
  inval_picture_rect(doc, nullptr);
  program.Settle();
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;

  platform::Surface brightened, dragged, penciled, advanced;
  bool liveWhileOpen = false;
  platform::DialogAnswer answer;
  answer.templateId = kCorrectColorsDialog;
  answer
      .thenLook([&](platform::Dialog& d) {
        const platform::Rect c = d.contentBounds(), r = d.itemRect(kBrightness);
        Drag(program, {c.x + r.x + r.width * 2 / 3, c.y + r.y + r.height / 2}, {});
      })
      .thenLook([&](platform::Dialog&) {
        brightened = program.Screen();
        liveWhileOpen = !unity_transfer;
      })
      .thenLook([](platform::Dialog& d) { d.setItemValue(kMode, 2); })
      .thenHit(kMode)
      .thenHit(kRed)
      .thenLook([&](platform::Dialog& d) {
        Drag(program, GraphPoint(d, 64, 64), {GraphPoint(d, 64, 90), GraphPoint(d, 64, 120)});
      })
      .thenLook([&](platform::Dialog&) { dragged = program.Screen(); })
      .thenLook([](platform::Dialog& d) { d.setItemValue(kMode, 3); })
      .thenHit(kMode)
      .thenHit(kGreen)
      .thenLook([&](platform::Dialog& d) {
        Drag(program, GraphPoint(d, 150, 150), {GraphPoint(d, 175, 60), GraphPoint(d, 200, 40)});
      })
      .thenLook([&](platform::Dialog&) { penciled = program.Screen(); })
      .thenLook([](platform::Dialog& d) { d.setItemValue(kMode, 4); })
      .thenHit(kMode)
      .thenLook([](platform::Dialog& d) { d.setItemText(27 + 5 * 2 + 2, "-40"); })  // blue, the middle handle
      .thenHit(27 + 5 * 2 + 2)
      .thenLook([&](platform::Dialog&) { advanced = program.Screen(); })
      .thenHit(1);
  dialogs.script().push(answer);
  ASSERT_TRUE(Choose(program, *tonal, "MenuTonalControl|Correct_Colors"));
  EXPECT_TRUE(dialogs.script().empty());
  EXPECT_TRUE(liveWhileOpen) << "the document was shown through the tables";
  const undo_stack_entry* frame = top_undo_frame(doc);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->menu_text_id, kCorrectColorsUndo);
  EXPECT_NE(Pixels(doc), before);
  EXPECT_TRUE(unity_transfer) << "after OK the image shows plain";
  EXPECT_EQ(transfer_table_red[64], 64);
  referencescreens::ExpectLikeReference(brightened, "correct-colors-brightness.png", kTolerance);
  referencescreens::ExpectLikeReference(dragged, "correct-colors-drag.png", kTolerance);
  referencescreens::ExpectLikeReference(penciled, "correct-colors-pencil.png", kTolerance);
  referencescreens::ExpectLikeReference(advanced, "correct-colors-advanced.png", kTolerance);

  // Cancel after the slider moved: nothing applied, the live view plain again.
  const std::vector<uint32_t> applied = Pixels(doc);
  platform::DialogAnswer cancel;
  cancel.templateId = kCorrectColorsDialog;
  cancel
      .thenLook([&](platform::Dialog& d) {
        const platform::Rect c = d.contentBounds(), r = d.itemRect(kBrightness);
        Drag(program, {c.x + r.x + r.width * 2 / 3, c.y + r.y + r.height / 2}, {});
      })
      .thenHit(2);
  dialogs.script().push(cancel);
  ASSERT_TRUE(Choose(program, *tonal, "MenuTonalControl|Correct_Colors"));
  EXPECT_EQ(Pixels(doc), applied);
  EXPECT_EQ(top_undo_frame(doc), frame);
  EXPECT_TRUE(unity_transfer);
  EXPECT_EQ(transfer_table_alpha[100], 100);
}

// While the pointer moves over the dialog the cursor follows it: the grab cursor over the red
// curve in the drag mode and cursor 2 beside it, the pencil over the graph in the pencil mode
// (the coordinates following), the arrow outside the graph. The current colour's red marks its
// point on the red curve.
TEST(CorrectColorsProgram, TheCursorFollowsThePointerAndTheCurrentColourIsMarked) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  platform::Menu* tonal = GetMenuInfo("Submenu|Tonal_Control").menu;
  ASSERT_NE(tonal, nullptr);
  const uint32_t colour = fore_rgb_color;
  fore_rgb_color = 0x00806040;
  struct Move {
    int mode;
    int input, value;  // on the graph; -1: outside it
    int cursor;
  } const moves[] = {
      {2, 100, 100, 224},
      {2, 100, 200, 2},
      {2, -1, -1, CCursor::kArrow},
      {3, 30, 200, 148},
      {1, 100, 100, CCursor::kArrow},
  };
  std::vector<int> cursors;
  uint32_t marked = 0, beside = 0;
  platform::DialogAnswer answer;
  answer.templateId = kCorrectColorsDialog;
  answer.thenHit(kRed);
  int mode = 1;
  for (const Move& m : moves) {
    if (m.mode != mode) {
      answer.thenLook([m](platform::Dialog& d) { d.setItemValue(kMode, m.mode); }).thenHit(kMode);
      mode = m.mode;
    }
    answer
        .thenLook([&program, m](platform::Dialog& d) {
          const platform::Rect c = d.contentBounds();
          const platform::Point at =
              m.input < 0 ? platform::Point{c.x + 4, c.y + 4} : GraphPoint(d, m.input, m.value);
          program.context.backend->events().post(Program::Pointer(EventType::MouseMoved, at));
        })
        .thenLook([&cursors](platform::Dialog&) { cursors.push_back(CCursor::current()); });
  }
  std::string coords;
  answer.thenLook([&](platform::Dialog& d) {
    const platform::Surface shown = program.Screen();
    const platform::Point on = GraphPoint(d, 0x80, 0x80 + 1), off = GraphPoint(d, 0x80, 0x80 + 12);
    marked = shown.pixel(on.x, on.y) & 0xFFFFFF;
    beside = shown.pixel(off.x, off.y) & 0xFFFFFF;
  });
  // The unit toggle shows picture 2, then 3 once pressed: the pencil's coordinates in percent.
  std::vector<uint32_t> toggles[2];
  auto toggle = [&](std::vector<uint32_t>& into) {
    return [&program, &into](platform::Dialog& d) {
      const platform::Surface shown = program.Screen();
      const platform::Rect c = d.contentBounds(), r = d.itemRect(16);
      for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
          into.push_back(shown.pixel(c.x + r.x + x, c.y + r.y + y) & 0xFFFFFF);
    };
  };
  answer.thenLook([](platform::Dialog& d) { d.setItemValue(kMode, 3); }).thenHit(kMode);
  answer.thenLook(toggle(toggles[0])).thenHit(16).thenLook(toggle(toggles[1]));
  answer.thenHit(16).thenHit(2);
  program.context.dialogs->script().push(answer);
  ASSERT_TRUE(Choose(program, *tonal, "MenuTonalControl|Correct_Colors"));
  fore_rgb_color = colour;
  ASSERT_FALSE(toggles[0].empty());
  EXPECT_NE(toggles[0], toggles[1]) << "each unit its picture";
  const auto dark = [](const std::vector<uint32_t>& px) {
    return std::count_if(px.begin(), px.end(), [](uint32_t p) { return (p & 0xFF) < 0x40; });
  };
  EXPECT_GT(dark(toggles[0]), dark(toggles[1])) << "\"255\" has more ink than \"%\"";
  EXPECT_TRUE(program.context.dialogs->script().empty());
  std::vector<int> expected;
  for (const Move& m : moves) expected.push_back(m.cursor);
  EXPECT_EQ(cursors, expected);
  EXPECT_EQ(marked, 0xFF0000u) << "the mark in the red curve's colour";
  EXPECT_NE(beside, 0xFF0000u);
}

}  // namespace
