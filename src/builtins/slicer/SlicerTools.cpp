/*
 * Follows the pointer over the layer and turns drags into changes of the cut lines and slices held
 * in InstanceData. StartTracking opens a drag, NullEventEditWindow feeds it step by step, and the
 * release runs the matching end method, which applies the result. Until then a mark exists only as
 * XORed pixels in resultPicture, so a step has to XOR the old place as well as the new one. The
 * gLast and gCurrent pairs carry the two positions from one step to the next.
 */
#include "builtins/slicer/SlicerTools.h"

#include <algorithm>
#include <cstdlib>

#include "base/BigEndian.h"
#include "builtins/slicer/InstanceData.h"
#include "builtins/slicer/SlicerDrawing.h"
#include "kvcore/memory/KVMemory.h"
#include "plugins/PictureSuite.h"

namespace ImageSlicer {

namespace {

constexpr int32_t kNoRowMemory = int32_t(platform::fourCharCode("MEM!"));
constexpr int kStrip = 10;  // the strips redrawn along a selection rectangle's inner edges

}  // namespace

void SlicerEditor::ChooseTool(int16_t chosen) {
  tool = chosen;
  if (chosen == kRowTool) gPutRow = true, gPutCol = false;
  else if (chosen == kColumnTool) gPutRow = false, gPutCol = true;
  else if (chosen == kBothTool) gPutRow = gPutCol = true;
  if (host_.update_tool_buttons) host_.update_tool_buttons();
}

void SlicerEditor::Show() {
  if (host_.show_position) host_.show_position(gCurrentX, gCurrentY);
  if (host_.show_position2) host_.show_position2(gCurrentX, gCurrentY);
}

void SlicerEditor::PointerIdle(Point window_point, bool command, bool shift) {
  if (tracking) return;
  SetWithinFloater(window_point, &gCurrentX, &gCurrentY);
  Show();
  short cursor = 0;
  switch (tool) {
    case kRowTool:
    case kColumnTool: {
      bool const rows = tool == kRowTool;
      // IsCloseEnoughToMove also leaves gSelectedLine and the line's position behind, and it runs
      // here only when neither key is held.
      if (command) cursor = rows ? kRemoveRowCursor : kRemoveColumnCursor;
      else if (shift || IsCloseEnoughToMove(gCurrentX, gCurrentY))
        cursor = rows ? kMoveRowCursor : kMoveColumnCursor;
      else cursor = rows ? kAddRowCursor : kAddColumnCursor;
      break;
    }
    case kBothTool:
      cursor = kBothLinesCursor;
      break;
    case kSelectTool:
      cursor = shift ? kUngroupCursor : kSelectCursor;
      break;
    default:
      return;
  }
  if (host_.set_cursor) host_.set_cursor(cursor);
}

void SlicerEditor::StartTracking(int16_t chosen, Point window_point) {
  action = chosen;
  tracking = true;
  SetWithinFloater(window_point, &gCurrentX, &gCurrentY);
  if (action == kAddAction) {
    // Nothing drawn yet at a last position: only the current one is XORed in.
    gLastX = gLastY = 0;
    UpdateFloater();
    RedrawLines();
  } else if (action == kMoveAction && gSelectedLine > 0) {
    // The line leaves its place: the XOR follows from the line's own position.
    int16_t const x = gCurrentX, y = gCurrentY;
    // With a row at 50 and the pointer at (20, 52), gLastY is 50 from IsCloseEnoughToMove: the
    // mark goes on at 50 and the current position ends as (20, 50). MoveNextPoint then takes 50 as
    // the last position and XORs the mark away there; 52 would miss it.
    gCurrentX = gPutRow ? 0 : gLastX;
    gCurrentY = gPutRow ? gLastY : 0;
    gLastX = gLastY = 0;
    UpdateFloater();
    gCurrentX = gPutRow ? x : gCurrentX;
    gCurrentY = gPutRow ? gCurrentY : y;
  } else if (action == kSelectAction || action == kSelectAction2) {
    int16_t slice = 0;
    d_.GetSliceInfoByCoord(gCurrentX, gCurrentY, &slice, nullptr, nullptr);
    // gCurrentMaster stays as the fixed corner of the block while gCurrentBottomRight follows the
    // pointer; both start on the pressed slice.
    gCurrentMaster = gCurrentBottomRight = slice;
    // The start's cell is marked at once: each step then XORs the old block away.
    if (!gUngroup) {
      Rect r{};
      d_.GetSliceIntRect(gCurrentMaster, gCurrentBottomRight, &r);
      DrawRectangle(r, kTrackXor);
    }
  }
}

void SlicerEditor::NullEventEditWindow(Point window_point, bool button_down) {
  if (!tracking) return;
  if (!button_down) {
    // The release point is not read: the end methods work from the last position tracked while the
    // button was down.
    tracking = false;
    switch (action) {
      case kAddAction:
        AddEnd();
        break;
      case kMoveAction:
        MoveEnd();
        break;
      case kRemoveAction:
        RemoveEnd();
        break;
      case kSelectAction:
      case kSelectAction2:
        SelectEnd();
        break;
      default:
        break;
    }
    if (host_.finish_tracking) host_.finish_tracking();
    return;
  }
  switch (action) {
    case kAddAction:
      AddNextPoint(window_point);
      break;
    case kMoveAction:
      MoveNextPoint(window_point);
      break;
    case kSelectAction:
    case kSelectAction2:
      SelectNextPoint(window_point);
      break;
    default:
      break;  // removing follows nothing
  }
}

// The result lies inside layerRect, whose right and bottom are exclusive: in a layer from 0 to 100
// a pointer at 150 gives 99. The layer must be at least one pixel wide and high, because
// std::clamp needs a lower bound that is not above the upper.
void SlicerEditor::SetWithinFloater(Point window_point, int16_t* x, int16_t* y) const {
  Point in = window_point, out = window_point;
  if (host_.pictures && host_.pictures->WindowPointToPicturePoint)
    host_.pictures->WindowPointToPicturePoint(static_cast<canvas*>(d_.windowPicture), &in, &out);
  Rect const& layer = d_.layerRect;
  *x = int16_t(std::clamp<int>(out.h - d_.originLeft, layer.left, layer.right - 1));
  *y = int16_t(std::clamp<int>(out.v - d_.originTop, layer.top, layer.bottom - 1));
}

bool SlicerEditor::IsCloseEnoughToMove(int16_t x, int16_t y) {
  bool const rows = gPutRow;
  gSelectedLine = d_.GetClosestLine(rows ? y : x, rows, false);
  if (gSelectedLine < 1) return false;
  int16_t const at = rows ? d_.GetHorizontalPoint(gSelectedLine) : d_.GetVerticalPoint(gSelectedLine);
  (rows ? gLastY : gLastX) = at;
  return std::abs((rows ? y : x) - at) <= 3 && gSelectedLine < (rows ? d_.NbRows() : d_.NbCols());
}

// The same call made twice restores the pixels: 0x00FF8040 with kTrackXor becomes 0xFF008040, then
// 0x00FF8040 again. An empty span or a negative line number is skipped and returns 0 like a
// success; a failed allocation returns kNoRowMemory.
int32_t SlicerEditor::XorSpan(bool row, int at, int from, int count, uint32_t colour) {
  PictureSuite const* p = host_.pictures;
  if (!p || !d_.resultPicture || count <= 0 || at < 0) return 0;
  auto* buffer = static_cast<uint32_t*>(KVmalloc(static_cast<unsigned long>(count) * 4));
  if (!buffer) return kNoRowMemory;
  if (row)
    p->GetPictureRow(d_.resultPicture, PictureLayerType(0), short(at), short(from), short(count), buffer);
  else p->GetPictureColumn(d_.resultPicture, 0, short(from), short(at), short(count), buffer);
  for (int i = 0; i < count; ++i) buffer[i] ^= colour;
  if (row)
    p->PutPictureRow(d_.resultPicture, PictureLayerType(0), short(at), short(from), short(count), buffer);
  else p->PutPictureColumn(d_.resultPicture, 0, short(from), short(at), short(count), buffer);
  KVfree(buffer);
  return 0;
}

int32_t SlicerEditor::XorRow(int row, uint32_t colour) {
  Rect const& l = d_.layerRect;
  return XorSpan(true, row, l.left, l.right - l.left, colour);
}

int32_t SlicerEditor::XorColumn(int column, uint32_t colour) {
  Rect const& l = d_.layerRect;
  return XorSpan(false, column, l.top, l.bottom - l.top, colour);
}

// A line is two pixels thick: y = 50 under a layer top of 0 covers rows 50 and 49. Position 0
// means no line, which is how StartTracking leaves out the last one. When both positions are equal
// the line is XORed twice and stays visible, so a resting pointer does not erase it.
int32_t SlicerEditor::UpdateFloater() {
  int32_t result = 0;
  for (auto [x, y] : {std::pair{gLastX, gLastY}, std::pair{gCurrentX, gCurrentY}}) {
    if (gPutRow && y > 0)
      for (int row : {y - d_.layerRect.top, y - 1 - d_.layerRect.top})
        if (int32_t r = XorRow(row, kTrackXor)) result = r;
    if (gPutCol && x > 0)
      for (int column : {x - d_.layerRect.left, x - 1 - d_.layerRect.left})
        if (int32_t r = XorColumn(column, kTrackXor)) result = r;
  }
  return result;
}

void SlicerEditor::Redraw(Rect r) {
  if (host_.redraw) host_.redraw(d_.floater, &r);
}

void SlicerEditor::RedrawLines() {
  Rect const& l = d_.layerRect;
  for (auto [x, y] : {std::pair{gLastX, gLastY}, std::pair{gCurrentX, gCurrentY}}) {
    if (gPutRow) Redraw(Rect{short(y - 1), l.left, short(y + 2), l.right});
    if (gPutCol) Redraw(Rect{l.top, short(x - 1), l.bottom, short(x + 2)});
  }
}

void SlicerEditor::RedrawAll() {
  if (host_.pictures && d_.resultPicture) FillFloater(*host_.pictures, d_, d_.resultPicture, d_.layerRect);
  Redraw(d_.layerRect);
}

void SlicerEditor::AddNextPoint(Point window_point) {
  gLastX = gCurrentX, gLastY = gCurrentY;
  SetWithinFloater(window_point, &gCurrentX, &gCurrentY);
  UpdateFloater();
  RedrawLines();
  Show();
}

void SlicerEditor::AddEnd() {
  Show();
  // The axis that is not being placed is passed as 0: the row tool at (120, 80) gives (0, 80).
  d_.AddPointInTheWeb(gPutCol ? gCurrentX : 0, gPutRow ? gCurrentY : 0);
  RedrawAll();
  Show();
  if (host_.mark_changed) host_.mark_changed(true);
}

void SlicerEditor::MoveNextPoint(Point window_point) {
  gLastX = gCurrentX, gLastY = gCurrentY;
  SetWithinFloater(window_point, &gCurrentX, &gCurrentY);
  if (gSelectedLine > 0) {
    int16_t& moving = gPutRow ? gCurrentY : gCurrentX;
    // The bounds have to be set before the drag. The max keeps std::clamp valid when they cross:
    // 40 and 30 hold the line at 40.
    moving = std::clamp(moving, gBoundMin, std::max(gBoundMin, gBoundMax));
    UpdateFloater();
    RedrawLines();
  }
  Show();
}

void SlicerEditor::MoveEnd() {
  if (gSelectedLine > 0) {
    if (gPutRow) d_.ChangeRowCoord(gSelectedLine, gCurrentY);
    else d_.ChangeColCoord(gSelectedLine, gCurrentX);
  }
  RedrawAll();
  if (host_.refresh_fields) host_.refresh_fields();
}

void SlicerEditor::RemoveEnd() {
  // The line is the one gSelectedLine held before the drag, since StartTracking picks none for a
  // removal; -1 stands for none.
  if (gSelectedLine >= 0) {
    if (gPutRow) d_.RemoveRow(gSelectedLine);
    else d_.RemoveCol(gSelectedLine);
  }
  RedrawAll();
  Show();
  if (host_.refresh_fields) host_.refresh_fields();
  if (host_.mark_changed) host_.mark_changed(true);
}

int32_t SlicerEditor::DrawRectangle(Rect const& r, uint32_t colour) {
  int const width = r.right - r.left + 1, height = r.bottom - r.top + 1;
  if (width <= 0 || height <= 0) return 0;
  for (int row : {int(r.top), int(r.bottom)})
    if (int32_t e = XorSpan(true, row, r.left, width, colour)) return e;
  // The two rows already include the corners, and a second XOR would unmark them. For top 10 and
  // bottom 20 the columns run from 11 to 19.
  for (int column : {int(r.left), int(r.right)})
    if (height > 2)
      if (int32_t e = XorSpan(false, column, r.top + 1, height - 2, colour)) return e;
  short const bottom = short(r.bottom + 1), right = short(r.right + 1);
  Redraw(Rect{r.top, r.left, short(std::min<int>(r.top + kStrip, bottom)), right});
  Redraw(Rect{short(std::max<int>(bottom - kStrip, r.top)), r.left, bottom, right});
  Redraw(Rect{r.top, r.left, bottom, short(std::min<int>(r.left + kStrip, right))});
  Redraw(Rect{r.top, short(std::max<int>(right - kStrip, r.left)), bottom, right});
  return 0;
}

void SlicerEditor::SelectNextPoint(Point window_point) {
  if (gUngroup) return;
  gLastX = gCurrentX, gLastY = gCurrentY;
  SetWithinFloater(window_point, &gCurrentX, &gCurrentY);
  if (gLastX == gCurrentX && gLastY == gCurrentY) return;
  int16_t slice = 0;
  d_.GetSliceInfoByCoord(gCurrentX, gCurrentY, &slice, nullptr, nullptr);
  if (slice == gCurrentBottomRight) return;
  Rect r{};
  // The old block is worked out before gCurrentBottomRight changes; afterwards its rectangle could
  // not be found to XOR it away.
  d_.GetSliceIntRect(gCurrentMaster, gCurrentBottomRight, &r);
  DrawRectangle(r, kTrackXor);
  gCurrentBottomRight = slice;
  d_.GetSliceIntRect(gCurrentMaster, gCurrentBottomRight, &r);
  DrawRectangle(r, kTrackXor);
}

void SlicerEditor::SelectEnd() {
  if (gUngroup) return;
  bool selected = false;
  if (gCurrentMaster != gCurrentBottomRight) {
    Rect r{};
    d_.GetSliceIntRect(gCurrentMaster, gCurrentBottomRight, &r);
    DrawRectangle(r, kTrackXor);
    d_.GroupSlices(gCurrentMaster, gCurrentBottomRight);
  } else {
    // A drag that ends on its first slice selects instead of grouping. A grouped slice stands for
    // its master; a master of 0 keeps the slice itself.
    int16_t const master = d_.GetSlice(gCurrentMaster)->master;
    if (master) gCurrentMaster = master;
    gCurrentBottomRight = gCurrentMaster;
    if (host_.set_current_slice) host_.set_current_slice(gCurrentMaster);
    if (host_.refresh_fields) host_.refresh_fields();
    selected = true;
  }
  RedrawAll();
  // Drawn after the lines, which would clear it, so that the chosen slice stays marked.
  if (selected) {
    Rect r{};
    d_.GetSliceIntRect(gCurrentMaster, &r);
    DrawRectangle(r, kTrackXor);
  }
  Show();
  if (host_.mark_changed) host_.mark_changed(true);
}

}  // namespace ImageSlicer
