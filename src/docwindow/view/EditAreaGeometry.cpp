// The edit area's view geometry: the scrollable raster around the rotated and
// scaled picture, the part of it in view, where the picture lands in the
// window, and scrolling.
#include <algorithm>
#include <cstdlib>

#include "docwindow/DocWindowHooks.h"
#include "docwindow/view/MosaicMarks.h"
#include "docwindow/view/PixelAlignedView.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/display/DrawPicture.h"
#include "picture/records/RectOps.h"
#include "picture/hooks/WindowBackground.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/Window.h"
#include "selection/marquee/MarqueeDrawing.h"

namespace {

constexpr int32_t kFixedOne = 0x10000;
// Window rectangles have 16-bit edges, so larger values are limited to this before they are
// narrowed.
constexpr int32_t kLargestWindowCoordinate = 32767;
constexpr int32_t kProvisionalRasterSide = 30000;

int32_t heightOf(Rect const& r) { return int32_t(r.bottom) - r.top; }
int32_t widthOf(Rect const& r) { return int32_t(r.right) - r.left; }

}  // namespace

void TsryEditArea::set_view_transform() {
  set_view_transform_inval(true);
  // The ants' bitmaps hold the outline in window pixels: they are traced again for the new view.
  inval_marquee_bits();
}

// Passing false leaves the window's pixels valid, which move_window needs because it scrolls them
// instead of drawing everything again.
void TsryEditArea::set_view_transform_inval(bool invalidate) {
  set_view_transform_canvas();
  if (invalidate) Invalidate();
}

// The order matters: the raster size has to be final before the picture's centre is converted,
// since raster positions are measured from the scroll area's centre, and compute_edit_rect then
// subtracts the visible origin set here.
void TsryEditArea::set_view_transform_canvas() {
  init_pixel_aligned_view_transforms(*doc);
  compute_raster_rect();
  Rect const& port = doc->content_rect;
  const int32_t h = heightOf(port), w = widthOf(port);
  long_point c{};
  picture_fixed_to_raster_long(doc->picture_center, &c);
  long_rect& visible = doc->visible_rect;
  visible.top = std::max<int32_t>(0, c.v - h / 2);
  visible.left = std::max<int32_t>(0, c.h - w / 2);
  visible.bottom = visible.top + h;
  // The view slides back by what sticks out and keeps its size. In a raster 1000 high, a port of
  // 400 centred at 900 first gets 700 to 1100, then 600 to 1000.
  if (visible.bottom > doc->raster_height) {
    visible.top -= visible.bottom - doc->raster_height;
    visible.bottom = doc->raster_height;
  }
  visible.right = visible.left + w;
  if (visible.right > doc->raster_width) {
    visible.left -= visible.right - doc->raster_width;
    visible.right = doc->raster_width;
  }
  compute_edit_rect();
  screen_bounding_rect(&doc->selection_bounds, &doc->screen_bounds);
}

void TsryEditArea::compute_raster_rect() {
  Rect const& port = doc->content_rect;
  // The margin is four fifths of the port on each side: a port 500 high gives 400, so a picture
  // box 300 high makes a raster 1100 high.
  doc->margin_v = 4 * heightOf(port) / 5;
  doc->margin_h = 4 * widthOf(port) / 5;
  // Raster positions are measured from the scroll area's centre, so measuring the picture
  // needs a provisional size first.
  doc->raster_height = doc->raster_width = kProvisionalRasterSide;
  long_rect box{};
  raster_bounding_longrect(nullptr, &box);
  doc->scroll_area_top = doc->scroll_area_left = 0;
  doc->raster_height = (box.bottom - box.top) + 2 * doc->margin_v;
  doc->raster_width = (box.right - box.left) + 2 * doc->margin_h;
  // Scaled down by this divisor, the longer side fits in 16 bits: 30000 gives 1, while 40000 gives
  // 2 and so 20000 steps. MoveViewport multiplies by it to get back to raster pixels.
  doc->scroll_divisor = int16_t(std::max(doc->raster_height, doc->raster_width) / 32767 + 1);
}

