// Drawing the legacy slider: frames, track, value bar, arrow boxes, thumb, title and readout.

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "palettes/sliders/LegacySlider.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/sliders/SliderText.h"
#include "palettes/sliders/SliderThumbs.h"
#include "palettes/windows/ThemeText.h"
#include "platform/surfaces/Text.h"
#include "platform/surfaces/TextState.h"
#include "platform/windows/Window.h"

namespace palettes {

namespace {

constexpr unsigned long kUpperGray = 0xAAAAAA;
constexpr unsigned long kLightGray = 0xDDDDDD;
constexpr unsigned long kMidGray = 0x777777;
constexpr unsigned long kWhite = 0xFFFFFF;
constexpr unsigned long kBlack = 0x000000;

unsigned long value_colour() { return IsGraphite() ? 0x647383 : 0x87B9E7; }

Rect intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
              std::min(a.right, b.right)};
}

Rect outset(Rect r, short d) {
  return Rect{short(r.top - d), short(r.left - d), short(r.bottom + d), short(r.right + d)};
}

void set_colour(cairo_t* cr, unsigned long colour) {
  cairo_set_source_rgb(cr, double((colour >> 16) & 0xFF) / 255.0, double((colour >> 8) & 0xFF) / 255.0,
                       double(colour & 0xFF) / 255.0);
}

void paint(cairo_t* cr, const Rect& r, unsigned long colour) {
  // Empty or reversed rectangles have to stop here, since cairo would fill a path of negative
  // width mirrored. With the indicator at the slide's far end, the light part of the track is such
  // an empty one.
  if (r.right <= r.left || r.bottom <= r.top) return;
  set_colour(cr, colour);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
}

// A one-pixel frame inside `r`.
void frame(cairo_t* cr, const Rect& r, unsigned long colour) {
  paint(cr, Rect{r.top, r.left, short(r.top + 1), r.right}, colour);
  paint(cr, Rect{short(r.bottom - 1), r.left, r.bottom, r.right}, colour);
  paint(cr, Rect{r.top, r.left, r.bottom, short(r.left + 1)}, colour);
  paint(cr, Rect{r.top, short(r.right - 1), r.bottom, r.right}, colour);
}

// The triangle of an arrow box in one-pixel columns: from `x` outwards (`dx` -1 or +1), each
// pair of columns one pixel shorter at both ends than the pair before.
void triangle(cairo_t* cr, const slider* s, short x, short dx, unsigned long colour) {
  short top = short(s->track_rect.top + 1), bottom = short(s->track_rect.bottom - 1);
  paint(cr, Rect{top, x, bottom, short(x + 1)}, colour);
  for (;;) {
    ++top;
    --bottom;
    if (bottom <= top) break;
    for (int i = 0; i < 2; ++i) {
      x = short(x + dx);
      paint(cr, Rect{top, x, bottom, short(x + 1)}, colour);
    }
  }
}

Rect left_box(const slider* s) {
  return Rect{s->track_rect.top, s->track_rect.left, s->track_rect.bottom, s->slide_rect.left};
}
Rect right_box(const slider* s) {
  return Rect{s->track_rect.top, s->slide_rect.right, s->track_rect.bottom, s->track_rect.right};
}

