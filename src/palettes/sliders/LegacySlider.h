// The legacy slider: a horizontal track with an arrow box at each end, a value bar from the left
// up to the indicator, a thumb under it, an optional title to the left and an optional readout to
// the right. It edits a 16.16 value between a minimum and a maximum through a pointer to the
// program's own variable and calls a change procedure when the user moves it. Dialogs make them
// with `make_slider`; the palette slider control wraps one.
#pragma once

#include <vector>

#include "picture/hooks/PaletteHooks.h"
#include "raster/RasterTypes.h"

namespace platform {
class Dialog;
}

namespace palettes {

using slider_change_proc = void (*)();
using slider_report_proc = void (*)(long value, unsigned char* text, bool flag);
using slider_text_proc = short (*)(void* owner, Rect* area, bool draw, short h, short v,
                                   const unsigned char* text, unsigned long colour);

// Every live slider, in the order made.
std::vector<slider*>& sliders();
// The widest title measured by slider_space_ind so far.
extern short slider_space;

// A new slider in `window` (none: it draws nothing), drawn at once when it has a value pointer.
// Null when memory is short.
slider* make_slider(Rect* bounds, long min, long max, long* value, platform::Window* window,
                    slider_change_proc change, const char* title, slider_report_proc report, long increment,
                    bool showReadout);
// The same in a dialog's window, with the readout shown.
slider* make_slider(Rect* bounds, long min, long max, long* value, platform::Dialog* dialog,
                    slider_change_proc change, const char* title, slider_report_proc report, long increment);
void dispose_slider(slider* s);

// The position of a value (limited to the range first) and the value of a position (limited to
// the range). A slider without range or length sits at 0 and at its minimum.
short slider_position_for(const slider* s, long value);
long slider_value_for(const slider* s, short position);
// The rectangle under the indicator at `position`.
Rect slider_indicator_rect(const slider* s, short position);

// Draws everything for the current value; nothing without a slider or a value pointer.
void draw_slider(slider* s);
// The track for `position` (within `clip` when given), then the title.
void draw_slider_partial(slider* s, Rect* clip, short position);
// Frames, track, value bar, arrows and thumb.
void draw_legacy_slider(slider* s, Rect* clip, short position);
void draw_slider_title(slider* s);
void draw_readout(slider* s);

// Sets the value, limited, and redraws what changed; the change procedure is not called.
void set_slider(slider* s, long value);
// Sets the value, limited, and the indicator; nothing is drawn.
void set_slider_value(slider* s, long value);
// The indicator moved to `position` during a drag: redraws, derives and stores the value, tells
// the change procedure.
void update_slider(slider* s, short position);
void change_indicator(slider* s, short position);
void redo_indicator(slider* s);

// Follows a press at `where` (content coordinates) until the button is released: a drag of the
// indicator, a jump to the press in the slide, or a held arrow box.
void track_slider(slider* s, Point* where);
// Steps while an arrow box is held: once at once, then after 30 ticks every 3 ticks while the
// pointer stays in the box.
void track_slider_arrow(slider* s, bool* inverted, bool left);
// The value one step left or right, limited.
long track_slider_increment(slider* s, bool left);

bool pt_in_slider(Point pt, const slider* s);
void inval_slider(slider* s);
void set_slider_title(slider* s, const unsigned char* title);
void set_slider_bgdrawproc(slider* s, slider_text_proc proc);
void set_slider_window(slider* s, platform::Window* window);
// Kept for the callers that prepare the list before the first slider.
void compute_slider_screens();

// The title area and readout area of a slider (content coordinates). A slider given a title
// rectangle of its own shows its title there, else left of its track.
Rect slider_title_area(const slider* s, short titleWidth);
Rect slider_readout_area(const slider* s);

// Widths for dialog layout: string `index` of list `list`; slider_space grows to the widest.
void slider_space_ind(short list, short index, short font, short size);
short slider_space_string(const unsigned char* text, short font, short size);
// The port's font becomes the slider font: the label font at the slider size (string 17 of list
// 16031, read once; 10 when it is empty or 0).
void setSliderFont();
// Forgets the slider size read (tests).
void reset_slider_font();
// One appearance here: never graphite.
bool IsGraphite();

// What the slider needs of the shell: fonts and number texts. Start-up installs it; a slot left
// empty is skipped (no font change, an empty text).
struct SliderHooks {
  void (*set_label_font)() = nullptr;    // the 9-point label font
  void (*set_numeric_font)() = nullptr;  // the 9-point numeric font
  void (*percent_to_pstring)(short percent, unsigned char* text, bool sign) = nullptr;
  void (*percent_to_pstring_trimmed)(short percent, unsigned char* text, bool sign) = nullptr;
  // '.' becomes the user's decimal separator.
  void (*fix_decimal)(char* text) = nullptr;
  // A length-prefixed number in the user's form; false when it is none.
  bool (*get_double_from_string)(unsigned char* text, double* value, double min, double max,
                                 bool alert) = nullptr;
};
SliderHooks& slider_hooks();

}  // namespace palettes
