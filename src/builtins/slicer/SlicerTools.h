// The image slicer's editing tools: the pointer followed over the layer while the main dialog
// runs, the cursor chosen by tool and keys, and the drags that place, move and remove cut lines
// and select or group slices. A line being placed or moved and the selection rectangle are XORed
// into the layer's result picture, so a second XOR takes them away; at the end of a drag every
// line is drawn anew.
#pragma once

#include <cstdint>
#include <functional>

#include "raster/RasterTypes.h"

struct PictureSuite;

namespace ImageSlicer {

class InstanceData;

constexpr uint32_t kTrackXor = 0xFFFF0000;

enum SlicerTool : int16_t { kRowTool = 1, kColumnTool, kBothTool, kSelectTool };
enum SlicerAction : int16_t { kAddAction = 1, kMoveAction, kRemoveAction, kSelectAction, kSelectAction2 };

enum SlicerCursor : short {
  kBothLinesCursor = 15402,
  kAddRowCursor,
  kRemoveRowCursor,
  kMoveRowCursor,
  kAddColumnCursor,
  kRemoveColumnCursor,
  kMoveColumnCursor,
  kSelectCursor,
  kUngroupCursor,
};

// The main dialog's operations and the host's drawing, by role.
struct SlicerEditorHost {
  PictureSuite const* pictures = nullptr;
  // The floater suite's redraw of a rectangle of the layer.
  int32_t (*redraw)(void* floater, Rect* rect) = nullptr;
  std::function<void(int16_t x, int16_t y)> show_position, show_position2;
  std::function<void()> refresh_fields;
  std::function<void(int16_t n)> set_current_slice;
  std::function<void(bool changed)> mark_changed;
  std::function<void()> update_tool_buttons;
  std::function<void()> finish_tracking;
  // Sets the cursor resource; nothing when it is missing.
  std::function<void(short id)> set_cursor;
};

class SlicerEditor {
 public:
  SlicerEditor(InstanceData& d, SlicerEditorHost const& host) : d_(d), host_(host) {}

  void ChooseTool(int16_t tool);
  // A null event without a drag: the position shown and the cursor set.
  void PointerIdle(Point window_point, bool command, bool shift);
  // The main dialog starts a drag at the point with its action.
  void StartTracking(int16_t action, Point window_point);
  // A null event during a drag: the button released ends it, else it goes on.
  void NullEventEditWindow(Point window_point, bool button_down);

  void SetWithinFloater(Point window_point, int16_t* x, int16_t* y) const;
  bool IsCloseEnoughToMove(int16_t x, int16_t y);

  void AddNextPoint(Point window_point);
  void AddEnd();
  void MoveNextPoint(Point window_point);
  void MoveEnd();
  void RemoveEnd();
  void SelectNextPoint(Point window_point);
  void SelectEnd();
  // XORs the lines of the last and the current position across the layer.
  int32_t UpdateFloater();
  void RedrawLines();
  int32_t DrawRectangle(Rect const& rect, uint32_t colour);
  // Every line drawn anew over the layer, then redrawn.
  void RedrawAll();

  // The slicer's editing state.
  bool gPutRow = false, gPutCol = false;
  int16_t gCurrentX = 0, gCurrentY = 0, gLastX = 0, gLastY = 0;
  int16_t gSelectedLine = -1;
  int16_t gBoundMin = 0, gBoundMax = 0;
  int16_t gCurrentMaster = 0, gCurrentBottomRight = 0;
  bool gUngroup = false;
  int16_t tool = 0, action = 0;
  bool tracking = false;

 private:
  void Show();
  void Redraw(Rect r);
  int32_t XorRow(int row, uint32_t colour);
  int32_t XorColumn(int column, uint32_t colour);
  int32_t XorSpan(bool row, int at, int from, int count, uint32_t colour);
  InstanceData& d_;
  SlicerEditorHost const& host_;
};

}  // namespace ImageSlicer
