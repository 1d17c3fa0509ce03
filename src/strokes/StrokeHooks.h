// What the stroke driver needs of the window and tool layers above it: the current tool and its
// abort, the event queue's cancel keys, the caution alerts and the marks of a Multi guide path.
// The shell and the document window install these at start-up; tests install their own. Without
// them no tool is current, nothing cancels and nothing is drawn in a window.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class cruiser;
class layer;
class picture;

struct StrokeHooks {
  short (*current_tool)() = nullptr;       // the current tool's number (1 the brush tool)
  void (*abort_current_tool)() = nullptr;  // the current tool abandons its running action
  // Takes an Escape or Ctrl+. key-down from the event queue, leaving every other event queued;
  // true when one was there.
  bool (*take_cancel_key)() = nullptr;
  void (*caution_alert)(short id) = nullptr;
  // A script plays back at full speed: nothing is drawn in windows and no warning shows.
  bool (*full_speed_playback)() = nullptr;
  // The preferences' byte 1 (clone marker 0x01, selection warning 0x10).
  uint8_t (*prefs_byte1)() = nullptr;
  // Marks one pixel of the document's edit area at the 16.16 document point; false (nothing
  // drawn) when it lies outside the view. `window` receives the window point.
  bool (*mark_guide_pixel)(canvas* doc, int32_t x, int32_t y, Point* window) = nullptr;
  // Invalidates a window rectangle of the document's edit area (erases the guide marks).
  void (*inval_window_rect)(canvas* doc, Rect const& r) = nullptr;
  // The layer has not been painted since it was made; joins the picture's new-layer flag.
  bool (*layer_is_new)(layer* l) = nullptr;
  // A stop alert drawn from its template; the item the user chose (1: the first button).
  short (*stop_alrt)(short id) = nullptr;
  // Builds the current variant's dabs again from its definition (a played stroke needs them).
  void (*build_current_variant)(bool interactive) = nullptr;
  // The current tool erases the brush ghost it drew in the focused edit area, before wet paint
  // that spread at idle is shown again.
  void (*erase_brush_ghost)() = nullptr;
  // Put the current tool's own brush in force in place of the user's, and the user's back (a
  // played stroke and a clone point placed by hand paint with the brush the tool paints with).
  void (*switch_to_substitution)() = nullptr;
  void (*switch_to_main_brush)() = nullptr;
  // A clone point was placed by hand or by a script: tracing paper goes and the menus that list
  // the clone source follow.
  void (*clone_source_placed)() = nullptr;
  // Redraws every open document (a played clone point move shows its new mapping).
  void (*invalidate_all_documents)() = nullptr;
  // Tracing paper goes (its menu check, the documents redrawn); nothing when it is off.
  void (*clear_tracing_paper)() = nullptr;
  // The picture a plug-in layer draws into: its base.
  picture* (*plugin_layer_base)(cruiser* item) = nullptr;
  // An impasto stroke on the document gives it its lighting and depth planes.
  void (*give_impasto_planes)(canvas* doc) = nullptr;
  // The clone marker (clone-marker preference) shows at a stroke's first point, follows the
  // recorded points (16.16 document point) and goes at the stroke's end.
  void (*clone_marker_start)(int32_t x, int32_t y) = nullptr;
  void (*clone_marker_move)(int32_t x, int32_t y) = nullptr;
  void (*clone_marker_end)() = nullptr;
  // Commits the document's current shape, text or plug-in layer to an image layer before a
  // played stroke; false when it stays as it was.
  bool (*commit_current_layer)(canvas* doc) = nullptr;
};

// The one record of the process.
StrokeHooks& stroke_hooks();

// Erases the current tool's brush ghost (nothing without the hook).
void erase_brush_ghost();

// Tool numbers the driver tells apart.
constexpr short kBrushTool = 1;
constexpr short kRubberStampTool = 25;

// The alerts of the driver.
constexpr short kAlertStrokeOutsideSelection = 29;  // caution
