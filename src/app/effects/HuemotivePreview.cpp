/*
 * Runs a channel program over the front canvas and keeps the outcome as pixels for an editor pane.
 * preview_program resolves the target, gives the shared control its canvas and calls SetParams,
 * which sizes the cache, stores the request and lets UpdateCache refill it. DrawPreview only
 * copies cached pixels, so the pane shows the last run until SetParams is called again.
 */
#include "app/effects/HuemotivePreview.h"

#include <algorithm>
#include <new>

#include "effects/core/EffectFrame.h"
#include "picture/model/Canvas.h"
#include "platform/surfaces/Surface.h"

void CHuemotivePreviewCtrl::CleanUp() {
  cache_.clear();
  cache_.shrink_to_fit();
  width_ = height_ = 0;
}

void CHuemotivePreviewCtrl::DrawPreview(platform::Surface& destination, Rect const& source,
                                        Rect const& target) {
  if (cache_.empty() || destination.empty()) return;
  // Pixels are copied one to one without scaling, so the smaller of the two rectangles sets the
  // extent. The checks in the loops skip whatever falls outside the cache or the surface, so
  // either rectangle may hang over an edge.
  const int w = std::min<int>(target.right - target.left, source.right - source.left);
  const int h = std::min<int>(target.bottom - target.top, source.bottom - source.top);
  for (int y = 0; y < h; ++y) {
    const int sy = source.top + y, ty = target.top + y;
    if (sy < 0 || sy >= height_ || ty < 0 || ty >= destination.height()) continue;
    std::uint32_t* row = destination.row(ty);
    for (int x = 0; x < w; ++x) {
      const int sx = source.left + x, tx = target.left + x;
      if (sx < 0 || sx >= width_ || tx < 0 || tx >= destination.width()) continue;
      // The cache's top byte is replaced by full opacity: 0x00123456 is drawn as 0xFF123456.
      row[tx] = 0xFF000000u | (cache_[size_t(sy) * size_t(width_) + size_t(sx)] & 0xFFFFFF);
    }
  }
}

bool CHuemotivePreviewCtrl::SetParams(const pic_slice* source, const pic_slice* destination,
                                      const channel_operation* code, short count) {
  canvas* doc = GetPicture();
  if (!doc || !source) return false;
  if (cache_.empty() || width_ != doc->width || height_ != doc->height) {
    try {
      cache_.assign(size_t(doc->width) * size_t(doc->height), 0);
    } catch (const std::bad_alloc&) {
      // Zeroes the stored size too, so the next call allocates afresh.
      CleanUp();
      return false;
    }
    width_ = doc->width, height_ = doc->height;
  }
  source_ = *source;
  has_destination_ = destination != nullptr;
  if (destination) destination_ = *destination;
  // Only the pointer is kept, so the program must stay alive while UpdateCache runs.
  code_ = code;
  count_ = count;
  return UpdateCache();
}

bool CHuemotivePreviewCtrl::UpdateCache() {
  canvas* doc = GetPicture();
  if (!doc || cache_.empty()) return false;
  for (short y = 0; y < height_; ++y)
    doc->color_db->pb_get(y, 0, short(width_), &cache_[size_t(y) * size_t(width_)]);
  // Rows written into the canvas land in the cache at their place; a layer's own rows stay out.
  const HuemotiveRowSink sink{[this, doc](const picture* pic, int row, int left, int n, const uint32_t* px) {
    if (pic != doc || row < 0 || row >= height_) return;
    // Clips the run to the canvas width. With left -3, n 10 and width_ 5, x goes from 0 to 4 and
    // reads px[3] to px[7].
    const int from = std::max(left, 0), to = std::min(left + n, width_);
    for (int x = from; x < to; ++x) cache_[size_t(row) * size_t(width_) + size_t(x)] = px[x - left];
  }};
  return evaluate(&source_, has_destination_ ? &destination_ : nullptr, code_, count_, &sink);
}

CHuemotivePreviewCtrl& huemotive_preview() {
  static CHuemotivePreviewCtrl control;
  return control;
}

bool preview_program(const channel_operation* code, short count) {
  effects::EffectTarget t;
  if (!effects::resolve_target(t, true)) return false;
  const pic_slice source = make_slice(t.pic, t.rect);
  const pic_slice below = make_slice(t.doc, t.doc->effect_rect);
  CHuemotivePreviewCtrl& preview = huemotive_preview();
  preview.SetPicture(t.doc);
  return preview.SetParams(&source, t.layer ? &below : nullptr, code, count);
}