void draw_thumb(cairo_t* cr, const slider* s, short position) {
  const ThumbPixels& pixels = s->disabled ? kDisabledThumb : IsGraphite() ? kGraphiteThumb : kBlueThumb;
  const ThumbMask& mask = s->disabled ? kDisabledThumbMask : kThumbMask;
  cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kThumbWidth, kThumbHeight);
  if (cairo_surface_status(thumb) == CAIRO_STATUS_SUCCESS) {
    // Cairo wants a flush before its pixels are written directly and mark_dirty afterwards, or it
    // may go on using what it held before.
    cairo_surface_flush(thumb);
    unsigned char* data = cairo_image_surface_get_data(thumb);
    const int stride = cairo_image_surface_get_stride(thumb);
    for (int y = 0; y < kThumbHeight; ++y)
      for (int x = 0; x < kThumbWidth; ++x) {
        const std::size_t i = std::size_t(y * kThumbWidth + x);
        // ARGB32 holds premultiplied colour: an opaque pixel keeps its RGB as it is, and a
        // transparent one must be zero throughout. Rows are found by the stride, which counts
        // bytes and may exceed the row's pixels.
        reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = mask[i] ? 0xFF000000u | pixels[i] : 0u;
      }
    cairo_surface_mark_dirty(thumb);
    // Copied through its mask into the rectangle under the indicator, as a copy scales.
    const short x = short(s->slide_rect.left + position);
    // Ten pixels wide from 4 left of the indicator's x, and 3 pixels past the slide above and
    // below: a slide 12 high gives a picture 18 high, stretched from 13.
    const double left = x - 4, top = s->slide_rect.top - 3;
    const double width = 10, height = s->slide_rect.bottom + 3 - top;
    cairo_save(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, width / kThumbWidth, height / kThumbHeight);
    cairo_set_source_surface(cr, thumb, 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the surface has become
    // the source. Nearest keeps the outline hard instead of blending it with the transparent
    // pixels around it.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_surface_destroy(thumb);
}

}  // namespace

short slider_text_width(const slider* s, const unsigned char* text) {
  if (s->text_proc) return s->text_proc(nullptr, nullptr, true, 0, 0, text, 0);
  // The text state is shared, so the change made by setSliderFont is undone from this copy before
  // returning.
  const platform::TextAndColourState saved = platform::currentTextState();
  setSliderFont();
  const short width = platform::StringWidth(text);
  platform::currentTextState() = saved;
  return width;
}

void slider_draw_text(slider* s, const unsigned char* text, short x, short baseline, unsigned long colour) {
  if (!s->window || !text || !text[0]) return;
  PalettePort cr(*s->window);
  const short size = platform::currentTextState().size;
  platform::FontSpec spec;
  // Only the size is taken from the current text state, so callers set the font first; a size of
  // zero or less falls back to the standard one.
  spec.size = size > 0 ? size : platform::kStandardTextSize;
  platform::drawText(cr, pascal_to_utf8(text), x, baseline, spec,
                     0xFF000000u | std::uint32_t(colour & 0xFFFFFF));
}

void slider_erase(slider* s, const Rect& area) {
  if (!s->window) return;
  const RGBColor back = platform::currentTextState().back;
  PalettePort cr(*s->window);
  paint(cr, area,
        (unsigned long)(back.red >> 8) << 16 | (unsigned long)(back.green >> 8) << 8 | (back.blue >> 8));
}

// A null `clip` draws everything. Otherwise the bar is cut to the clip's columns and an arrow box
// outside them is not repainted, while the frames and the thumb are drawn either way. `p` counts
// pixels from the slide's left edge.
void draw_legacy_slider(slider* s, Rect* clip, short p) {
  if (!s || !s->window) return;
  PalettePort cr(*s->window);
  const unsigned long value = value_colour();
  const Rect& track = s->track_rect;
  const Rect& slide = s->slide_rect;
  frame(cr, outset(track, 3), kUpperGray);
  frame(cr, outset(track, 2), s->disabled ? kUpperGray : kWhite);
  if (s->disabled) {
    paint(cr, outset(track, 1), kUpperGray);
  } else {
    frame(cr, outset(track, 1), value);
    // This full fill also covers the arrow boxes, which are repainted below. With a clip, only the
    // part right of the indicator is filled, so a box that is skipped keeps its picture.
    if (!clip) paint(cr, track, kLightGray);
    else paint(cr, Rect{track.top, short(slide.left + p), track.bottom, slide.right}, kLightGray);
  }
  // The value bar (no caller gives a picture in its place).
  if (p != 0) {
    Rect bar{slide.top, slide.left, slide.bottom, short(slide.left + p)};
    if (clip) {
      // With slide.left 20, p 30 and a clip from 40 to 60, the bar from 20 to 50 is cut to 40 to
      // 50.
      bar.left = std::max(bar.left, clip->left);
      bar.right = std::min(bar.right, clip->right);
    }
    if (bar.right > bar.left) paint(cr, bar, value);
  }
  const unsigned long arrow = s->disabled ? kMidGray : kBlack;
  auto outside_clip = [clip](const Rect& box) {
    return clip && (box.right <= clip->left || box.left >= clip->right);
  };
  if (!outside_clip(left_box(s))) {
    // Repainting shows the box unpressed, so the flag has to follow: track_slider_arrow inverts
    // the box only when the flag changes, and a stale flag would put the two out of step.
    s->left_hilited = false;
    if (!s->disabled) paint(cr, left_box(s), kWhite);
    triangle(cr, s, short(slide.left - 3), -1, arrow);
  }
  if (!outside_clip(right_box(s))) {
    s->right_hilited = false;
    if (!s->disabled) paint(cr, right_box(s), kWhite);
    // A column is named by its left edge, so +2 here and -3 on the other side both leave two
    // pixels free beside the slide.
    triangle(cr, s, short(slide.right + 2), +1, arrow);
  }
  // The thumb comes last because it reaches over the bar and, near the ends, over the arrow boxes.
  draw_thumb(cr, s, p);
}

