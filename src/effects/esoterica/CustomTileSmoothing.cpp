// Custom Tile's grout smoothing: each grout pixel replaced by an average of its neighbourhood
// weighted by a cone, over a ring of 2r + 1 rows that holds the values before the pass (so a pass
// never feeds on its own output). Tile pixels never change; with the grout colour off only tile
// pixels feed the average, so the tiles' colours bleed into the joints.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/RowBuffer.h"
#include "effects/esoterica/CustomTile.h"
#include "effects/esoterica/CustomTileSettings.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/pixels/SelectionWrites.h"

namespace effects {

namespace {

constexpr short kTileStrings = 400;
constexpr short kSmoothingProgress = 41;
constexpr int kBusyCursor = 4, kArrowCursor = -1;

}  // namespace

// Fills a square of (2 * radius + 1) squared weights, which `table` must have room for. With
// radius 1 and full 255 the centre gets 255, a direct neighbour 127 and a diagonal one 74.
void setup_weight_table(uint8_t* table, short radius, short full) {
  if (radius <= 0) {
    // A lone weight of 0 leaves the sum in smooth_masked_areas at 0, so radius 0 changes no
    // colour.
    table[0] = 0;
    return;
  }
  const int side = 2 * radius + 1;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const double fall = 1.0 - std::sqrt(double(dx * dx + dy * dy)) / double(radius + 1);
      table[(dy + radius) * side + dx + radius] = uint8_t(int(std::max(0.0, fall) * full));
    }
}

// Alpha serves as a mark here, 0 for grout and 255 for tile, and replaces whatever alpha the pixel
// had.
void set_alpha_based_on_bit(uint32_t* pixels, long count, const uint8_t* bits) {
  for (long i = 0; i < count; ++i)
    pixels[i] = ct_is_bit_set(bits, int(i)) ? pixels[i] & 0x00FFFFFFu : pixels[i] | 0xFF000000u;
}

// False means just that the user stopped the pass, with the rows done so far already written. A
// null or empty input, a negative radius or a row buffer that cannot be had returns true and
// changes nothing.
bool smooth_masked_areas(picture* pic, const Rect& rect, short radius, const uint8_t* bits, bool quiet) {
  if (!pic || !bits || radius < 0) return true;
  const int r = radius, side = 2 * r + 1;
  const long w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return true;
  // Rows carry r extra columns on both sides, so q[dx] stays inside its buffer at the first and
  // last pixel.
  const long bytes = (w + 7) / 8, span = w + 2 * r;
  const uint32_t grout = ct_grout_color & 0x00FFFFFFu;
  // Held above 0 because grout is marked with alpha 0: a threshold of 0 would make it pass for
  // tile. Any value from 1 to 255 tells the two marks apart.
  const uint32_t threshold = uint32_t(std::clamp(custom_tile_mask_threshold, 1, 255));

  RowBuffer out{size_t(w)};
  std::vector<std::unique_ptr<RowBuffer>> buffers;
  for (int i = 0; i < side; ++i) {
    buffers.push_back(std::make_unique<RowBuffer>(size_t(span)));
    if (!*buffers.back()) return true;
  }
  std::vector<uint8_t> weights(static_cast<size_t>(side * side));
  if (!out) return true;
  setup_weight_table(weights.data(), radius, 255);
  // Slots begin as grout colour with alpha 0, so places outside the rectangle act as grout: they
  // add its colour when it is on and are skipped when it is off.
  std::vector<uint32_t*> ring(static_cast<size_t>(side));
  for (int i = 0; i < side; ++i) {
    ring[size_t(i)] = buffers[size_t(i)]->data();
    std::fill_n(ring[size_t(i)], span, grout);
  }
  auto load = [&](uint32_t* slot, long row) {
    pic->color_db->pb_get(short(rect.top + row), rect.left, short(w), slot + r);
    set_alpha_based_on_bit(slot + r, w, bits + row * bytes);
  };
  // Preloads the rows below the centre slot, except the last, which the main loop loads. With r =
  // 2 rows 0 and 1 go to slots 2 and 3, and the turn for y = 0 puts row 2 in slot 4.
  for (int k = 0; k < r && k < h; ++k) load(ring[size_t(r + k)], k);

  if (!quiet) {
    TKVStringUTF8 title;
    GetIndexString(title, kTileStrings, kSmoothingProgress);
    aborted = false;
    host_progress_start(title.ToUTF8().c_str());
  }
  host_set_cursor(kBusyCursor);
  bool stopped = false;
  for (long y = 0; y < h; ++y) {
    if (!quiet && wk_fraction((y << 16) / h, true)) {
      stopped = true;
      break;
    }
    // Below the rectangle the slot must be refilled with grout, since after the rotation it still
    // holds an old row.
    uint32_t* last = ring[size_t(2 * r)];
    if (y + r < h) load(last, y + r);
    else std::fill_n(last + r, w, grout);
    // Results go to a separate row, so the ring keeps the old values for the rows still to come.
    std::copy_n(ring[size_t(r)] + r, w, out.data());
    for (long x = 0; x < w; ++x) {
      if ((out[size_t(x)] >> 24) >= threshold) continue;
      unsigned long red = 0, green = 0, blue = 0, total = 0;
      for (int dy = -r; dy <= r; ++dy) {
        const uint32_t* q = ring[size_t(r + dy)] + r + x;
        const uint8_t* wrow = weights.data() + (dy + r) * side + r;
        for (int dx = -r; dx <= r; ++dx) {
          const unsigned k = wrow[dx];
          if (!k) continue;
          const uint32_t v = q[dx];
          if (!ct_use_grout && (v >> 24) < threshold) continue;
          red += k * ((v >> 16) & 0xFF);
          green += k * ((v >> 8) & 0xFF);
          blue += k * (v & 0xFF);
          // Dividing by the weights really used keeps the brightness right when some are skipped:
          // red 200 at weight 127 and red 100 at weight 74 give 32800 / 201 = 163.
          total += k;
        }
      }
      // A joint pixel with no usable neighbour keeps its colour, and the division by zero is
      // avoided.
      if (total > 0)
        out[size_t(x)] = (out[size_t(x)] & 0xFF000000u) | uint32_t(red / total) << 16 |
                         uint32_t(green / total) << 8 | uint32_t(blue / total);
    }
    pic_put_obey_frisket(pic, short(rect.top + y), rect.left, short(w), out.data(), nullptr);
    // The oldest row moves to the end, where the next turn overwrites it, and the next row becomes
    // the centre.
    std::rotate(ring.begin(), ring.begin() + 1, ring.end());
  }
  host_set_cursor(kArrowCursor);
  if (!quiet) wk_done();
  return !stopped;
}

}  // namespace effects
