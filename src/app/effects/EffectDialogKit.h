// What an effect dialog is built from: the dialog and the modal loop that keeps the other windows
// alive, numeric fields, texts, the preview pane, the sliders and the pop-ups. Each entry starts
// as the program's own; a test stands in for one (a dialog of its own, a pane or a slider that
// cannot be had) and puts it back afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "picture/hooks/PaletteHooks.h"
#include "raster/RasterTypes.h"

class picture;
struct _cairo;

namespace platform {
class Dialog;
struct Point;
struct Rect;
}  // namespace platform

// The steps of a press followed in the document window.
enum class DocumentPress { Down, Moved, Up };

// The readouts a slider of an effect dialog can show.
enum SliderReadout : short {
  kReadoutPercent = 0,
  kReadoutTwoDecimals = 1,  // the 16.16 value with two decimals
  kReadoutDegrees = 2,      // a 16.16 angle in radians, in whole degrees
  kReadoutWhole = 3,        // the 16.16 value rounded to a whole number
  kReadoutOneDecimal = 4,   // the 16.16 value with one decimal
};

struct EffectDialogKit {
  // --- Dialogs ----------------------------------------------------------------
  // Dialog `id`, centred and not yet shown; null when it cannot be had. The caller deletes it.
  platform::Dialog* (*load_dialog)(short id);
  // The next item hit of the dialog's modal loop, with Return and Enter as item 1 and Escape and
  // Command-period as item 2; a press in the preview pane scrolls it. 0: the loop must end as if
  // Cancel had been pressed (the program is quitting).
  int (*modal_dialog)(platform::Dialog* dialog);
  // All menus but the application menu off (true) or back on, around a dialog.
  void (*modal_menu_state)(bool on);
  // A number from an edit text within min..max; a text that is no number gives stop alert 87 and
  // one outside the range alert 13 (when `alert`), and false.
  bool (*get_double_text)(platform::Dialog* dialog, int item, double* value, double min, double max,
                          bool alert);
  void (*put_double_text)(platform::Dialog* dialog, int item, double value, short decimals);
  // Entry `index` of numbered string list `list`; empty when there is none.
  std::string (*string)(short list, short index);

  // --- The preview pane ---------------------------------------------------------
  // Sets the pane up over `area` of `pic` (centred in `pane`, dialog coordinates); false when its
  // images cannot be had.
  bool (*preview_init)(platform::Dialog* dialog, picture* pic, const Rect* area, const Rect* pane,
                       bool mask_flag, bool colour_mask, bool whole);
  // The picture and the part of it the pane shows (null picture: none).
  void (*preview_clip_rect)(picture** pic, Rect* visible, bool whole);
  // The source rows under the pane; the effect changes them a row at a time, handing each to
  // next_scan (which answers the row width to step by), and ends with write_end.
  uint32_t* (*preview_write_start)();
  short (*preview_write_next_scan)(uint32_t* row, short count);
  void (*preview_write_end)(uint32_t* rows, short count);
  // Paints the pane's image (grey without one) into a dialog's user item drawing.
  void (*draw_preview)(_cairo* cr);
  // The pane must be drawn again (the effect renders it anew).
  void (*preview_inval)();
  void (*preview_term)();

  // --- Sliders -----------------------------------------------------------------
  // A slider over a 16.16 value in `bounds` of the dialog, titled, with a percent readout; the
  // change procedure runs while it is dragged. Null when memory is short.
  slider* (*make_slider)(Rect* bounds, long min, long max, long* value, platform::Dialog* dialog,
                         void (*change)(), const char* title, long step);
  // The same with another readout (one of the SliderReadout values).
  slider* (*make_slider_readout)(Rect* bounds, long min, long max, long* value, platform::Dialog* dialog,
                                 void (*change)(), const char* title, long step, short readout);
  void (*draw_slider)(slider* s);
  bool (*pt_in_slider)(Point where, const slider* s);
  // Follows a press at `where` (dialog content coordinates; null: the last press in the dialog)
  // until the button goes up.
  void (*track_slider)(slider* s, Point* where);
  void (*dispose_slider)(slider* s);
  // Follows the last press in the dialog until the button goes up, handing `moved` the press
  // and every position after it (content coordinates).
  void (*track_press)(platform::Dialog* dialog, const std::function<void(Point where)>& moved);
  // Widths for the slider layout: the title of string `index` of list `list`, and a readout text.
  short (*slider_title_width)(short list, short index);
  short (*slider_readout_width)(const char* text);

