/*
 * Blurs the top byte of a picture's pixels in place, using running sums along the rows of the disc
 * kernel. A ring of row buffers, one for each kernel row, holds unblurred copies of the rows
 * around the current one, so results written back never feed later sums. For each output row the
 * sums are built at the left edge and slid right pixel by pixel; then the oldest ring row is
 * refilled from below.
 */
#include "effects/objects/ShadowBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/RowAccess.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/DiscFilter.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"

namespace {

constexpr short kBusyCursor = 4;
constexpr short kArrowCursor = -1;
constexpr short kTitleMotionBlur = 188;

// One kernel row of the shadow blur: its top bytes summed in 32 bits.
struct ShadowSpan {
  int start = 0;
  const uint32_t* cursor = nullptr;
  int width = 0;
  uint32_t sum = 0;
};

inline uint32_t Top(uint32_t p) { return p >> 24; }

}  // namespace

int compute_shadow_sidebearing(float radius, float angle, float thinness, Rect* reach) {
  const DiscKernel k = disc_kernel(radius, angle, thinness);
  if (k.empty()) return 0;
  if (reach) {
    reach->top = k.first_y;
    reach->left = k.min_left;
    // The kernel's last row is inclusive and a Rect's bottom is not: rows -3 to 3 give top -3 and
    // bottom 4. The right side follows the same rule.
    reach->bottom = short(k.last_y + 1);
    reach->right = short(k.max_right + 1);
  }
  return k.pixels;
}

bool motion_blur_mask(picture* pic, Rect* rect, float radius, float angle, float thinness) {
  if (!pic || !rect || !pic->color_db.valid()) return false;
  const int width = rect->right - rect->left, height = rect->bottom - rect->top;
  const unsigned long long m = 2ULL * (unsigned long long)std::max(0.0f, std::floor(radius)) + 1ULL;
  if (!RIP_memory_prep((m * m + 3ULL * m + (unsigned long long)std::max(width, 0)) * 4ULL + 129024ULL)) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  effects::RowBuffer out(size_t(std::max(width, 0)) + 16);
  if (!out) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  const DiscKernel kernel = disc_kernel(radius, angle, thinness);
  // Tested before the empty rectangle, so a degenerate kernel gives false even when there is
  // nothing to blur.
  if (kernel.empty()) return false;
  if (width <= 0 || height <= 0) return true;
  const int spans = int(kernel.spans.size());
  std::vector<ShadowSpan> span(static_cast<size_t>(spans));
  for (int i = 0; i < spans; ++i) {
    span[size_t(i)].start = kernel.spans[size_t(i)].start;
    span[size_t(i)].width = kernel.spans[size_t(i)].width;
  }
  // The extra column holds the pixel that enters after the last output: at x = width - 1 the
  // widest reach reads index width + max_right - min_left.
  const int ringWidth = width + kernel.max_right - kernel.min_left + 1;
  std::vector<std::unique_ptr<effects::RowBuffer>> ring;
  for (int i = 0; i < spans; ++i) {
    ring.push_back(std::make_unique<effects::RowBuffer>(size_t(ringWidth) + 16));
    if (!*ring.back()) {
      host_stop_alert(kAlertEffectOutOfMemory);
      return false;
    }
  }

  host_set_cursor(kBusyCursor);
  effects::wk_start(kTitleMotionBlur);
  const RowAccess source = shadow_rows(pic);
  const short col = short(rect->left + kernel.min_left);
  auto fill = [&](int ringRow, int sourceRow) {
    source.get(short(sourceRow), col, short(ringWidth), ring[size_t(ringRow)]->data());
  };
  for (int i = 0; i < spans; ++i) fill(i, rect->top + kernel.first_y + i);

  const uint32_t n = uint32_t(kernel.pixels);
  int head = 0;
  uint32_t* dest = out.data();
  for (int row = rect->top; row < rect->bottom; ++row) {
    for (int i = 0; i < spans; ++i) {
      ShadowSpan& s = span[size_t(i)];
      s.cursor = ring[size_t((head + i) % spans)]->data() + (s.start - kernel.min_left);
      uint32_t t = 0;
      for (int j = 0; j < s.width; ++j) t += Top(s.cursor[j]);
      s.sum = t;
    }
    // Ring slot of the output row itself: with 7 spans, first_y -3 and head 5 it is (5 + 3) % 7 =
    // 1. Taking off min_left makes index x the output column.
    const uint32_t* centre =
        ring[size_t(((head - kernel.first_y) % spans + spans) % spans)]->data() - kernel.min_left;
    bool changed = true;
    uint32_t mean = 0;
    for (int x = 0; x < width; ++x) {
      if (changed) {
        uint32_t total = 0;
        for (const ShadowSpan& s : span) total += s.sum;
        // Rounds to nearest: four pixels of 255 and one of 0 give (1020 + 2) / 5 = 204.
        mean = (total + n / 2) / n;
      }
      dest[x] = (centre[x] & 0x00FFFFFFu) | (mean << 24);
      changed = false;
      for (ShadowSpan& s : span) {
        const uint32_t leaving = s.cursor[0], entering = s.cursor[s.width];
        // Equal pixels cannot alter the sum, and while no span changes the last mean is reused
        // without a division.
        if (leaving != entering) {
          s.sum += Top(entering);
          s.sum -= Top(leaving);
          changed = true;
        }
        ++s.cursor;
      }
    }
    pic->color_db->pb_put(short(row), rect->left, short(width), dest);
    // The row read here lies below the one just written, so it is still unblurred. It takes the
    // place of the topmost row, and the next slot becomes the head.
    fill(head, row + kernel.last_y + 1);
    head = (head + 1) % spans;
    if (effects::wk_fraction((long(row - rect->top) << 16) / height, true)) {
      effects::wk_done();
      host_set_cursor(kArrowCursor);
      return false;
    }
  }
  effects::wk_done();
  host_set_cursor(kArrowCursor);
  return true;
}