void TsryEditArea::compute_edit_rect() {
  long_rect box{};
  raster_bounding_longrect(nullptr, &box);
  int32_t top = box.top - doc->visible_rect.top, bottom = box.bottom - doc->visible_rect.top;
  int32_t left = box.left - doc->visible_rect.left, right = box.right - doc->visible_rect.left;
  // Noted before the clamp, because afterwards a limited edge can no longer be told from a real
  // one.
  const bool overflowH = left <= -kLargestWindowCoordinate || right >= kLargestWindowCoordinate;
  const bool overflowV = top <= -kLargestWindowCoordinate || bottom >= kLargestWindowCoordinate;
  auto limit = [](int32_t v) { return std::clamp(v, -kLargestWindowCoordinate, kLargestWindowCoordinate); };
  top = limit(top), bottom = limit(bottom), left = limit(left), right = limit(right);
  if (doc->is_scratch_pad) {
    EditPad const& pad = kEditPads[1];
    left += pad.left, right += pad.left, top += pad.top, bottom += pad.top;
  }
  Rect const picture{short(top), short(left), short(bottom), short(right)};
  // An all-zero rectangle stands for no picture in view, and draw_gray_area tests for exactly
  // that.
  if (!sect_rect(picture, doc->content_rect, &doc->edit_rect)) doc->edit_rect = Rect{0, 0, 0, 0};
  if (doc->zoom >= kFixedOne || doc->rotation != 0) return;
  // Reduced and upright: keep the grey area flush with the picture's own edges.
  Point last{short(doc->height - 1), short(doc->width - 1)}, lastOnScreen{};
  doc->_picture_point_to_window_point(&last, &lastOnScreen);
  Point corner{doc->height, doc->width}, cornerOnScreen{};
  doc->_picture_point_to_window_point(&corner, &cornerOnScreen);
  Rect& edit = doc->edit_rect;
  // The edge moves only when the picture's last pixel is in view, and not on an axis that was
  // limited above. An empty rectangle passes neither test and stays all zero.
  if (!overflowH && lastOnScreen.h > edit.left && lastOnScreen.h < edit.right) edit.right = cornerOnScreen.h;
  if (!overflowV && lastOnScreen.v > edit.top && lastOnScreen.v < edit.bottom) edit.bottom = cornerOnScreen.v;
}

void TsryEditArea::move_window(long dh, long dv) {
  long_rect const& visible = doc->visible_rect;
  // The distance is cut so that the view stops at the raster's edge: with the top at 30, a move of
  // -50 becomes -30. A move cut to nothing returns before any state changes.
  if (visible.top + dv < 0) dv = -visible.top;
  if (visible.bottom + dv > doc->raster_height) dv = doc->raster_height - visible.bottom;
  if (visible.left + dh < 0) dh = -visible.left;
  if (visible.right + dh > doc->raster_width) dh = doc->raster_width - visible.right;
  if (dh == 0 && dv == 0) return;
  // The distance is turned into a picture vector because the centre is kept in picture
  // coordinates, where zoom and rotation change its length and direction.
  int32_t move[2] = {int32_t(dh * kFixedOne), int32_t(dv * kFixedOne)}, inPicture[2] = {0, 0};
  window_fixed_to_picture_fixed_vector(move, inPicture);
  doc->picture_center[0] += inPicture[0];
  doc->picture_center[1] += inPicture[1];
  // A selected layer draws its indicators outside the picture too: scroll the whole port then.
  Rect scrolled = doc->current_layer ? doc->content_rect : doc->edit_rect;
  // This recomputes edit_rect, so the old one had to be copied first.
  set_view_transform_inval(false);
  Rect const& port = doc->content_rect;
  // When the move is at least a whole port either way, no pixel on screen can be reused and the
  // port is drawn again.
  if (std::labs(dv) < heightOf(port) && std::labs(dh) < widthOf(port)) {
    // The union covers where the picture was and where it is now, so the strip it leaves is
    // scrolled too.
    Rect r = union_rect(scrolled, doc->edit_rect);
    r.top = short(r.top - 1), r.left = short(r.left - 1), r.bottom = short(r.bottom + 1),
    r.right = short(r.right + 1);
    move_window_real(r, dh, dv);
    screen_bounding_rect(&doc->selection_bounds, &doc->screen_bounds);
  } else {
    InvalidateWindow(port);
  }
}

