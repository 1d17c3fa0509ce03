/*
 * Lays out a vertical list of equal rows, calling the derived class for row height, range and
 * contents, and supplies the primitives that paint a row. OnDraw is the single drawing path;
 * OnRefresh runs it with a flag set, which skips rows with fresh thumbnails and the blank area.
 * Clipping goes through the shared palette clip, which CRegionClipper narrows and later restores.
 * The click memory used by IsDoubleClick belongs to each list.
 */
#include "palettes/layers/ThumbListTessary.h"

#include <cairo.h>

#include <cstdlib>

#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/PictureBlit.h"
#include "palettes/windows/ThemeText.h"
#include "picture/display/Pixmap.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/WindowViews.h"

namespace palettes {

namespace {

constexpr unsigned long kCellRim = 0x404040, kCellFace = 0x787878, kBoxEdge = 0x808080, kBoxLight = 0xC0C0C0,
                        kBoxSunken = 0x020202, kBoxShade = 0x404040;
constexpr short kEyeBoxWidth = 19;
constexpr short kEyeOpen = 128, kEyeClosed = 129;

// Negative amounts grow the rectangle, which DrawPixMap uses for the rim around its cell.
Rect inset(Rect r, short dh, short dv) {
  return Rect{short(r.top + dv), short(r.left + dh), short(r.bottom - dv), short(r.right - dh)};
}

// A rectangle painted, or framed one pixel inside.
void paint_or_frame(platform::Window* window, const Rect& r, unsigned long colour, bool filled) {
  if (!window || r.right <= r.left || r.bottom <= r.top) return;
  PalettePort cr(*window);
  if (filled) fill_rect(cr, r, std::uint32_t(colour));
  else frame_rect(cr, r, std::uint32_t(colour));
}

}  // namespace

CRegionClipper::CRegionClipper(const Rect& rect, platform::Window* const&) : saved_(palette_clip()) {
  Rect clip = rect;
  // Intersects with the clip in force, so nested clippers can narrow the area but not widen it.
  if (saved_) {
    clip.top = std::max(clip.top, saved_->top);
    clip.left = std::max(clip.left, saved_->left);
    clip.bottom = std::min(clip.bottom, saved_->bottom);
    clip.right = std::min(clip.right, saved_->right);
    // Rectangles that do not overlap would give a negative size; the clip collapses to an empty
    // one instead.
    if (clip.bottom < clip.top) clip.bottom = clip.top;
    if (clip.right < clip.left) clip.right = clip.left;
  }
  palette_clip() = clip;
}

CRegionClipper::CRegionClipper() : saved_(palette_clip()) {}

// Puts back what was in force at construction, so clippers must end in the reverse order of their
// making, as scoped locals do.
CRegionClipper::~CRegionClipper() { palette_clip() = saved_; }

void CThumbListTessary::OnDraw(platform::Window* const& window, const Rect& rect) {
  if (!window) return;
  Rect r = rect;
  const short height = short(r.bottom - r.top);
  // Comes before the row range is read, because the derived class may move its scroll position to
  // suit the height.
  OnResizeHeight(height);
  const short item = GetItemHeight();
  // Guards the division below.
  if (item <= 0) return;
  short rows = short(height / item);
  // A partly visible row at the bottom is laid out in full: a height of 200 with 38-pixel rows
  // gives 6 rows and a bottom at top + 228.
  if (height % item) {
    ++rows;
    r.bottom = short(r.top + rows * item);
  }
  const short first = GetStartIndex(), last = GetLastIndex();
  // Clips to the original rectangle, not the lengthened one, which is what cuts off the partial
  // last row.
  CRegionClipper clip(rect, window);
  paint_or_frame(window, rect, 0x000000, false);
  // Declared outside the loop, because the blank rows below carry on from where the drawn ones
  // stop.
  short i = first;
  if (HasDocument()) {
    for (; i < last && i < first + rows; ++i) {
      if (refreshing_ && !IsItemThumbDirty(i)) continue;
      OnDrawItem(i, r, window);
    }
  }
  if (refreshing_) return;
  // The positions left over are white; a separator marks the end of the rows.
  for (; i < first + rows; ++i) {
    // The first position starts a pixel lower to spare the top line of the frame.
    const short top = short(r.top + (i - first) * item + (i == first ? 1 : 0));
    const Rect blank{top, short(r.left + 1), short(r.top + (i - first + 1) * item), short(r.right - 1)};
    PaintRect(window, blank, 0xFFFFFF, false);
    // Position last is the first blank one, so the line closes off the rows above; an empty list
    // gets none.
    if (i == last && last != 0) {
      PalettePort cr(*window);
      draw_line(cr, short(r.right - 2), top, short(r.left + 1), top, std::uint32_t(kRowSeparator));
    }
  }
}

void CThumbListTessary::OnRefresh(platform::Window* const& window, const Rect& rect) {
  refreshing_ = true;
  OnDraw(window, rect);
  refreshing_ = false;
}

bool CThumbListTessary::IsDoubleClick(const Point& where, short row, long when) {
  // The row is compared as well as the point, since scrolling can bring another row under an
  // unmoved pointer. The initial time of -1 keeps the first click from counting, and a time
  // earlier than the last is rejected.
  const bool twice = last_click_time_ >= 0 && when - last_click_time_ >= 0 &&
                     when - last_click_time_ < long(platform::kDoubleClickTicks) &&
                     std::abs(where.h - last_click_.h) < 3 && std::abs(where.v - last_click_.v) < 3 &&
                     row == last_click_row_;
  last_click_time_ = when;
  last_click_ = where;
  last_click_row_ = row;
  return twice;
}

void CThumbListTessary::DrawItemBackground(platform::Window* const& window, bool selected, const Rect& r) {
  PaintRect(window, r, selected ? GetHighlightColor() : 0xFFFFFF, false);
}

void CThumbListTessary::DrawTextLabel(const unsigned char* text, bool, bool, const Rect& r,
                                      platform::Window* const& window) {
  // The text is drawn into the current port, so the window is made current for the call and the
  // previous port is put back.
  platform::Window* previous = platform::currentPort();
  platform::setCurrentPort(window);
  DrawQDText(text, r, kThemeLabelFont, kJustLeft, 0UL);
  platform::setCurrentPort(previous);
}

void CThumbListTessary::DrawPixMap(const PixelMap* thumbnail, short size, const Point& topLeft,
                                   platform::Window* const& window) {
  if (!window) return;
  const Rect cell{topLeft.v, topLeft.h, short(topLeft.v + size), short(topLeft.h + size)};
  // The rim is a square one pixel larger on each side, of which the cell painted over it leaves
  // just the edge.
  PaintRect(window, inset(cell, -1, -1), kCellRim, false);
  PaintRect(window, cell, kCellFace, false);
  // Without usable pixels the empty grey cell remains.
  if (!thumbnail || thumbnail->width <= 0 || thumbnail->height <= 0) return;
  // The pixels' top byte is their mask; the copy shows colour only, nearest pixel for pixel.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, thumbnail->width);
  // The pixels are handed to cairo as tightly packed 4-byte rows, so a different stride would
  // misread them.
  if (stride != thumbnail->width * 4) return;
  // The surface borrows the thumbnail's pixels without copying them, so they must outlive it. It
  // serves solely as a source here, which is why casting away const does no harm.
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(thumbnail->pixels.data())),
      CAIRO_FORMAT_RGB24, thumbnail->width, thumbnail->height, stride);
  {
    PalettePort cr(*window);
    // A 20-pixel-wide thumbnail in a 32-pixel cell starts 6 pixels in. A larger one gets a
    // negative offset and is cut by the clip below.
    const int left = cell.left + (size - thumbnail->width) / 2,
              top = cell.top + (size - thumbnail->height) / 2;
    cairo_rectangle(cr, cell.left, cell.top, size, size);
    cairo_clip(cr);
    cairo_set_source_surface(cr, image, left, top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, left, top, thumbnail->width, thumbnail->height);
    cairo_fill(cr);
  }
  cairo_surface_destroy(image);
}

