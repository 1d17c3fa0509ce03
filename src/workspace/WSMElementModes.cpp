// The elements as the Customize Workspace dialog draws them: list rows, previews and the
// visibility box of the list items.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "platform/surfaces/Font.h"
#include "platform/surfaces/Text.h"
#include "workspace/WSMElement.h"

namespace {

constexpr platform::FontSpec kRowFont{12.0, platform::FontWeight::Regular};
constexpr short kEyeOpen = 128, kEyeClosed = 129, kBlankPreview = 803;
// The limit on each side also keeps the pixel count at 262144 or less, well within int.
constexpr int kLargestPikt = 512;
// The selection's colour behind a selected row.
constexpr double kHighlight[3] = {0.71, 0.84, 1.0};

// Replaces the context's current source colour and leaves no path behind.
void fill(cairo_t* cr, const platform::Rect& r, double red, double green, double blue) {
  cairo_set_source_rgb(cr, red, green, blue);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
}

}  // namespace

// The data starts with four big-endian 16-bit words, top, left, bottom and right, followed by the
// pixels, four bytes each, row by row without padding.
bool CWSMElement::drawPikt(cairo_t* cr, short id, const platform::Rect& rect) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.Get(platform::fourCharCode("PIKT"), id);
  if (!res) return false;
  // Copied so that the bytes can be read after the handle is released.
  const std::vector<std::uint8_t> data = res->data;
  store.Release(res);
  if (data.size() < 8) return false;
  // Signed, as the edges may be negative: top -10 and bottom 11 give a height of 21.
  const auto word = [&](int i) { return std::int16_t(platform::loadBE16(data.data() + 2 * i)); };
  const int height = word(2) - word(0), width = word(3) - word(1);
  // The signs are tested before the casts to size_t. A 21 by 21 picture needs 441 pixels, so at
  // least 1772 bytes with the header; extra bytes are ignored.
  if (width <= 0 || height <= 0 || width > kLargestPikt || height > kLargestPikt ||
      (data.size() - 8) / 4 < std::size_t(width) * std::size_t(height))
    return false;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(image);
  unsigned char* pixels = cairo_image_surface_get_data(image);
  // Cairo may pad its rows, so they are stepped by the stride and not by 4 * width.
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The top byte says how much of what lies below shows through: 0 none.
      const std::uint32_t p = platform::loadBE32(data.data() + 8 + 4 * (std::size_t(y) * width + x));
      // Cairo wants opacity, the reverse of the stored byte, and colours already multiplied by it.
      // A top byte of 0x80 gives alpha 127, and a red of 200 becomes (200 * 127 + 127) / 255 =
      // 100; the added 127 rounds to nearest.
      const std::uint32_t alpha = 255 - (p >> 24);
      const auto premultiply = [alpha](std::uint32_t c) { return (c * alpha + 127) / 255; };
      const std::uint32_t out = alpha << 24 | premultiply((p >> 16) & 0xFF) << 16 |
                                premultiply((p >> 8) & 0xFF) << 8 | premultiply(p & 0xFF);
      // ARGB32 is a 32-bit word in the machine's own byte order, so the whole word is copied.
      std::memcpy(pixels + y * stride + 4 * x, &out, 4);
    }
  // Cairo must be told of pixels written behind its back before it uses the surface.
  cairo_surface_mark_dirty(image);
  cairo_save(cr);
  cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
  cairo_clip(cr);
  // A picture larger than `rect` gets a negative offset and is cropped by the clip: 31 wide in 21
  // starts 5 to the left.
  cairo_set_source_surface(cr, image, rect.x + (rect.width - width) / 2, rect.y + (rect.height - height) / 2);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
  return true;
}

void CWSMElement::drawBlankPreview(cairo_t* cr, const platform::Rect& rect) {
  const platform::Rect inside{rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2};
  if (inside.width <= 0 || inside.height <= 0) return;
  fill(cr, inside, 1, 1, 1);
  drawPikt(cr, kBlankPreview, inside);
}

// Drawing also records the selection, which isSelected() reports.
void CWSMElement::drawListItem(cairo_t* cr, const platform::Rect& rect, bool selected) {
  m_selected = selected;
  if (selected) fill(cr, rect, kHighlight[0], kHighlight[1], kHighlight[2]);
  else fill(cr, rect, 1, 1, 1);
  cairo_save(cr);
  cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
  cairo_clip(cr);
  // In a row 21 high with the 12 point font the baseline lies 16.5 - 2 = 14.5 below the top.
  const double baseline = rect.y + (rect.height + kRowFont.size) / 2 - 2;
  // The 8 taken off the width are the margin of 4 at either end.
  platform::drawText(cr, platform::truncateEnd(getName(), rect.width - 8, kRowFont), rect.x + 4, baseline,
                     kRowFont, 0xFF000000);
  cairo_restore(cr);
}

void CWSMElement::drawPreview(cairo_t* cr, const platform::Rect& rect) { drawBlankPreview(cr, rect); }

bool CWSMElement::click(platform::Point, const platform::Rect&) { return false; }

platform::Rect CWSMListElement::visibilityBox(const platform::Rect& rect) const {
  // A row narrower than the child height becomes all box. Otherwise, a row at x 10, 200 wide, with
  // height 21 has its box from 189 to 210.
  const int side = std::min<int>(getChildHeight(), rect.width);
  return {rect.x + rect.width - side, rect.y, side, rect.height};
}

void CWSMListElement::drawListItem(cairo_t* cr, const platform::Rect& rect, bool selected) {
  const platform::Rect box = visibilityBox(rect);
  // The base class gets the row without the box, so the highlight and a long name stop short of
  // the eye.
  CWSMElement::drawListItem(cr, {rect.x, rect.y, rect.width - box.width, rect.height}, selected);
  fill(cr, box, 1, 1, 1);
  drawPikt(cr, isVisible() ? kEyeOpen : kEyeClosed, box);
}

void CWSMListElement::drawPreview(cairo_t* cr, const platform::Rect& rect) {
  // Without the library's own list at hand, the preview is the row as the list draws it.
  drawBlankPreview(cr, rect);
  // Centred vertically and inset like the blank preview: in a height of 101, a 21 high row starts
  // 40 down.
  const platform::Rect row{rect.x + 1, rect.y + (rect.height - getChildHeight()) / 2, rect.width - 2,
                           getChildHeight()};
  if (row.width <= 0 || row.height <= 0) return;
  const bool selected = m_selected;  // the row in the list keeps its state
  CWSMElement::drawListItem(cr, row, false);
  m_selected = selected;
}

bool CWSMListElement::click(platform::Point at, const platform::Rect& rect) {
  // `rect` must be the one the row was drawn with, as the box is worked out from it afresh.
  if (!visibilityBox(rect).contains(at)) return false;
  setVisible(!isVisible());
  return true;
}
