/*
 * Tells where a document lies in its window and copies rendered bands of pixels into the window's
 * surface. Rectangles and transforms are read from the document at each call, so nothing here goes
 * stale. CopyBand only changes the surface and marks it dirty; Flush has the backend present it,
 * so bands are copied first.
 */
#include "docwindow/TsryEditArea.h"

#include <algorithm>

#include "picture/Canvas.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/Window.h"

TsryEditArea::TsryEditArea(canvas& doc, platform::Window* window, platform::Backend* backend)
    : doc_(doc), window_(window), backend_(backend) {}

Rect TsryEditArea::GetContentRect() const { return doc_.content_rect; }

Rect TsryEditArea::GetImageRect() const {
  Rect r = doc_.content_rect;
  if (doc_.rulers && doc_.rulers->shown) {
    // The minimum keeps a tiny content from turning inside out: with top 0 and bottom 10, top
    // becomes 10, an empty rectangle.
    r.top = static_cast<short>(std::min<int>(r.top + kRulerWidth, r.bottom));
    r.left = static_cast<short>(std::min<int>(r.left + kRulerWidth, r.right));
  }
  return r;
}

CanvasTransforms const& TsryEditArea::GetTransforms() const { return doc_.transforms; }

void TsryEditArea::CopyBand(uint32_t const* pixels, Rect const& band, Rect const& clip) const {
  if (!window_) return;
  platform::Surface& surface = window_->surface();
  // Window coordinates count from the content's top left; the surface holds the frame as well.
  platform::Rect const bounds = window_->bounds();
  platform::Rect const content = platform::contentRect(*window_);
  int const dx = content.x - bounds.x, dy = content.y - bounds.y;
  // The limits with dy and dx keep the writes inside the surface: with dy 22 and a surface 300
  // high, y stops before 278.
  int const top = std::max({int(band.top), int(clip.top), 0, -dy});
  int const left = std::max({int(band.left), int(clip.left), 0, -dx});
  int const bottom = std::min({int(band.bottom), int(clip.bottom), content.height, surface.height() - dy});
  int const right = std::min({int(band.right), int(clip.right), content.width, surface.width() - dx});
  if (top >= bottom || left >= right) return;
  int const band_width = band.right - band.left;
  for (int y = top; y < bottom; ++y) {
    // Band rows are packed: in a band 100 wide, the third row's sixth pixel is at 2 * 100 + 5 =
    // 205.
    uint32_t const* from = pixels + std::ptrdiff_t(y - band.top) * band_width + (left - band.left);
    uint32_t* to = surface.row(y + dy) + dx + left;
    for (int x = left; x < right; ++x) *to++ = *from++ | 0xFF000000u;
  }
  surface.markDirty();
}

void TsryEditArea::Flush(Rect const&) const {
  if (backend_) backend_->present();
}

void TsryEditArea::Invalidate() {
  if (window_) window_->invalidate();
}

void TsryEditArea::Invalidate(Rect const& r) {
  if (r.top < r.bottom && r.left < r.right) Invalidate();
}
