/*
 * Fills a rectangle of a picture with one colour and, in the same pass over the rows, resets the
 * planes that accompany colour to values chosen by the picture's medium. One row-sized buffer
 * serves the planes in turn. With progress on, the host can end the loop after a row.
 */
#include "picture/pixels/FillPictureRect.h"

#include <algorithm>
#include <memory>
#include <new>

#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"

namespace {

constexpr int kBusyCursor = 4;
constexpr short kTitleList = 1;
constexpr short kFillTitleEntry = 47;
constexpr uint32_t kLiquidInkDepth = 0xBF000000u;  // the float -0.5
constexpr uint32_t kLiquidInkMask = 0xFF000000u;

// A plane and the value every pixel of the rectangle gets in it.
struct PlaneFill {
  picture_database* plane;
  uint32_t value;
};

// What the planes other than colour get, by the medium the picture holds; at most three.
int companion_fills(picture* p, PlaneFill* out) {
  int n = 0;
  switch (kind_of(p).medium) {
    case LayerMedium::kWatercolour:
      out[n++] = {&p->depth_db, 0};
      out[n++] = {&p->wet_db, 0};
      out[n++] = {&p->mask_db, 0};
      break;
    case LayerMedium::kLiquidInk:
      out[n++] = {&p->depth_db, kLiquidInkDepth};
      out[n++] = {&p->mask_db, kLiquidInkMask};
      break;
    case LayerMedium::kNone:
      // Tested here because GetConstValue is called through the plane at once, before the filter
      // below can drop an invalid one.
      if (p->depth_db.valid()) out[n++] = {&p->depth_db, p->depth_db->GetConstValue()};
      out[n++] = {&p->wet_db, 0};
      break;
  }
  // A plane the picture does not have is left out.
  return int(std::remove_if(out, out + n, [](PlaneFill const& f) { return !f.plane->valid(); }) - out);
}

bool inside(Rect const& r, picture const* p) {
  // Right and bottom are exclusive, so they may equal the width and height. Empty rectangles are
  // refused, which keeps the row width and the progress divisor above zero.
  return r.top >= 0 && r.left >= 0 && r.top < r.bottom && r.left < r.right && r.bottom <= p->height &&
         r.right <= p->width;
}

}  // namespace

bool fill_picture_rect(picture* p, Rect const* r, uint32_t color, bool whole_pixel, bool progress) {
  if (!p || !r || !inside(*r, p) || !p->color_db.valid()) return false;
  int const width = r->right - r->left, height = r->bottom - r->top;
  std::unique_ptr<uint32_t[]> buffer(new (std::nothrow) uint32_t[size_t(width)]);
  if (!buffer) return false;
  uint32_t* const row = buffer.get();

  host_set_cursor(kBusyCursor);
  if (progress) {
    TKVStringUTF8 title;
    GetIndexString(title, kTitleList, kFillTitleEntry);
    host_progress_start(title.ToUTF8().c_str());
  }
  PlaneFill fills[3];
  int const companions = companion_fills(p, fills);
  IPictureDatabase* colour = p->color_db;
  bool stopped = false;
  for (int v = r->top; v < r->bottom && !stopped; ++v) {
    // Refilled for each row, since the companion loop overwrites the same buffer.
    std::fill_n(row, width, color);
    if (whole_pixel) colour->pb_put(v, r->left, width, row);
    else colour->pb_put_nomask(v, r->left, width, row);
    for (int i = 0; i < companions; ++i) {
      std::fill_n(row, width, fills[i].value);
      static_cast<IPictureDatabase*>(*fills[i].plane)->pb_put(v, r->left, width, row);
    }
    // Counts finished rows: with top 10 and bottom 14, row 10 reports 0.25 and row 13 reports 1.
    if (progress) stopped = host_progress_fraction(float(v + 1 - r->top) / float(height));
  }
  if (progress) host_progress_done();
  // A liquid-ink layer's visible image follows its emptied ink there.
  if (kind_of(p).medium == LayerMedium::kLiquidInk) host_redraw_media_layer(p, r);
  // After a stop the rows already written stay filled; the earlier false returns leave the picture
  // unchanged.
  return !stopped;
}
