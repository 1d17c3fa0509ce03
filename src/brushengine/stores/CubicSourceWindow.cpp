#include "brushengine/stores/CubicSourceWindow.h"

#include <algorithm>

#include "brushengine/core/HostRecords.h"
#include "picture/model/Picture.h"
#include "picture/pixels/SamplingBicubic.h"

namespace {

// The host gives this for pixels beyond the document, and white in its place on other pictures.
constexpr uint32_t kBeyondDocument = 0xFF000000u, kWhite = 0xFFFFFFFFu;
// Larger dabs (or longer drags) than this many pixels go to the host pixel by pixel.
constexpr int64_t kMostPixels = int64_t(1) << 20;
// A block starts a pixel and a half before its position and is four pixels wide.
constexpr int64_t kBlockLead = 0x18000;

int64_t FloorPixel(int64_t fixed) { return fixed >> 16; }

}  // namespace

Rect cubic_reach(const Rect& dab, int32_t step_h, int32_t step_v, int32_t half) {
  // A weight is below 65536, so a pixel moves by less than one step each way.
  const int64_t first_x = int64_t(dab.left) * 65536 + half - std::max(step_h, 0);
  const int64_t last_x = int64_t(dab.right - 1) * 65536 + half + std::max(-int64_t(step_h), int64_t(0));
  const int64_t first_y = int64_t(dab.top) * 65536 + half - std::max(step_v, 0);
  const int64_t last_y = int64_t(dab.bottom - 1) * 65536 + half + std::max(-int64_t(step_v), int64_t(0));
  auto clamp16 = [](int64_t v) { return short(std::clamp<int64_t>(v, -32768, 32767)); };
  return Rect{clamp16(FloorPixel(first_y - kBlockLead)), clamp16(FloorPixel(first_x - kBlockLead)),
              clamp16(FloorPixel(last_y - kBlockLead) + 4), clamp16(FloorPixel(last_x - kBlockLead) + 4)};
}

void CubicSourceWindow::Load(picture* p, const Rect& area) {
  usable_ = false;
  if (!p || !glbFunc.kdwGetPictureRow || p->width < 4 || p->height < 4) return;
  // A wrapping picture folds blocks across its seams: the host reads those.
  if (p->wrap_enabled && p->wrap_mode >= 1 && p->wrap_mode <= 3) return;
  top_ = std::max<int>(area.top, 0);
  left_ = std::max<int>(area.left, 0);
  rows_ = std::min<int>(area.bottom, p->height) - top_;
  columns_ = std::min<int>(area.right, p->width) - left_;
  if (rows_ < 4 || columns_ < 4 || int64_t(rows_) * columns_ > kMostPixels) return;
  pixels_.resize(size_t(rows_) * size_t(columns_));
  for (int j = 0; j < rows_; ++j)
    if (glbFunc.kdwGetPictureRow(p, kColourPlane, short(top_ + j), short(left_), short(columns_),
                                 pixels_.data() + size_t(j) * size_t(columns_)) != 0)
      return;
  if (!p->is_document) std::replace(pixels_.begin(), pixels_.end(), kBeyondDocument, kWhite);
  usable_ = true;
}

bool CubicSourceWindow::Read(int32_t x, int32_t y, uint32_t* out) const {
  if (!usable_) return false;
  const int64_t px = int64_t(x) - kBlockLead, py = int64_t(y) - kBlockLead;
  // The window lies inside the picture, so a block inside it is one the host reads as it stands
  // (the host pulls blocks that would leave the picture back inside it).
  const int column = int(px >> 16) - left_, row = int(py >> 16) - top_;
  if (column < 0 || row < 0 || column + 4 > columns_ || row + 4 > rows_) return false;
  const uint32_t* block = pixels_.data() + size_t(row) * size_t(columns_) + size_t(column);
  const size_t stride = size_t(columns_);
  *out = interpolate_4x4_neighborhood(block, block + stride, block + 2 * stride, block + 3 * stride,
                                      static_cast<unsigned short>(px & 0xFFFF),
                                      static_cast<unsigned short>(py & 0xFFFF));
  return true;
}
