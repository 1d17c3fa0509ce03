// What the effects need of the application above them: their dialogs and the modal loop that
// keeps the other windows alive, numeric fields, the preview pane, the sliders, the preferences
// and palette updates they touch. Start-up fills the record from app/hooks/EffectHooks.cpp; until
// then an effect that needs a dialog does nothing and one that only reports shows nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "picture/hooks/PaletteHooks.h"
#include "raster/RasterTypes.h"

class canvas;
class cruiser;
class picture;
struct _cairo;

namespace platform {
class Dialog;
}

// The readouts a slider of an effect dialog can show.
enum SliderReadout : short {
  kReadoutPercent = 0,
  kReadoutTwoDecimals = 1,  // the 16.16 value with two decimals
  kReadoutDegrees = 2,      // a 16.16 angle in radians, in whole degrees
};

struct EffectsHooks {
  // --- Dialogs ----------------------------------------------------------------
  // Dialog `id`, centred and not yet shown; null when it cannot be had. The caller deletes it.
  platform::Dialog* (*load_dialog)(short id) = nullptr;
  // The next item hit of the dialog's modal loop, with Return and Enter as item 1 and Escape and
  // Command-period as item 2; a press in the preview pane scrolls it. 0: the loop must end as if
  // Cancel had been pressed (the program is quitting).
  int (*modal_dialog)(platform::Dialog* dialog) = nullptr;
  // All menus but the application menu off (true) or back on, around a dialog.
  void (*modal_menu_state)(bool on) = nullptr;
  // A number from an edit text within min..max; a text that is no number gives stop alert 87 and
  // one outside the range alert 13 (when `alert`), and false.
  bool (*get_double_text)(platform::Dialog* dialog, int item, double* value, double min, double max,
                          bool alert) = nullptr;
  void (*put_double_text)(platform::Dialog* dialog, int item, double value, short decimals) = nullptr;
  // Entry `index` of numbered string list `list`; empty when there is none.
  std::string (*string)(short list, short index) = nullptr;

  // --- The preview pane ---------------------------------------------------------
  // Sets the pane up over `area` of `pic` (centred in `pane`, dialog coordinates); false when its
  // images cannot be had.
  bool (*preview_init)(platform::Dialog* dialog, picture* pic, const Rect* area, const Rect* pane,
                       bool mask_flag, bool colour_mask, bool whole) = nullptr;
  // The picture and the part of it the pane shows (null picture: none).
  void (*preview_clip_rect)(picture** pic, Rect* visible, bool whole) = nullptr;
  // The source rows under the pane; the effect changes them a row at a time, handing each to
  // next_scan (which answers the row width to step by), and ends with write_end.
  uint32_t* (*preview_write_start)() = nullptr;
  short (*preview_write_next_scan)(uint32_t* row, short count) = nullptr;
  void (*preview_write_end)(uint32_t* rows, short count) = nullptr;
  // Paints the pane's image (grey without one) into a dialog's user item drawing.
  void (*draw_preview)(_cairo* cr) = nullptr;
  // The pane must be drawn again (the effect renders it anew).
  void (*preview_inval)() = nullptr;
  void (*preview_term)() = nullptr;

  // --- Sliders -----------------------------------------------------------------
  // A slider over a 16.16 value in `bounds` of the dialog, titled, with a percent readout; the
  // change procedure runs while it is dragged. Null when memory is short.
  slider* (*make_slider)(Rect* bounds, long min, long max, long* value, platform::Dialog* dialog,
                         void (*change)(), const char* title, long step) = nullptr;
  // The same with another readout (one of the SliderReadout values below).
  slider* (*make_slider_readout)(Rect* bounds, long min, long max, long* value, platform::Dialog* dialog,
                                 void (*change)(), const char* title, long step, short readout) = nullptr;
  void (*draw_slider)(slider* s) = nullptr;
  bool (*pt_in_slider)(Point where, const slider* s) = nullptr;
  // Follows a press at `where` (dialog content coordinates) until the button goes up.
  void (*track_slider)(slider* s, Point* where) = nullptr;
  void (*dispose_slider)(slider* s) = nullptr;
  // Follows the last press in the dialog until the button goes up, handing `moved` the press
  // and every position after it (content coordinates).
  void (*track_press)(platform::Dialog* dialog, const std::function<void(Point where)>& moved) = nullptr;
  // Widths for the slider layout: the title of string `index` of list `list`, and a readout text.
  short (*slider_title_width)(short list, short index) = nullptr;
  short (*slider_readout_width)(const char* text) = nullptr;

  // --- Pop-up menus --------------------------------------------------------------
  // Sets `popup` up on dialog item `item` (a pop-up button, or a user item drawn as one) over menu
  // `menu_id`, showing and storing the chosen item (from 1) in `selection`.
  void (*popup_install)(popup_record* popup, platform::Dialog* dialog, short item, short menu_id,
                        short* selection) = nullptr;
  void (*resize_popup)(popup_record* popup) = nullptr;
  // After a press in the pop-up: true when another item was chosen (then in its selection).
  bool (*popup_respond)(popup_record* popup) = nullptr;
  // Forgets every pop-up of the dialog (the menus they loaded go with them).
  void (*popup_terminate)(platform::Dialog* dialog) = nullptr;

  // --- The rest of the program --------------------------------------------------
  bool (*preserve_transparency)() = nullptr;
  void (*set_preserve_transparency)(bool on) = nullptr;
  void (*update_short_dispatcher)(short category, short value, bool redraw) = nullptr;
  void (*update_void_dispatcher)(short category, bool redraw) = nullptr;
  // Whether a clone source is set, and whether it is a pattern.
  bool (*has_clone_source)() = nullptr;
  bool (*clone_source_is_pattern)() = nullptr;
  // The paper grain of a run at document coordinates, one byte a pixel.
  void (*grain_get)(short row, short column, short count, uint8_t* out) = nullptr;
  // The clone source's pixels of a run, and its luminance row, at the same place.
  void (*clone_get)(short row, short column, short count, uint32_t* out) = nullptr;
  void (*clone_get_lum)(short row, short column, short count, uint32_t* out) = nullptr;
  // The document's golden-ratio and layout grids mirrored with it.
  void (*flip_golden_grid)(canvas* doc, bool horizontal) = nullptr;
  void (*flip_layout_grid)(canvas* doc, bool horizontal) = nullptr;
  // The document's layer thumbnails are stale.
  void (*empty_thumbnails)(canvas* doc) = nullptr;

  // --- Canvas size ------------------------------------------------------------------------------
  // A plug-in layer's plug-in is told the margins it was resized by.
  void (*pf_resize)(cruiser* item, short top, short left, short bottom, short right) = nullptr;
};

EffectsHooks& effects_hooks();