  // --- Pop-up menus --------------------------------------------------------------
  // Sets `popup` up on dialog item `item` (a pop-up button, or a user item drawn as one) over menu
  // `menu_id`, showing and storing the chosen item (from 1) in `selection`.
  void (*popup_install)(popup_record* popup, platform::Dialog* dialog, short item, short menu_id,
                        short* selection);
  void (*resize_popup)(popup_record* popup);
  // After a press in the pop-up: true when another item was chosen (then in its selection).
  bool (*popup_respond)(popup_record* popup);
  // Forgets every pop-up of the dialog (the menus they loaded go with them).
  void (*popup_terminate)(platform::Dialog* dialog);

  // --- Colours taken from the document ----------------------------------------------
  // The point of the current document under screen point `global` when it lies on the picture
  // in the content of the document's own window; false elsewhere.
  bool (*document_point)(platform::Point global, Point* picture);
};

// While it lives, the modal loop hands `pick` the picture point of a press in the current
// document's window and of each point its drag passes, and shows cursor 204 over that window.
class DocumentPicking {
 public:
  explicit DocumentPicking(std::function<void(Point picture)> pick);
  // The whole drag instead: its press (phase 0), each point it passes (1) and its release (2),
  // with `cursor` shown over the document.
  DocumentPicking(std::function<void(Point picture, int phase)> drag, short cursor);
  ~DocumentPicking();
  DocumentPicking(const DocumentPicking&) = delete;
  DocumentPicking& operator=(const DocumentPicking&) = delete;
};
constexpr short kPickColourCursor = 204;

// While it lives, the modal loop hands `follow` a press anywhere in the content of the current
// document's window, each point its drag passes and its release, in that window's content
// coordinates.
class DocumentPressing {
 public:
  explicit DocumentPressing(std::function<void(DocumentPress what, platform::Point window)> follow);
  ~DocumentPressing();
  DocumentPressing(const DocumentPressing&) = delete;
  DocumentPressing& operator=(const DocumentPressing&) = delete;
};
// The picture point of a point of the current document window's content (outside the picture
// too); false without such a window.
bool document_window_to_picture(platform::Point window, Point* picture);
// The picture size of one pixel of the current document window (16.16).
int32_t document_one_pixel();
// The composited colour of the current document at picture point `at`, made the foreground
// colour as well (0x00RRGGBB).
uint32_t pick_document_colour(Point at);
// The application's foreground colour (0x00RRGGBB).
uint32_t current_colour();

// A dialog item's rectangle as the sliders and the preview pane take it.
::Rect legacy_rect(const platform::Rect& r);
// The bounds of a slider on dialog item `item`: the item less a pixel above and below, with room on
// the left for its title (string `title` of the slider labels) and on the right for a readout as
// wide as `widest_readout`.
::Rect effect_slider_bounds(const platform::Dialog& d, int item, short title, const char* widest_readout);
// The same for one of a column of sliders titled `titles`: the room on the left is that of the
// widest title, so that the sliders line up.
::Rect effect_slider_bounds(const platform::Dialog& d, int item, std::span<const short> titles,
                            const char* widest_readout);
// The title of a slider: string `title` of the slider labels (empty without strings).
std::string effect_slider_title(short title);

// The program's kit; the record lives in the effect dialogs' state.
EffectDialogKit program_effect_dialog_kit();
EffectDialogKit& effect_dialog_kit();

// Disposes every slider of a dialog that exists and clears its place.
inline void dispose_sliders(std::span<slider*> sliders) {
  for (slider*& s : sliders) {
    if (s && effect_dialog_kit().dispose_slider) effect_dialog_kit().dispose_slider(s);
    s = nullptr;
  }
}
