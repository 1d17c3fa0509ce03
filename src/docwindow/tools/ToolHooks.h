// What the shared tool operations ask of the layer-handle, selection and dropper
// code. Each entry is installed at start-up by the subsystem that answers it; a
// missing one means its subsystem is not there, and the tool stays inactive (the
// hot spots stay as they are).
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct DocEvent;
class TsryEditArea;
class canvas;
class cruiser;
namespace platform {
class Window;
}

struct ToolHooks {
  // The layer handle under a click was worked: true when a drag follows.
  bool (*floater_handles_proc)(DocEvent& event, bool* hit) = nullptr;
  // The handle (0-7) of the selected layer under a window point, or -1.
  short (*rt_floater_hotspots)(TsryEditArea* area, Point local) = nullptr;
  // Shows the current layer's handles where they now lie, after the window's picture is drawn.
  void (*draw_floater_handles)(TsryEditArea& area) = nullptr;
  // Takes the handles off (in any window when null), as the layer adjuster goes.
  void (*hide_floater_handles)(TsryEditArea* area) = nullptr;
  // The handle (0-7) of the selection under a picture point, or -1.
  short (*rt_frisket_hotspots)(TsryEditArea* area, Point doc) = nullptr;
  // Starts the dropper; `multi` loads several colours.
  void (*dropper_down)(DocEvent const& event, bool multi) = nullptr;
  // While the dropper is tracking (between its press and its release) the edit area hands it the
  // pointer's moves and the release.
  bool (*droppering)() = nullptr;
  void (*dropper_move)(DocEvent const& event, bool multi) = nullptr;
  void (*dropper_up)(DocEvent const& event, bool multi) = nullptr;
  // The layer pointer's click: true when a drag follows.
  bool (*ptr_down)(DocEvent const& event, bool option, bool a, bool b) = nullptr;
  // Shows or hides the selection's hot spots in an edit area.
  void (*set_frisket_hotspot_display)(TsryEditArea* area, bool show) = nullptr;
  // The selection portfolio's window and the rectangle of its content a moved selection is let
  // go on; false when it is not on screen.
  bool (*selection_drop_info)(platform::Window** window, Rect* rect) = nullptr;
  // Stores the selected paths of a document as a new item of the selection library, named by
  // the user; false when nothing was stored.
  bool (*store_dropped_selection)(canvas* doc) = nullptr;
  // The image portfolio's window and the rectangle of its list that dragged layers are let go
  // on; false when it is not on screen.
  bool (*image_portfolio_drop_info)(platform::Window** window, Rect* rect) = nullptr;
  // Names `item` and stores it in the image portfolio: 0 refused or cancelled (nothing changed),
  // 1 stored, 2 the save failed; with 1 and 2 `item` is out of its list.
  short (*save_cruiser_to_portfolio)(canvas* doc, cruiser* item) = nullptr;
  // Builds the property bar's brush row for the tool now current.
  void (*update_brush_prop_bar)() = nullptr;
  // Brings the perspective grid tool's property bar in line with the grid's settings.
  void (*init_perspective_grid_palette)() = nullptr;
};

// The one record of the process.
ToolHooks& tool_hooks();
