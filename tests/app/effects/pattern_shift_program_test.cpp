// The hand tool's Shift-drag on a pattern document in the program started in process: the
// picture scrolls within itself by the drag (at 100 % one screen pixel is one picture pixel), in
// one undo step that Ctrl+Z takes back; on a document that does not tile the same drag only
// moves the view.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "effects/canvas/PatternShift.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureWrap.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"

namespace {

using namespace inprocess;

constexpr short kHandTool = 30;

// Every pixel's colour names its column, so a sideways shift shows in any row.
void PaintColumns(canvas* doc) {
  std::vector<uint32_t> row(size_t(doc->width));
  for (int x = 0; x < doc->width; ++x) row[size_t(x)] = uint32_t(x & 0xFF) << 16 | uint32_t(x >> 8) << 8;
  for (int y = 0; y < doc->height; ++y) doc->color_db->pb_put(y, 0, doc->width, row.data());
}

int ColumnOf(uint32_t pixel) { return int((pixel >> 8 & 0xFF) << 8 | (pixel >> 16 & 0xFF)); }

TEST(PatternShiftProgram, TheHandWithShiftScrollsAPatternInOneUndoStep) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(program.Area(), nullptr);
  ASSERT_EQ(program.Area()->one_pixel(), 65536) << "the view at 100 %";
  CToolSelector::Instance().SetNewTool(kHandTool);
  PaintColumns(doc);
  const uint32_t before = doc->color_db->GetPixel(10, 40);
  ASSERT_EQ(ColumnOf(before), 40);

  // Not a pattern: the drag moves the view and leaves the pixels.
  program.Stroke(StraightDrag(program.ScreenPoint(100, 100), 12, 0, platform::kShift));
  EXPECT_EQ(doc->color_db->GetPixel(10, 40), before);
  EXPECT_EQ(top_undo_frame(doc), nullptr);

  picture_wrap wrap;
  wrap.enabled = true;
  wrap.mode = 1;
  set_wrap(doc, wrap);
  program.Stroke(StraightDrag(program.ScreenPoint(100, 100), 12, 0, platform::kShift));
  EXPECT_EQ(ColumnOf(doc->color_db->GetPixel(10, 52)), 40) << "moved 12 pixels to the right";
  EXPECT_EQ(ColumnOf(doc->color_db->GetPixel(10, 5)), doc->width - 7) << "what left the right edge came back";
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextShiftPattern);
  program.Key('z', platform::kControl);
  EXPECT_EQ(doc->color_db->GetPixel(10, 40), before);
}

}  // namespace
