/*
 * Paints a palette in stages: objects draw in mode 2 into one scratch buffer that is copied to the
 * window, then in mode 3 with the window as target, and the chrome comes last. draw_palette()
 * narrows the requested area to the content and sets palette_clip() before each stage. That clip
 * is shared state, so SavedClip restores it on every way out, including the recursive calls made
 * when no scratch buffer can be had.
 */
#include "palettes/windows/PaletteDrawing.h"

#include <algorithm>
#include <optional>

#include "palettes/PaletteObj.h"
#include "palettes/PaletteObjectIterator.h"
#include "palettes/windows/PaletteResizing.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/PalettesState.h"
#include "palettes/WindowObjects.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ScreenMetrics.h"
#include "platform/windows/Window.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr short kScrollBarType = 21;

Rect sect(Rect a, const Rect& b) {
  intersect_rect(b, a);
  return a;
}

// Puts the palette drawing's clip back as it was when the scope began.
class SavedClip {
 public:
  SavedClip() : saved_(palette_clip()) {}
  ~SavedClip() { palette_clip() = saved_; }
  // Copying is off because a copy would put the clip back a second time, at the end of its own
  // life.
  SavedClip(const SavedClip&) = delete;
  SavedClip& operator=(const SavedClip&) = delete;

 private:
  std::optional<Rect> saved_;
};

void erase(platform::Window& window, const Rect& r) {
  PalettePort port(window);
  fill_rect(port, r, theme_brush_colour(kBrushDialogBackground));
}

// The objects of both lists, the palette's own first, as draw_palette visits them.
template <typename F>
void for_each_object(palette* p, bool own_list, F&& f) {
  TPaletteObjectIterator it;
  // Without a current state the second list counts as empty; it does not fall back to the
  // palette's own objects, which would then be drawn twice.
  if (own_list) it.Init(p, nullptr);
  else if (p->current_state) it.Init(p, p->current_state);
  else return;
  for (palette_obj* o = nullptr; it.Next(o);) f(o);
}

// The rectangle the current state's objects (the palette's own without a state) cover, starting
// from an inverted rectangle so that no object leaves it empty.
Rect objects_union(palette* p, const Rect& port) {
  // In a port 100 high and 200 wide this starts as top 100, left 200, bottom 0, right 0; a single
  // object at top 10, left 20, bottom 30, right 60 replaces all four sides with its own.
  Rect u{port.bottom, port.right, 0, 0};
  for_each_object(p, p->current_state == nullptr, [&](palette_obj* o) {
    u.top = std::min(u.top, o->rect.top);
    u.left = std::min(u.left, o->rect.left);
    u.bottom = std::max(u.bottom, o->rect.bottom);
    u.right = std::max(u.right, o->rect.right);
  });
  return u;
}

// The pic buffer onto the window at `at` (content coordinates), its top bytes ignored.
void copy_to_window(platform::Window& window, char** pic, const Rect& at) {
  const int w = pic_columns(pic), h = pic_rows(pic);
  // Cairo borrows the pixels instead of copying them, so the painting is finished and the surface
  // destroyed before the caller disposes of the buffer. Rows are packed at four bytes a pixel: 50
  // columns make a stride of 200.
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pic_pixels(pic)), CAIRO_FORMAT_RGB24, w, h, w * 4);
  {
    PalettePort port(window);
    cairo_set_source_surface(port, image, at.left, at.top);
    cairo_rectangle(port, at.left, at.top, w, h);
    cairo_fill(port);
  }
  cairo_surface_destroy(image);
}

void draw_chrome(palette* p, platform::Window& window, const Rect& port, const Rect& content,
                 const Rect& area) {
  PalettePort cr(window);
  const std::uint32_t frame = theme_brush_colour(kBrushButtonFrame);
  if (p->flags & (kPaletteGrowBox | kPaletteBottomStrip)) {
    // Erase what lies outside the content (and outside a scroll-bar column) within the area.
    const Rect outer = sect(port, area);
    // The clip to `outer` keeps a partial repaint from erasing anything beyond the requested area.
    cairo_save(cr);
    cairo_rectangle(cr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
    cairo_clip(cr);
    // Under the even-odd rule the content rectangle becomes a hole in the port rectangle, so the
    // fill reaches only the margin between them; where the two coincide nothing is filled. A
    // scroll-bar column clear of the content makes a second hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, port.left, port.top, port.right - port.left, port.bottom - port.top);
    cairo_rectangle(cr, content.left, content.top, content.right - content.left,
                    content.bottom - content.top);
    if (p->flags & kPaletteScrollBar)
      cairo_rectangle(cr, port.right - platform::kScrollBarWidth, content.top, platform::kScrollBarWidth,
                      content.bottom - content.top);
    set_rgb(cr, theme_brush_colour(kBrushDialogBackground));
    cairo_fill(cr);
    // This drops both the clip and the fill rule, so the grow box and the frame below are drawn
    // whole, however small the area is.
    cairo_restore(cr);
    if (p->flags & kPaletteGrowBox) draw_theme_grow_box(cr, Point{port.bottom, port.right});
    // The frame is widened by one pixel to run just outside the content on the left, top and
    // right. Its bottom edge moves out only with a scroll bar; otherwise it stays level with the
    // content's.
    Rect f = content;
    f.top = short(f.top - 1);
    f.left = short(f.left - 1);
    f.right = short(f.right + 1);
    if (p->flags & kPaletteScrollBar) f.bottom = short(f.bottom + 1);
    frame_rect(cr, f, frame);
  } else if (p->flags & kScoreCardPalette) {
    frame_rect(cr, Rect{short(port.top - 1), port.left, port.bottom, port.right}, frame);
  }
}

}  // namespace

