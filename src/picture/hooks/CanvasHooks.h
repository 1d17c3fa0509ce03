// What documents and pictures need of the subsystems above the picture model: the edit area that
// shows a document, the view and grid, preferences, thumbnails, selections and masks, plug-ins,
// reference layers and impasto lighting. Each subsystem installs its hooks at start-up; until then
// (and in tools and tests without them) a document does without: no redraw, no thumbnails, and the
// picture model frees what it owns by itself.
#pragma once

#include <cstdint>

struct Rect;
struct TKVRect;
class TsryEditArea;
class canvas;
class cruiser;
class picture;
struct pyramid;
class CEmap;
class CThumbnails;
class cruiser_plugin;

struct CanvasHooks {
  // The edit area's Invalidate: the whole view for a null rectangle.
  void (*invalidate_edit_area)(TsryEditArea* area, TKVRect const* r) = nullptr;
  void (*update_window_title)(TsryEditArea* area) = nullptr;
  // Re-zooms the document's view at `zoom` (16.16) after its size changed.
  void (*zoom_window)(canvas* doc, int32_t zoom) = nullptr;
  // Snaps a 16.16 picture point (h, v) to the document grid when snapping is on.
  void (*snap_point_to_grid)(int32_t* point) = nullptr;
  // The composition guides' palettes brought in line with the current document after a guide moved
  // with its picture (rotated, flipped, padded); `clear_preset` sets their preset choice to none.
  void (*update_golden_grid_controls)(bool clear_preset) = nullptr;
  void (*update_layout_grid_controls)(bool clear_preset) = nullptr;
  // Marks a document rectangle for redisplay, skipping `skip`.
  void (*inval_back)(canvas* doc, Rect* r, cruiser* skip, bool all, bool now) = nullptr;
  // The units preference for a new document's width and height; 0 (pixels) without it.
  short (*units_preference)() = nullptr;
  // A document's thumbnail cache; a plain empty one without it.
  CThumbnails* (*create_thumbnail_container)() = nullptr;
  // A document became changed.
  void (*document_changed)(canvas* doc) = nullptr;
  // A document's changed flag turned on or off: its window's unsaved mark shows it.
  void (*unsaved_changes)(canvas* doc, bool unsaved) = nullptr;
  // The clone source went away: the current pattern becomes the clone source, when there is one.
  void (*clone_source_lost)() = nullptr;
  // A document's embedded clone source became the clone source: its control points go to its
  // corners.
  void (*clone_points_to_corners)() = nullptr;
  // The embedded clone source `source` of `doc` gets a hidden document window of its own, the
  // document's size, with its edit area; false when the window cannot be made.
  bool (*make_clone_source_window)(canvas* doc, canvas* source) = nullptr;
  // Closes that window without asking, which disposes of `source`; the close result (0 when
  // nothing was closed).
  int (*close_clone_source_window)(canvas* source) = nullptr;
  // The underpainting follows the clone source.
  void (*do_underpainting)() = nullptr;
  // Selections and masks: a picture's mask list rows and user masks; the document's selection,
  // marquee edges and tool states (crop, wand, ghost, saved selection); its mosaic records.
  void (*dispose_mask_params)(picture* p) = nullptr;
  void (*selection_none)(canvas* doc) = nullptr;
  void (*cleanup_edges)(canvas* doc) = nullptr;
  void (*dispose_document_states)(canvas* doc) = nullptr;
  void (*dispose_mosaic)(canvas* doc) = nullptr;
  // Impasto lighting.
  void (*dispose_impasto)(CEmap* lighting) = nullptr;
  // Reference layers and plug-ins.
  void (*dispose_pyramid)(pyramid* levels) = nullptr;
  // Before a document is drawn: its lens layers render what waits, widening `area` by it.
  void (*pf_update_lens)(picture* p, Rect* area, bool moving) = nullptr;
  // A plug-in layer with a plug-in layer kind is destroyed: its lens and its hold on the module go.
  void (*release_plugin_layer)(cruiser_plugin* layer) = nullptr;
};

// The one table of the process.
CanvasHooks& canvas_hooks();
