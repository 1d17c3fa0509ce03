/*
 * Runs a modal loop around one colour held in two forms, RGB and packed HLS. A press in the wheel
 * changes the HLS form and derives the RGB from it; a typed component does the reverse. The draw
 * callbacks read the shared choice each time they run, so an edit only has to update both forms
 * and redraw the wheel and the new swatch. The caller's colour is written after the loop, and only
 * on OK.
 */
#include "app/colour/ChooseColorDialog.h"

#include <cairo.h>

#include <memory>

#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "colour/PickerControls.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "raster/colour/ColourModel.h"
#include "raster/MemoryHelpers.h"

namespace {

constexpr short kDialog = 140;
constexpr int kOk = 1, kCancel = 2, kPrompt = 3, kWheel = 4, kRed = 6, kGreen = 8, kBlue = 10, kOld = 11,
              kNew = 12;
// In the order of the bytes from high to low, which show_fields uses to work out its shifts.
constexpr int kFields[3] = {kRed, kGreen, kBlue};
constexpr short kWatchCursor = 4, kArrowCursor = -1;
// The triangle inside the ring, in the wheel's coordinates: its apex on the right.
constexpr Rect kTriangle{30, 55, 151, 160};
constexpr short kMarker = 9;

// The chooser's colour, as RGB and as the HLS its controls work in.
struct Choice {
  // In hls the hue is the top byte, saturation bits 16 to 23 and lightness bits 8 to 15; edits
  // leave the lowest byte as it was.
  std::uint32_t rgb = 0, hls = 0;
  // Both buffers are made and freed by choose_local_color; the drawing and hit-testing functions
  // only borrow them.
  char** ring = nullptr;
  char** triangle = nullptr;
};

::Rect bounds_of(const platform::Rect& r) {
  // The raster rectangle lists top, left, bottom, right, so y goes first: x 10, y 20, width 200,
  // height 180 becomes 20, 10, 200, 210.
  return ::Rect{short(r.y), short(r.x), short(r.y + r.height), short(r.x + r.width)};
}
::Rect triangle_bounds(const platform::Rect& wheel) {
  return ::Rect{short(wheel.y + kTriangle.top), short(wheel.x + kTriangle.left),
                short(wheel.y + kTriangle.bottom), short(wheel.x + kTriangle.right)};
}

void set_rgb(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Paints a pic buffer at (x, y) through the mask its pixels' top bytes hold.
void paint_pic(cairo_t* cr, char** pic, int x, int y) {
  const int w = pic_columns(pic), h = pic_rows(pic);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // Cairo may pad its rows, so the output steps by the stride in bytes, while the pic buffer is
  // read as tightly packed rows.
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const std::uint32_t* in = pic_pixels(pic);
  for (int row = 0; row < h; ++row) {
    auto* out = reinterpret_cast<std::uint32_t*>(data + row * stride);
    for (int c = 0; c < w; ++c) {
      // The top byte is a mask, 0 for opaque and 255 for clear, the opposite of Cairo's alpha.
      // Cairo also wants the colours multiplied by alpha: 0x7FFF0000 has alpha 128, its red
      // becomes (255 * 128 + 127) / 255 = 128, and the pixel is written as 0x80800000.
      const std::uint32_t p = in[row * w + c], a = 255 - (p >> 24);
      auto pm = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
      out[c] = a << 24 | pm(16) | pm(8) | pm(0);
    }
  }
  // The pixels were written behind Cairo's back, so it has to be told before it paints from them.
  cairo_surface_mark_dirty(s);
  cairo_set_source_surface(cr, s, x, y);
  cairo_paint(cr);
  // This gives up only the local reference; the context holds its own while the surface is its
  // source.
  cairo_surface_destroy(s);
}

void marker(cairo_t* cr, const ::Rect& r) {
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0, radius = kMarker / 2.0 - 1;
  cairo_arc(cr, cx, cy, radius, 0, 6.2832);
  set_rgb(cr, 0x000000);
  cairo_set_line_width(cr, 2);
  // The path is kept so that a thinner white line can go over the black one, leaving dark edges
  // that show on light and dark colours alike.
  cairo_stroke_preserve(cr);
  set_rgb(cr, 0xFFFFFF);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void draw_wheel(platform::Dialog& d, Choice& c, cairo_t* cr) {
  const platform::Rect r = d.itemRect(kWheel);
  paint_pic(cr, c.ring, r.x, r.y);
  std::uint32_t* p = pic_pixels(c.triangle);
  // Cleared to fully masked before each recalculation, so that no pixel of the previous hue can be
  // left over.
  std::fill(p, p + long(pic_rows(c.triangle)) * pic_columns(c.triangle), 0xFF000000u);
  triangle_calc(c.triangle, std::uint8_t(c.hls >> 24));
  paint_pic(cr, c.triangle, r.x + kTriangle.left, r.y + kTriangle.top);
  const ::Rect ind{0, 0, kMarker, kMarker};
  marker(cr, color_ring_ind_rect(bounds_of(r), ind, std::uint8_t(c.hls >> 24)));
  marker(cr, triangle_ind_rect(triangle_bounds(r), ind, std::uint8_t(c.hls >> 16), std::uint8_t(c.hls >> 8)));
}

void draw_swatch(platform::Dialog& d, int item, std::uint32_t rgb, cairo_t* cr) {
  const platform::Rect r = d.itemRect(item);
  // The half pixel puts the one-pixel outline on pixel centres, so it is sharp: an item 20 wide at
  // x 10 has its edges at 10.5 and 29.5, inside its own bounds.
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  set_rgb(cr, rgb);
  cairo_fill_preserve(cr);
  set_rgb(cr, 0x000000);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

bool inside(char** pic, int x, int y) {
  if (x < 0 || y < 0 || x >= pic_columns(pic) || y >= pic_rows(pic)) return false;
  // A fully masked pixel does not count, so a press is judged by the drawn shape and not by the
  // buffer's rectangle.
  return (pic_pixels(pic)[y * pic_columns(pic) + x] >> 24) != 0xFF;
}

void show_fields(platform::Dialog& d, const Choice& c) {
  // The shifts are 16, 8 and 0, so 0x3366CC shows as 51, 102 and 204.
  for (int i = 0; i < 3; ++i) d.setItemText(kFields[i], std::to_string((c.rgb >> (16 - 8 * i)) & 0xFF));
}

// A press in the wheel: the triangle sets saturation and lightness, the ring the hue.
bool press_wheel(platform::Dialog& d, Choice& c, Point press) {
  const platform::Rect r = d.itemRect(kWheel);
  const int x = press.h - r.x, y = press.v - r.y;
  if (inside(c.triangle, x - kTriangle.left, y - kTriangle.top)) {
    const SatLight sl = triangle_value(x - kTriangle.left - 1, y - kTriangle.top - 1,
                                       kTriangle.bottom - kTriangle.top, kTriangle.right - kTriangle.left);
    // The hue is kept and two bytes are replaced: 0x55804000 with saturation 0xFF and lightness
    // 0x20 becomes 0x55FF2000.
    c.hls = (c.hls & 0xFF0000FF) | std::uint32_t(sl.saturation) << 16 | std::uint32_t(sl.lightness) << 8;
  } else if (inside(c.ring, x, y)) {
    // The ring is measured in the dialog's coordinates, with the press as it came, unlike the
    // triangle, which is measured from its own corner.
    const short cx = short(r.x + r.width / 2), cy = short(r.y + r.height / 2);
    c.hls = (c.hls & 0x00FFFFFF) | std::uint32_t(ring_hue_at(short(cx - 1), short(cy - 1), press.h, press.v))
                                       << 24;
  } else {
    return false;
  }
  // The HLS form is not recomputed from this, so the chosen hue is kept even when the colour has
  // become a grey that has none.
  c.rgb = hsv2rgb(c.hls) & 0xFFFFFF;
  return true;
}

}  // namespace

int color_component_from_text(const std::string& text) {
  // The limit of three characters also keeps the sum at 999 or less, so it cannot overflow. "007"
  // gives 7, while "256" and "-1" give -1.
  if (text.empty() || text.size() > 3) return -1;
  int n = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return -1;
    n = n * 10 + (ch - '0');
  }
  return n <= 255 ? n : -1;
}

bool choose_local_color(std::uint32_t rgb, std::uint32_t* out, const char* prompt, const Point* where) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host || !out) return false;
  CCursor::set_cursor(kWatchCursor);
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(*host, kDialog);
  // Set back before the result is tested, so a dialog that could not be made does not leave the
  // watch showing.
  CCursor::set_cursor(kArrowCursor);
  if (!d) return false;
  if (where && (where->h != 0 || where->v != 0)) d->moveContentTo({where->h, where->v});
  Choice c;
  c.rgb = rgb & 0xFFFFFF;
  c.hls = rgb2hsv(c.rgb);
  const platform::Rect wheel = d->itemRect(kWheel);
  c.ring = make_new_pic(short(wheel.height), short(wheel.width));
  c.triangle = make_new_pic(short(kTriangle.bottom - kTriangle.top), short(kTriangle.right - kTriangle.left));
  // Either buffer may have failed alone, so whichever was made is freed.
  if (!c.ring || !c.triangle) {
    if (c.ring) FullDisposeHandle(c.ring);
    if (c.triangle) FullDisposeHandle(c.triangle);
    return false;
  }
  hue_ring_calc(c.ring);
  std::fill(pic_pixels(c.triangle),
            pic_pixels(c.triangle) + long(pic_rows(c.triangle)) * pic_columns(c.triangle), 0xFF000000u);
  triangle_calc(c.triangle, std::uint8_t(c.hls >> 24));
  d->setItemText(kPrompt, prompt ? prompt : "");
  // The wheel and the new swatch refer to the live choice and follow each edit; the old swatch
  // copies rgb and keeps the opening colour.
  d->setUserItemDraw(kWheel, [&c](platform::Dialog& dlg, int, cairo_t* cr) { draw_wheel(dlg, c, cr); });
  d->setUserItemDraw(
      kOld, [rgb](platform::Dialog& dlg, int item, cairo_t* cr) { draw_swatch(dlg, item, rgb, cr); });
  d->setUserItemDraw(
      kNew, [&c](platform::Dialog& dlg, int item, cairo_t* cr) { draw_swatch(dlg, item, c.rgb, cr); });
  show_fields(*d, c);
  Point press{0, 0};
  const platform::ModalFilter filter = PressNotingModalFilter(press);
  d->show();
  bool ok = false;
  for (;;) {
    const int hit = d->modal(filter);
    if (hit == kCancel || hit <= 0) break;
    if (hit == kOk) {
      ok = true;
      break;
    }
    if (hit == kWheel) {
      // A press outside both the ring and the triangle changes nothing, so the redraw is skipped.
      if (!press_wheel(*d, c, press)) continue;
      show_fields(*d, c);
    } else if (hit == kRed || hit == kGreen || hit == kBlue) {
      const int n = color_component_from_text(d->itemText(hit));
      if (n < 0) continue;  // the field keeps what was typed; the colour waits for a value
      const int shift = hit == kRed ? 16 : hit == kGreen ? 8 : 0;
      // Only the edited component's byte is replaced: green set to 255 turns 0x3366CC into
      // 0x33FFCC. The fields are not rewritten here, which leaves the user's typing as it is.
      c.rgb = (c.rgb & ~(0xFFu << shift)) | std::uint32_t(n) << shift;
      c.hls = rgb2hsv(c.rgb);
    } else {
      continue;
    }
    d->drawItem(kWheel);
    d->drawItem(kNew);
  }
  // Every way out of the loop is a break, so OK and Cancel both pass through here.
  FullDisposeHandle(c.ring);
  FullDisposeHandle(c.triangle);
  if (ok) *out = c.rgb;
  return ok;
}
