/*
 * Builds the weights of a round blur kernel and takes weighted sums of pixels with them. The
 * constructor fixes the square of cells, Compute must then succeed before a sum means anything,
 * and a neighbourhood fetched by Load or PBGetExtended goes to IntegrateRows. Weights and row
 * spans are made together and dropped together, so a null weights_ stands for "not computed"
 * throughout.
 */
#include "effects/focus/Aperture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "selection/masks/MaskStore.h"

namespace effects {

// A radius of 2.0 is 131072, and (32768 - 131072) >> 16 is -2, so the cells run from -2 to 2 and
// the side is 5. A radius of 0 gives the centre cell alone.
CAperture::CAperture(long radius) : radius_(radius) {
  // floor(0.5 - r) by an arithmetic shift; a radius below -0.5 leaves no cells at all.
  const long t = (32768 - radius) >> 16;
  const short first = short(std::clamp<long>(t, -32767, 1));
  const short past = short(std::max<long>(1 - t, first));
  bounds_ = Rect{first, first, past, past};
}

bool CAperture::Compute() {
  const short n = side();
  const size_t cells = size_t(n) * size_t(n);
  RIP_memory_prep(static_cast<unsigned long long>(GetMemoryRequired()));
  weights_ = std::make_unique<RowBuffer>(cells);
  spans_ = std::make_unique<RowBuffer>(size_t(n) * 2);
  if (!*weights_ || !*spans_) {
    // Both are released, even if one was obtained, so later calls see no kernel at all instead of
    // half of one.
    weights_.reset();
    spans_.reset();
    return false;
  }
  auto* w = reinterpret_cast<int32_t*>(weights_->data());
  // The single cell takes the whole weight. Handling it here also keeps a radius of 0 away from
  // the division below.
  if (n == 1) {
    w[0] = 65536;
  } else if (n > 1) {
    const double s = 1.0 / (double(radius_) / 65536.0);
    std::vector<float> f(cells);
    double sum = 0;
    size_t i = 0;
    for (short y = bounds_.top; y < bounds_.bottom; ++y)
      for (short x = bounds_.left; x < bounds_.right; ++x, ++i) {
        const double d2 = (x * s) * (x * s) + (y * s) * (y * s);
        // With radius 2 the neighbour at (1, 0) has d2 = 0.25 and gets 2 * 0.25 * 0.5 - 0.75 + 1 =
        // 0.5. Cells on or past the rim get 0.
        const double v = d2 >= 1.0 ? 0.0 : 2 * d2 * std::sqrt(d2) - 3 * d2 + 1;
        f[i] = float(v);
        sum += v;
      }
    const double scale = sum != 0 ? 1.0 / sum : 0.0;
    // Each weight is rounded by itself, so the total can miss 65536 slightly: radius 2 gives 17118
    // + 4 * 8559 + 4 * 3545 = 65534.
    for (i = 0; i < cells; ++i) w[i] = sum != 0 ? int32_t(double(f[i]) * scale * 65536 + 0.5) : 0;
  }
  // Each row's weighted cells form one run about the centre column.
  uint32_t* spans = spans_->data();
  // `past` being 0 also means that no weighted cell has been met yet. A row without any keeps 0
  // and 0, an empty run that the sums pass over; with radius 2 that is the first and last row, and
  // the middle row gets 1 to 4.
  for (short r = 0; r < n; ++r) {
    short first = 0, past = 0;
    for (short c = 0; c < n; ++c)
      if (w[size_t(r) * size_t(n) + size_t(c)] != 0) {
        if (past == 0) first = c;
        past = short(c + 1);
      }
    spans[2 * r] = uint32_t(first);
    spans[2 * r + 1] = uint32_t(past);
  }
  return true;
}

int32_t CAperture::weight(short x, short y) const {
  if (!weights_ || x < bounds_.left || x >= bounds_.right || y < bounds_.top || y >= bounds_.bottom) return 0;
  const auto* w = reinterpret_cast<const int32_t*>(weights_->data());
  return w[size_t(y - bounds_.top) * size_t(side()) + size_t(x - bounds_.left)];
}

namespace {

// Does no edge handling: row and columns must already lie inside the store.
void ReadRun(picture* pic, user_mask* mask, short row, short col, short n, uint32_t* dest) {
  if (n <= 0) return;
  if (mask) get_mask_span(mask, row, col, n, dest, 0);
  else pic->color_db->pb_get(row, col, n, dest);
}

// The remainder takes the sign of v in C++, so size is added back: -1 in a width of 10 gives -1 +
// 10 = 9.
int Wrapped(int v, int size) { return ((v % size) + size) % size; }

}  // namespace

// The picture's own size and wrap setting govern the edges even when the words come from `mask`.
void CAperture::PBGetExtended(picture* pic, user_mask* mask, short row, short col, short count,
                              uint32_t* dest) {
  if (count <= 0) return;
  const int h = pic->height, w = pic->width;
  if (h <= 0 || w <= 0) {
    std::fill_n(dest, count, 0xFF000000u);
    return;
  }
  const bool wrap = pic->wrap_enabled != 0;
  row = short(wrap ? Wrapped(row, h) : std::clamp<int>(row, 0, h - 1));
  if (wrap) {
    // The picture repeats as a tile: every column is taken modulo the width.
    int c = col, done = 0;
    // With width 10, column -3 and count 15 the pieces are 3 words from column 7, then 10 from
    // column 0, then 2 from column 0.
    while (done < count) {
      const int from = Wrapped(c, w);
      const int len = std::min(count - done, w - from);
      ReadRun(pic, mask, row, short(from), short(len), dest + done);
      done += len;
      c += len;
    }
    return;
  }
  // With width 10, column -2 and count 15, lead is 2, columns 0 to 9 are read, and trail is 3.
  const int lead = col < 0 ? -col : 0;
  const int start = std::max<int>(col, 0), end = std::min<int>(col + count, w);
  const int trail = std::max(col + count - w, 0);
  const int n = end - start;
  if (n <= 0) {
    // The whole run lies past one edge: its nearest pixel, clear.
    uint32_t edge = 0;
    ReadRun(pic, mask, row, short(col < 0 ? 0 : w - 1), 1, &edge);
    std::fill_n(dest, count, edge | 0xFF000000u);
    return;
  }
  ReadRun(pic, mask, row, short(start), short(n), dest + lead);
  // Both fills copy a pixel just read, so they must follow the read. Pixels inside the picture
  // keep their own top byte.
  if (lead > 0) std::fill_n(dest, lead, dest[lead] | 0xFF000000u);
  if (trail > 0) std::fill_n(dest + lead + n, trail, dest[lead + n - 1] | 0xFF000000u);
}

// (v, h) is the centre; the bounds shift it to the top left cell. The buffer must hold side() *
// side() words.
void CAperture::Load(picture* pic, user_mask* mask, short v, short h, uint32_t* buffer) const {
  const short n = side();
  for (short r = 0; r < n; ++r)
    PBGetExtended(pic, mask, short(v + bounds_.top + r), short(h + bounds_.left), n,
                  buffer + size_t(r) * size_t(n));
}

// `pixels` points at the top left cell, not the centre. `masked` is tested first and so wins over
// `mask_bytes`.
uint32_t CAperture::IntegrateRows(const uint32_t* pixels, long stride, bool masked, bool inverted,
                                  bool mask_bytes) const {
  const short n = side();
  if (!weights_ || n <= 0) return masked ? 0xFF000000u : 0u;
  const auto* w = reinterpret_cast<const int32_t*>(weights_->data());
  const uint32_t* spans = spans_->data();
  if (masked) {
    int64_t sr = 0, sg = 0, sb = 0, e_sum = 0;
    bool partial = false;
    for (short r = 0; r < n; ++r) {
      const int32_t* wr = w + size_t(r) * size_t(n);
      const uint32_t* pr = pixels + r * stride;
      for (uint32_t c = spans[2 * r]; c < spans[2 * r + 1]; ++c) {
        const int32_t wc = wr[c];
        if (!wc) continue;
        const uint32_t p = pr[c];
        const int cov = inverted ? int(p >> 24) : 255 - int(p >> 24);
        if (cov == 0) {
          partial = true;
          continue;
        }
        int64_t e;
        if (cov == 255) {
          // Contributions are kept in 64ths of a weight. The scaled form below would give 65535 /
          // 1024, just under 64, so full coverage is taken exactly.
          e = int64_t(wc) * 64;
        } else {
          e = (int64_t(cov) * 257 * wc) >> 10;
          partial = true;
        }
        sr += int64_t((p >> 16) & 0xFF) * e;
        sg += int64_t((p >> 8) & 0xFF) * e;
        sb += int64_t(p & 0xFF) * e;
        e_sum += e;
      }
    }
    if (e_sum == 0) return 0xFF000000u;
    uint32_t rgb[3];
    const int64_t sums[3] = {sr, sg, sb};
    if (!partial) {
      for (int k = 0; k < 3; ++k) rgb[k] = uint32_t(std::min<int64_t>(((sums[k] >> 6) + 32768) >> 16, 255));
    } else {
      // Renormalised over the covered cells, so that clear cells do not darken an edge.
      const auto f = int64_t(4194304.0 / double(e_sum) * 65536);
      for (int k = 0; k < 3; ++k) {
        const auto scaled = int64_t(double(sums[k]) * double(f) / 65536);
        rgb[k] = uint32_t(std::clamp<int64_t>(((scaled >> 6) + 32768) >> 16, 0, 255));
      }
    }
    // Coverage is not renormalised: half the weight covered gives 128, so the blurred edge really
    // fades.
    const auto a = uint32_t(std::min<int64_t>((((e_sum * 255) >> 6) + 32768) >> 16, 255));
    const uint32_t top = inverted ? a : 255 - a;
    return top << 24 | rgb[0] << 16 | rgb[1] << 8 | rgb[2];
  }
  if (mask_bytes) {
    int64_t s = 0;
    for (short r = 0; r < n; ++r) {
      const int32_t* wr = w + size_t(r) * size_t(n);
      const uint32_t* pr = pixels + r * stride;
      for (uint32_t c = spans[2 * r]; c < spans[2 * r + 1]; ++c) s += int64_t(wr[c]) * (pr[c] & 0xFF);
    }
    return uint32_t(std::clamp<int64_t>((s + 32768) >> 16, 0, 255));
  }
  // 32 bits are enough here, as 255 * 65536 is under 17 million.
  uint32_t sr = 0, sg = 0, sb = 0;
  for (short r = 0; r < n; ++r) {
    const int32_t* wr = w + size_t(r) * size_t(n);
    const uint32_t* pr = pixels + r * stride;
    for (uint32_t c = spans[2 * r]; c < spans[2 * r + 1]; ++c) {
      const auto wc = uint32_t(wr[c]);
      const uint32_t p = pr[c];
      sr += ((p >> 16) & 0xFF) * wc;
      sg += ((p >> 8) & 0xFF) * wc;
      sb += (p & 0xFF) * wc;
    }
  }
  // Adding 32768 rounds to nearest, and the limit catches a total of weights slightly above one.
  const auto ch = [](uint32_t s) { return std::min<uint32_t>((s + 32768) >> 16, 255); };
  return ch(sr) << 16 | ch(sg) << 8 | ch(sb);
}

}  // namespace effects
