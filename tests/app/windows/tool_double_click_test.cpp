// Double-clicks on toolbox buttons in the started program: the magnifier zooms to 100 % unless
// already there (by index or by its toolbox name), the canvas centred, and the rotate tool takes a
// rotated view back to upright and leaves an upright one alone.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"

namespace {

constexpr std::int32_t kOne = 0x10000;
constexpr short kMagnifierIndex = 28, kRotateIndex = 30;

TEST(ToolDoubleClick, MagnifierAndRotateBringTheViewBack) {
  inprocess::Program program;
  ASSERT_TRUE(program.started) << program.failure;
  TsryEditArea* area = TsryEditArea::GetCurrent();
  ASSERT_NE(area, nullptr);
  canvas* doc = area->GetCanvas();
  ASSERT_NE(doc, nullptr);

  zoom_window(kOne / 2, area, nullptr);
  ASSERT_EQ(doc->zoom, kOne / 2);
  tool_double_click(kMagnifierIndex);
  EXPECT_EQ(doc->zoom, kOne);
  tool_double_click(kMagnifierIndex);
  EXPECT_EQ(doc->zoom, kOne) << "at 100 % it stays";

  // A quarter turn: the rotation and its matrix back to upright.
  doc->rotation = 102944;  // pi/2 in 16.16
  doc->rotation_matrix[0] = doc->rotation_matrix[3] = 0;
  doc->rotation_matrix[1] = kOne;
  doc->rotation_matrix[2] = -kOne;
  tool_double_click(kRotateIndex);
  EXPECT_EQ(doc->rotation, 0);
  EXPECT_EQ(doc->rotation_matrix[0], kOne);
  EXPECT_EQ(doc->rotation_matrix[1], 0);
  EXPECT_EQ(doc->rotation_matrix[2], 0);
  EXPECT_EQ(doc->rotation_matrix[3], kOne);
  // Upright already: nothing is touched (a matrix planted here stays as it is).
  doc->rotation_matrix[1] = 7;
  tool_double_click(kRotateIndex);
  EXPECT_EQ(doc->rotation_matrix[1], 7);
  doc->rotation_matrix[1] = 0;

  unsigned char zoom[] = "\x09Zoom Tool";
  zoom_window(kOne * 2, area, nullptr);
  tool_double_click(zoom);
  EXPECT_EQ(doc->zoom, kOne) << "by its toolbox name";
}

TEST(ToolDoubleClick, TheMagnifierCentresTheCanvasAsItGoesBackTo100Percent) {
  inprocess::Program program;
  ASSERT_TRUE(program.started) << program.failure;
  TsryEditArea* area = TsryEditArea::GetCurrent();
  ASSERT_NE(area, nullptr);
  canvas* doc = area->GetCanvas();
  zoom_window(kOne * 2, area, nullptr);
  doc->picture_center[0] = doc->picture_center[1] = 0;
  tool_double_click(kMagnifierIndex);
  EXPECT_EQ(doc->zoom, kOne);
  EXPECT_EQ(doc->picture_center[0], (doc->width / 2) * kOne);
  EXPECT_EQ(doc->picture_center[1], (doc->height / 2) * kOne);
}

}  // namespace
