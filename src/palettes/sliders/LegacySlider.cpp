/*
 * Converts between 16.16 values and pixel positions and keeps a slider's position, indicator
 * rectangle and the program's variable in step. make_slider lays out the parts and enters the
 * slider in a shared list, which dispose_slider takes it out of. A drag comes in as a position
 * through update_slider, a program change as a value through set_slider; both redraw by way of
 * change_indicator, which needs the old position still in place. Text is measured in the port's
 * current font, so the measuring code sets the slider font first.
 */
#include "palettes/sliders/LegacySlider.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

#include "framework/IndexString.h"
#include "platform/dialogs/Dialog.h"
#include "platform/windows/Frame.h"
#include "platform/surfaces/TextState.h"
#include "platform/windows/Window.h"
#include "palettes/sliders/SliderText.h"

namespace palettes {

short slider_space = 0;
short gWidthOfM = 0;  // in the slider font, measured at each make_slider

short slider_width_of_m() { return gWidthOfM; }

namespace {

short gSliderFontSize = 0;  // read from the string list on first use

Rect inset(Rect r, short d) {
  return Rect{short(r.top + d), short(r.left + d), short(r.bottom - d), short(r.right - d)};
}

// The upper bound is raised to the minimum when max lies below it, since std::clamp requires
// ordered bounds; such a slider then holds its minimum.
long limited(const slider* s, long value) { return std::clamp(value, s->min, std::max(s->min, s->max)); }

void store(slider* s, long value) {
  if (s->value) *s->value = value;
}

}  // namespace

// Built at the first call, so it is ready even for code that runs during static initialisation.
std::vector<slider*>& sliders() {
  static std::vector<slider*> list;
  return list;
}

void compute_slider_screens() { sliders(); }

SliderHooks& slider_hooks() {
  static SliderHooks hooks;
  return hooks;
}

bool IsGraphite() { return false; }

// --- geometry and values --------------------------------------------------------------------------

short slider_position_for(const slider* s, long value) {
  // A slider without range or slide has nowhere to move: it rests at 0.
  if (s->range <= 0 || s->length <= 0) return 0;
  value = limited(s, value);
  // The fraction of the range is 16.16, worked in 64 bits because the shifted value can overflow a
  // 32-bit long. Adding 32768 rounds to the nearest pixel: for 0 to 65536 over 100 pixels, the
  // value 655 gives 65500, which rounds to position 1 where plain truncation would give 0.
  const std::int64_t f = (std::int64_t(value - s->min) << 16) / s->range;
  const std::int64_t p = f * s->length;
  return short(std::clamp<std::int64_t>((p + 32768) >> 16, 0, s->length));
}

// The inverse, cut down instead of rounded: over 100 pixels and 0 to 65536, position 1 gives a
// ratio of 655 and so the value 655, which maps back to position 1. Values between two pixels
// cannot be reached this way.
long slider_value_for(const slider* s, short position) {
  if (s->range <= 0 || s->length <= 0) return s->min;
  const std::int64_t ratio = (std::int64_t(position) << 16) / s->length;  // FixRatio
  return limited(s, long(s->min + (std::int64_t(s->range) * ratio) / 65536));
}

// The thumb is 7 wide and reaches 2 below the slide. Its centre sits one pixel left of the
// position except at 0, so positions 0 and 1 share a place. change_indicator repeats this formula
// and must change with it.
Rect slider_indicator_rect(const slider* s, short position) {
  const short x = short(s->slide_rect.left + position - (position != 0 ? 1 : 0));
  return Rect{short(s->slide_rect.bottom - 4), short(x - 3), short(s->slide_rect.bottom + 2), short(x + 4)};
}

slider* make_slider(Rect* bounds, long min, long max, long* value, platform::Window* window,
                    slider_change_proc change, const char* title, slider_report_proc report, long increment,
                    bool showReadout) {
  auto* s = new (std::nothrow) slider;
  if (!s || !bounds) {
    delete s;
    return nullptr;
  }
  sliders().push_back(s);
  // The track is the bounds inset by one, its bottom raised by three more; each arrow box is
  // h + 1 wide, h being the track's height.
  s->track_rect = inset(*bounds, 1);
  s->track_rect.bottom = short(s->track_rect.bottom - 3);
  const short h = short(s->track_rect.bottom - s->track_rect.top);
  // The slide is what the arrow boxes leave. Bounds 16 high and 200 wide give a track from 1 to
  // 199 with h = 11, a slide from 13 to 187 and a length of 174. Bounds too narrow for both boxes
  // give length 0, and the slider rests at position 0.
  s->slide_rect = s->track_rect;
  s->slide_rect.left = short(s->slide_rect.left + h + 1);
  s->slide_rect.right = short(s->slide_rect.right - h - 1);
  s->length = short(std::max(0, s->slide_rect.right - s->slide_rect.left));
  s->min = min;
  s->max = max;
  s->range = max - min;
  s->value = value;
  s->window = window;
  s->change = change;
  s->report = report;
  s->increment = increment;
  s->show_readout = showReadout;
  s->readout_chars = 4;
  if (title) {
    s->has_title = true;
    // The title is kept as a length byte and at most 31 characters, without a terminator; longer
    // ones are cut.
    const std::size_t n = std::min<std::size_t>(std::strlen(title), 31);
    s->title[0] = static_cast<unsigned char>(n);
    std::memcpy(s->title + 1, title, n);
  }
  s->position =
      value ? slider_position_for(s, *value) : short(std::clamp<long>((min + 32768) >> 16, 0, s->length));
  s->indicator_rect = slider_indicator_rect(s, s->position);
  // Must come before the M is measured, as StringWidth uses the current font; readout and
  // invalidation widths are built on the result.
  setSliderFont();
  // A slider of no window (a card's not shown yet) takes the width measured before, in the same font.
  const unsigned char m[] = {1, 'M'};
  if (window || gWidthOfM == 0) gWidthOfM = platform::StringWidth(m);
  if (value) draw_slider(s);
  return s;
}

slider* make_slider(Rect* bounds, long min, long max, long* value, platform::Dialog* dialog,
                    slider_change_proc change, const char* title, slider_report_proc report, long increment) {
  return make_slider(bounds, min, max, value, dialog ? &dialog->window() : nullptr, change, title, report,
                     increment, true);
}

void dispose_slider(slider* s) {
  if (!s) return;
  // Taken off the list before it is freed, so the list holds no dangling pointer.
  std::erase(sliders(), s);
  delete s;
}

void set_slider_value(slider* s, long value) {
  if (!s) return;
  value = limited(s, value);
  s->position = slider_position_for(s, value);
  s->indicator_rect = slider_indicator_rect(s, s->position);
  store(s, value);
}

void set_slider(slider* s, long value) {
  if (!s) return;
  const platform::TextAndColourState saved = platform::currentTextState();
  value = limited(s, value);
  const short position = slider_position_for(s, value);
  // Has to run before the position is stored: it compares with the old one and clips to both
  // places.
  change_indicator(s, position);
  s->position = position;
  s->indicator_rect = slider_indicator_rect(s, position);
  store(s, value);
  // Tested by value, not position, because a small change may not move the thumb: over 100 pixels
  // and 0 to 65536, 655 and 700 both sit at position 1, yet the readout may differ.
  if (s->last_shown != value) draw_readout(s);
  platform::currentTextState() = saved;
}

void update_slider(slider* s, short position) {
  // A pointer resting on the same pixel ends here, so the change procedure is not called again for
  // it.
  if (!s || position == s->position) return;
  const platform::TextAndColourState saved = platform::currentTextState();
  change_indicator(s, position);
  s->position = position;
  s->indicator_rect = slider_indicator_rect(s, position);
  const long value = slider_value_for(s, position);
  store(s, value);
  if (s->last_shown != value) draw_readout(s);
  platform::currentTextState() = saved;
  // Called last, since it gets no arguments: by now the program's variable holds the new value and
  // the text state is restored.
  if (s->change) s->change();
}

void change_indicator(slider* s, short position) {
  if (!s || position == s->position) return;
  auto x = [s](short p) { return short(s->slide_rect.left + p - (p != 0 ? 1 : 0)); };
  // Covers the thumb at its old and new places, so the old one is erased. With the slide starting
  // at 13, a move from 10 to 20 has centres 22 and 32 and clips from 19 to 36.
  Rect clip{s->slide_rect.top, short(std::min(x(s->position), x(position)) - 3),
            short(s->slide_rect.bottom + 2), short(std::max(x(s->position), x(position)) + 4)};
  draw_slider_partial(s, &clip, position);
}

void redo_indicator(slider* s) {
  if (s) s->indicator_rect = slider_indicator_rect(s, s->position);
}

// Steps from the variable instead of the position, so steps smaller than a pixel add up. Nothing
// is stored; the caller gets the limited result, such as 65536 for a step of 655 from 65000 with
// that maximum.
long track_slider_increment(slider* s, bool left) {
  const long current = s->value ? *s->value : s->min;
  return limited(s, left ? current - s->increment : current + s->increment);
}

bool pt_in_slider(Point pt, const slider* s) {
  auto in = [pt](const Rect& r) {
    return pt.h >= r.left && pt.h < r.right && pt.v >= r.top && pt.v < r.bottom;
  };
  // The indicator is tested as well because it hangs 2 pixels below the track. Right and bottom
  // edges count as outside.
  return s && (in(s->track_rect) || in(s->indicator_rect));
}

// --- text areas -----------------------------------------------------------------------------------

Rect slider_title_area(const slider* s, short titleWidth) {
  const Rect& own = s->title_rect;
  if (own.right > own.left && own.bottom > own.top) return own;
  return Rect{short(s->track_rect.top - 3), short(s->track_rect.left - titleWidth - 7),
              short(s->track_rect.bottom + 3), short(s->track_rect.left - 5)};
}

Rect slider_readout_area(const slider* s) {
  const short left = short(s->track_rect.right + 5);
  // A slider with an owner gets a fixed 30 pixels; others get room for readout_chars letters M
  // plus 5, so 41 when an M is 9 wide.
  const short right =
      s->owner ? short(s->track_rect.right + 35) : short(left + gWidthOfM * s->readout_chars + 5);
  return Rect{short(s->track_rect.top - 3), left, short(s->track_rect.bottom + 3), right};
}

void inval_slider(slider* s) {
  if (!s || !s->window) return;
  auto inval = [s](const Rect& r) {
    platform::invalidateContent(*s->window, {r.left, r.top, r.right - r.left, r.bottom - r.top});
  };
  inval(s->track_rect);
  const short top = short(s->track_rect.top - 1), bottom = short(s->track_rect.bottom + 1);
  // Readout and title strips are estimated in widths of M instead of measured, so no font has to
  // be set here.
  inval(Rect{top, short(s->track_rect.right + 5), bottom, short(s->track_rect.right + 5 + 5 * gWidthOfM)});
  const Rect& own = s->title_rect;
  if (own.right > own.left && own.bottom > own.top) inval(own);
  else
    inval(Rect{top, short(s->track_rect.left - s->title[0] * gWidthOfM), bottom,
               short(s->track_rect.left - 2)});
}

void set_slider_title(slider* s, const unsigned char* title) {
  if (!s || !s->has_title || !title) return;
  // Cut to 31 before comparing, so titles that differ only beyond that count as the same.
  const std::size_t n = std::min<std::size_t>(title[0], 31);
  // The same title again shows nothing new, and without a window there is nothing to show: the
  // widths, measured only to redraw the old and the new title, are not needed then.
  if (s->title[0] == n && std::memcmp(s->title + 1, title + 1, n) == 0) return;
  if (!s->window) {
    s->title[0] = static_cast<unsigned char>(n);
    std::memcpy(s->title + 1, title + 1, n);
    return;
  }
  // Measured before the old text is overwritten; invalidating the wider of the two clears what a
  // shorter new title leaves uncovered.
  const short before = slider_text_width(s, s->title);
  s->title[0] = static_cast<unsigned char>(n);
  std::memcpy(s->title + 1, title + 1, n);
  const short after = slider_text_width(s, s->title);
  const Rect area = slider_title_area(s, std::max(before, after));
  platform::invalidateContent(*s->window,
                              {area.left, area.top, area.right - area.left, area.bottom - area.top});
}

void set_slider_bgdrawproc(slider* s, slider_text_proc proc) {
  if (s) s->text_proc = proc;
}

void set_slider_window(slider* s, platform::Window* window) {
  if (s) s->window = window;
}

// --- fonts and widths -----------------------------------------------------------------------------

void setSliderFont() {
  if (auto label = slider_hooks().set_label_font) label();
  if (gSliderFontSize == 0) {
    std::wstring text;
    ::GetIndexString(text, 16031, 17);
    const long size = text.empty() ? 0 : std::wcstol(text.c_str(), nullptr, 10);
    // Text without a leading number and sizes of 100 or more also fall back to 10. The stored size
    // is never 0, which stands for not read yet.
    gSliderFontSize = size > 0 && size < 100 ? short(size) : 10;
  }
  // Set after the label hook so that this size overrides whatever size the hook chose.
  TextSize(gSliderFontSize);
}

void reset_slider_font() { gSliderFontSize = 0; }

short slider_space_string(const unsigned char* text, short font, short size) {
  if (!text) return 0;
  const platform::TextAndColourState saved = platform::currentTextState();
  // Fonts 3 and 4 at size 9 stand for the label and numeric slider fonts and go through the hooks;
  // other pairs are set directly. The caller's text state is put back after measuring.
  if (size == 9 && font == 3) {
    setSliderFont();
  } else if (size == 9 && font == 4) {
    if (auto numeric = slider_hooks().set_numeric_font) numeric();
  } else {
    TextFont(font);
    TextSize(size);
  }
  const short width = platform::StringWidth(text);
  platform::currentTextState() = saved;
  return width;
}

void slider_space_ind(short list, short index, short font, short size) {
  unsigned char text[256] = {};
  ::GetIndexString(text, list, index);
  slider_space = std::max(slider_space, slider_space_string(text, font, size));
}

}  // namespace palettes
