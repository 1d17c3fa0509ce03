// What the effect operations need of the application above them: the preferences and palette
// updates they touch, the clone source and paper grain they read, the grids and thumbnails that
// follow a document's change, and the plug-in told of a layer's resize. Start-up fills the record
// from app/hooks/EffectHooks.cpp. The dialogs are the application's own (app/effects) and hand
// the operations their settings.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"

class canvas;
class cruiser;
class picture;

struct EffectsHooks {
  // --- The program around the operations ---------------------------------------
  bool (*preserve_transparency)() = nullptr;
  void (*set_preserve_transparency)(bool on) = nullptr;
  void (*update_short_dispatcher)(short category, short value, bool redraw) = nullptr;
  void (*update_void_dispatcher)(short category, bool redraw) = nullptr;
  // Whether a clone source is set, and whether it is a pattern.
  bool (*has_clone_source)() = nullptr;
  bool (*clone_source_is_pattern)() = nullptr;
  // The pictures Blobs can shrink into its stones: the clipboard's layer when it is an image
  // layer, and the clone source; none when there is no such picture.
  picture* (*clipboard_image)() = nullptr;
  picture* (*clone_source_picture)() = nullptr;
  // Whether a press waits (Auto Clone's stop); it is taken with the releases and keys behind it.
  // True when no press can come (no live input and none queued).
  bool (*take_mouse_down)() = nullptr;
  // The menus off (true) while a long run holds the program, and on again.
  void (*modal_menu_state)(bool on) = nullptr;
  // Dries a picture's digital watercolour into its pixels for good before an operation that
  // cannot keep it (with `ask`, after asking); false when the user declines.
  bool (*dry_digital_wet)(picture* p, bool ask) = nullptr;
  // Inverts a 3 x 3 square around each point (document coordinates) on the current document
  // window's exclusive-or overlay: the same call again takes them away.
  void (*invert_points)(const Point* points, int count) = nullptr;
  // Inverts the outline of a circle of `radius` pixels around `centre` (content coordinates of the
  // current document window) in the grey pattern on that window's exclusive-or overlay: the same
  // call again takes it away.
  void (*xor_circle)(Point centre, int radius) = nullptr;
  // The paper grain of a run at document coordinates, one byte a pixel.
  void (*grain_get)(short row, short column, short count, uint8_t* out) = nullptr;
  // The clone source's pixels of a run, and its luminance row, at the same place.
  void (*clone_get)(short row, short column, short count, uint32_t* out) = nullptr;
  void (*clone_get_lum)(short row, short column, short count, uint32_t* out) = nullptr;
  // The document's golden-ratio and layout grids mirrored with it.
  void (*flip_golden_grid)(canvas* doc, bool horizontal) = nullptr;
  void (*flip_layout_grid)(canvas* doc, bool horizontal) = nullptr;
  // The application's own resource file (-1: none), which holds the pop art dot pattern.
  short (*application_resource_file)() = nullptr;
  // The document's layer thumbnails are stale.
  void (*empty_thumbnails)(canvas* doc) = nullptr;

  // --- Canvas size ------------------------------------------------------------------------------
  // A plug-in layer's plug-in is told the margins it was resized by.
  void (*pf_resize)(cruiser* item, short top, short left, short bottom, short right) = nullptr;

  // --- Resize -----------------------------------------------------------------------------------
  // The document's mosaic packed for the resize's undo (false: none kept), and its tiles scaled
  // with the pixels.
  bool (*pack_mosaic)(canvas* doc, std::vector<std::uint8_t>& packed) = nullptr;
  void (*resize_mosaic)(canvas* doc, int old_height, int old_width, int new_height, int new_width) = nullptr;

  // --- Make Fractal Pattern -----------------------------------------------------------------------
  // A new n x n document under the next untitled name, without a window; and the window opened on
  // such a document as an ordinary new one (false: it could not be, the document is disposed of).
  canvas* (*new_pattern_document)(short n) = nullptr;
  bool (*open_new_document)(canvas* doc) = nullptr;
};

EffectsHooks& effects_hooks();