void draw_slider_partial(slider* s, Rect* clip, short position) {
  if (!s) return;
  draw_legacy_slider(s, clip, position);
  if (s->has_title) draw_slider_title(s);
}

void draw_slider(slider* s) {
  if (!s || !s->value) return;
  // Position and indicator_rect are worked out afresh from the value; track_slider later tests
  // presses against that rectangle.
  s->position = slider_position_for(s, *s->value);
  s->indicator_rect = slider_indicator_rect(s, s->position);
  draw_slider_partial(s, nullptr, s->position);
  // With a title, draw_slider_title has already drawn the readout as its last step.
  if (!s->has_title) draw_readout(s);
}

void draw_slider_title(slider* s) {
  if (!s) return;
  // A slider of no window (a card's that is not shown yet) draws nothing: its title is not measured.
  if (!s->window && !s->text_proc) {
    draw_readout(s);
    TextFont(0);
    TextSize(12);
    return;
  }
  const short w = slider_text_width(s, s->title);
  const Rect area = slider_title_area(s, w);
  // A title of its own rectangle starts at its left edge and sits on its bottom; otherwise it ends
  // five pixels before the track, on the track's baseline.
  const bool own = s->title_rect.right > s->title_rect.left && s->title_rect.bottom > s->title_rect.top;
  // With the track at 100 and a title 40 wide, the title starts at 55.
  const short x = own ? area.left : short(s->track_rect.left - w - 5);
  const short baseline = own ? short(area.bottom - 2) : s->track_rect.bottom;
  const unsigned long colour = s->disabled ? kMidGray : kBlack;
  if (!s->text_proc) {
    const platform::TextAndColourState saved = platform::currentTextState();
    setSliderFont();
    slider_erase(s, area);
    slider_draw_text(s, s->title, x, baseline, colour);
    platform::currentTextState() = saved;
  } else {
    Rect a = area;
    s->text_proc(s->owner, &a, true, x, baseline, s->title, s->disabled ? 0x777777 : 0);
  }
  draw_readout(s);
  // draw_readout can leave the slider font set, so the port goes back to font 0 at size 12.
  TextFont(0);
  TextSize(12);
}

void draw_readout(slider* s) {
  if (!s || s->disabled || !s->show_readout) return;
  setSliderFont();
  const long value = s->value ? *s->value : s->min;
  s->last_shown = value;
  if (!s->report) return;
  unsigned char text[256] = {};
  s->report(value, text, true);
  Rect area = slider_readout_area(s);
  const short x = short(s->track_rect.right + 7);
  if (!s->text_proc) {
    slider_erase(s, area);
    // The text is kept to the readout's area within whatever clip was already set, and that clip
    // is put back afterwards.
    const std::optional<Rect> saved = palette_clip();
    if (s->owner) palette_clip() = saved ? intersect(*saved, area) : area;
    slider_draw_text(s, text, x, s->track_rect.bottom, kBlack);
    palette_clip() = saved;
  } else {
    s->text_proc(s->owner, &area, true, x, s->track_rect.bottom, text, 0);
  }
  // A single character counts as two: "5" and "12" both give 2, while "100%" gives 4.
  s->readout_chars = text[0] == 1 ? 2 : text[0];
}

}  // namespace palettes
