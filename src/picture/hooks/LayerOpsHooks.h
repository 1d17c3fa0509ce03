// What the layer list queries and the layer operations need of the subsystems above the layer
// tree: the edit area, shapes' hit tests and attributes, the layers list rows, the drawing target, the
// selection feather and script playback. The application installs these at start-up; until then a missing
// hook means "nothing there": a document counts as shown, an item's on-screen rectangle is its bounds, and no
// control is told anything.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class cruiser;

// The three painting preferences. They live in the application's preference record; the shell
// points these at its bytes. Until then they point at bytes of their own.
struct PaintingPreferences {
  uint8_t* pick_up_underlying_color = nullptr;
  uint8_t* auto_select_layer = nullptr;
  uint8_t* preserve_transparency = nullptr;
};
PaintingPreferences& painting_preferences();
bool pref_pick_up_underlying_color();
bool pref_auto_select_layer();
bool pref_preserve_transparency();

struct LayerOpsHooks {
  // A document is shown in a current edit area.
  bool (*has_current_edit_area)() = nullptr;
  // The item's rectangle on screen, as the selection outline draws it.
  void (*selection_inval_rect)(cruiser* item, Rect* out) = nullptr;
  // Copies a shape's attributes into an undo record (the shape library knows their layout).
  void (*save_shape_attributes)(struct undo_shape_attr* record) = nullptr;
  // A shape made of sub-shapes.
  bool (*shape_is_compound)(cruiser* shape) = nullptr;
  // The shape, or the first of its sub-shapes, within the hit distance of `where`; else none.
  cruiser* (*shape_hit_at)(cruiser* shape, Point where) = nullptr;
  // Redraws the item's row of the layers list.
  void (*draw_list_row)(cruiser* item) = nullptr;
  // Scrolls the layers list to the current layer.
  void (*flo_accomodate)() = nullptr;
  // Records the current shape selection.
  void (*rec_item_selection_path)(bool all) = nullptr;
  void (*display_brush_caution_icon)() = nullptr;
  // The painting target and pen follow the current layer and the painting preferences.
  void (*set_drawing_buffer)() = nullptr;
  void (*set_pen_type)() = nullptr;
  // The pointer tool's sub-tool (1: the selection), and the selection's feather (16.16).
  short (*pointer_subtool)() = nullptr;
  void (*feather_selection)(int32_t radius) = nullptr;
  // A liquid-ink layer takes a threshold and an amount and redraws; false for other items.
  bool (*set_liquid_ink_options)(cruiser* item, float threshold, float amount) = nullptr;
};

// The one record of the process.
LayerOpsHooks& layer_ops_hooks();