void draw_palette(palette* p, const Rect* given, unsigned options) {
  if (!p || !p->window || !p->window->visible()) return;
  // A palette with a state number set but no state record is not drawn at all, not even its
  // chrome.
  if (p->state != 0 && !p->current_state) return;
  platform::Window& window = *p->window;
  SavedClip saved;
  palettes_state.text_disabled_color = 0x777777;
  const platform::Rect c = platform::contentRect(window);
  const Rect port{0, 0, short(c.height), short(c.width)};
  Rect area = given ? *given : port;
  // When this window is the current edit window, a request for the whole of it shrinks to the
  // rectangle its objects cover. A partial request is left as given.
  auto current_edit = window_object_hooks().current_edit_window;
  if (current_edit && current_edit() == &window && area.top == port.top && area.left == port.left &&
      area.bottom == port.bottom && area.right == port.right)
    area = objects_union(p, port);
  Rect content = port;
  palette_get_content_rect(p, content);
  if (!(options & kDrawChromeOnly) && rects_overlap(area, content)) {
    const Rect clip = sect(area, content);
    // The buffer is only as large as the clip, and its first pixel is the clip's top left corner;
    // objects are handed &clip so that they can shift their drawing by it.
    char** offscreen = quick_make_new_pic(short(clip.bottom - clip.top), short(clip.right - clip.left));
    if (!offscreen) {
      // Without a buffer the area is halved by rows and each half drawn in its own call: rows 0 to
      // 100 become 0 to 50 and 50 to 100, with no row missed or shared. Each half also draws its
      // chrome, so this call returns without doing so.
      const short mid = short((area.top + area.bottom) / 2);
      if (area.bottom - area.top <= 1) {
        // Not even one row can be had: halving would give the same row again.
        palette_clip() = clip;
        erase(window, clip);
        return;
      }
      Rect upper = area, lower = area;
      upper.bottom = mid;
      lower.top = mid;
      draw_palette(p, &upper, 0);
      draw_palette(p, &lower, 0);
      return;
    }
    palette_clip() = clip;
    background_fill(offscreen, 0, 0);
    // One object reporting that it drew is enough to need the copy. draw() stands to the left of
    // ||, since the other way round the first success would keep the remaining objects from being
    // drawn.
    bool drew = false;
    for (bool own : {true, false})
      for_each_object(p, own, [&](palette_obj* o) { drew = o->draw(offscreen, &clip, 2) || drew; });
    if (drew) copy_to_window(window, offscreen, clip);
    else erase(window, clip);
    dispose_quick_pic();
    for_each_object(p, true, [&](palette_obj* o) {
      // A scroll bar gets the whole area because in a score-card palette it lies outside the
      // content rectangle that `clip` is cut to.
      Rect r = o->type == kScrollBarType ? area : clip;
      palette_clip() = sect(r, o->update_rect);
      o->draw(offscreen, &r, 3);
    });
    for_each_object(p, false, [&](palette_obj* o) {
      // Here the rectangle handed to the object is itself cut to its update_rect, and scroll bars
      // get no exception.
      Rect r = sect(clip, o->update_rect);
      palette_clip() = r;
      o->draw(offscreen, &r, 3);
    });
  }
  // The chrome lies around the content, so a clip left from the last object would cut it away.
  palette_clip().reset();
  draw_chrome(p, window, port, content, area);
}

void background_fill(char** picture, short top, short left) {
  if (!picture) return;
  char** pattern = palettes_state.palette_background;
  if (!pattern) {
    // No pattern loaded: the plain dialog background, never what the shared buffer held before.
    const Rect whole = pic_bounds(picture);
    fill_pic_rect(picture, &whole, theme_brush_colour(kBrushDialogBackground));
    return;
  }
  // The shared shift moves the pattern vertically only: top 20 with a shift of 5 gives v 15, while
  // h is left unchanged.
  const short h = left, v = short(top - palettes_state.gPalettePatternShift);
  if (palettes_state.palette_background_8bit) fill_pic_with_pic8_pattern(picture, h, v, pattern);
  else fill_pic_with_pic_pattern(picture, h, v, pattern);
}

void palette_fill_rect(char** picture, const Rect* area, const Rect* rect, unsigned long colour) {
  if (!picture || !area || !rect || !rects_overlap(*rect, *area)) return;
  // With the area at top 10, left 10, bottom 50, right 50 and a rectangle at top 0, left 20,
  // bottom 30, right 100, the common part is 10, 20, 30, 50, and in the buffer 0, 10, 20, 40.
  Rect r = sect(*rect, *area);
  offset_rect(r, short(-area->left), short(-area->top));
  fill_pic_rect(picture, &r, colour);
}

void xor_gray_rect(platform::Window* port, platform::Window*, const Rect* rect) {
  if (!port || !rect) return;
  // The outline is larger than the rectangle, mostly at the top: 100, 50, 200, 150 (top, left,
  // bottom, right) becomes 87, 49, 202, 152. Right and bottom are exclusive, so the lines run at
  // 151 and 201 before the content origin is added.
  Rect r = *rect;
  inset_rect(r, -1, -1);
  r.top = short(r.top - 12);
  r.bottom = short(r.bottom + 1);
  r.right = short(r.right + 1);
  const platform::Point o = platform::contentOrigin(*port);
  const int left = o.x + r.left, top = o.y + r.top, right = o.x + r.right - 1, bottom = o.y + r.bottom - 1;
  const platform::Surface& s = port->surface();
  // The grey pattern keeps to the port's own coordinates.
  port->overlay().drawPolyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true,
                               {0, 0, s.width(), s.height()}, platform::XorPen{true, o});
}

}  // namespace palettes