void TsryEditArea::move_window_real(Rect r, long dh, long dv) {
  if (!window) return;
  Rect clip{}, area{};
  clip_image_area(*this, &clip);
  if (!sect_rect(r, clip, &area)) return;
  ReleaseGhostUnder(area);  // scrolled with the picture it would leave a trace
  platform::Point const origin = platform::contentOrigin(*window);
  // The pixels move against the view: when the view goes down by dv, what is on screen goes up by
  // as much.
  window->scrollRect(platform::Rect{area.left + origin.x, area.top + origin.y, widthOf(area), heightOf(area)},
                     int(-dh), int(-dv));
}

void TsryEditArea::MoveViewport(int dx, int dy) {
  // The distances are scroll steps and are negated: with a divisor of 2, a dx of 5 moves the view
  // 10 raster pixels to the left. The drawing after it goes from back to front, grey first and
  // then the picture, so that tiles and marks end up on top.
  move_window(-long(dx) * doc->scroll_divisor, -long(dy) * doc->scroll_divisor);
  SavePortHelper port(window);
  draw_gray_area();
  draw_picture(doc, nullptr, nullptr);
  show_selected_tiles(*this);
  if (auto marks = docwindow_hooks().draw_view_marks) marks(this);
  if (auto tessellation = docwindow_hooks().tesselation_draw) tessellation(this, doc);
}

void TsryEditArea::draw_gray_area() {
  if (!window) return;
  Rect const& port = doc->content_rect;
  Rect const& edit = doc->edit_rect;
  platform::Point const o = platform::contentOrigin(*window);
  platform::Surface& surface = window->surface();
  // Takes content coordinates, limits them to the surface and adds the content origin. The
  // colour's top byte is set so that the pixels are opaque.
  auto fill = [&](int left, int top, int right, int bottom) {
    left = std::max(left, 0) + o.x, right = std::min(right, surface.width() - o.x) + o.x;
    top = std::max(top, 0) + o.y, bottom = std::min(bottom, surface.height() - o.y) + o.y;
    // A band the picture covers whole (or one outside the surface) is empty.
    if (left >= right) return;
    // Only the width needs a test of its own, because std::fill must not get a reversed range;
    // with top at or past bottom this loop simply does not run.
    for (int y = top; y < bottom; ++y)
      std::fill(surface.row(y) + left, surface.row(y) + right, window_background_color | 0xFF000000u);
  };
  const bool noPicture = edit.top == 0 && edit.left == 0 && edit.bottom == 0 && edit.right == 0;
  if (noPicture) {
    fill(port.left, port.top, port.right, port.bottom);
  } else {
    // Side bands run the full height; with them, the top and bottom bands span the picture only.
    const bool sides = edit.left > port.left || edit.right < port.right;
    fill(port.left, port.top, edit.left, port.bottom);
    fill(edit.right, port.top, port.right, port.bottom);
    // With a port from 0 to 500 across and the picture from 100 to 400, the sides fill 0 to 100
    // and 400 to 500, and the top and bottom bands run from 100 to 400, so no corner is filled
    // twice.
    const int bandLeft = sides ? edit.left : port.left, bandRight = sides ? edit.right : port.right;
    fill(bandLeft, port.top, bandRight, edit.top);
    fill(bandLeft, edit.bottom, bandRight, port.bottom);
  }
  surface.markDirty();
}