// Built from the outside in, each filled rectangle covering the middle of the one before, so the
// edges that stay visible form the bevel. With filled false just the outlines are drawn and the
// interior is left as it was.
void CThumbListTessary::DrawBox(platform::Window* const& window, const Rect& r, bool selected, bool sunken,
                                bool filled) {
  const unsigned long fill = selected ? GetHighlightColor() : 0xFFFFFF;
  paint_or_frame(window, r, kBoxEdge, filled);
  Rect inside;
  if (sunken) {
    paint_or_frame(window, inset(r, 1, 1), kBoxSunken, filled);
    inside = inset(r, 2, 2);
    paint_or_frame(window, inside, kBoxSunken, filled);
  } else {
    const Rect light = inset(r, 1, 0);
    paint_or_frame(window, light, kBoxLight, filled);
    if (window) {
      PalettePort cr(*window);
      draw_line(cr, light.left, short(light.bottom - 2), light.left, light.top, std::uint32_t(kBoxShade));
      draw_line(cr, light.left, light.top, short(light.right - 2), light.top, std::uint32_t(kBoxShade));
    }
    // Starts a pixel in at the top and left, leaving the shade lines visible there, and reaches
    // the light rectangle's bottom and right edges.
    inside = Rect{short(light.top + 1), short(light.left + 1), light.bottom, light.right};
  }
  if (filled) paint_or_frame(window, inside, fill, true);
}

void CThumbListTessary::DrawPikt(short id, const Rect& r, platform::Window* const& window) {
  // With no clip in force the picture is confined to its own rectangle.
  const Rect clip = palette_clip().value_or(r);
  palettes::DrawPikt(id, r, clip, window);
}

void CThumbListTessary::DrawEyeBox(platform::Window* const& window, Rect& r, bool selected, bool visible) {
  const Rect box{short(r.top + 1), r.left, r.bottom, short(r.left + kEyeBoxWidth)};
  DrawBox(window, box, selected, false, true);
  // For a row from 100 to 138 the centre is 119, and the picture takes 113 to 127, which is 14
  // high and 15 wide.
  const short centre = short((r.top + r.bottom) / 2);
  r = Rect{short(centre - 6), short(r.left + 2), short(centre + 8), short(r.left + 17)};
  DrawPikt(visible ? kEyeOpen : kEyeClosed, r, window);
}

}  // namespace palettes
