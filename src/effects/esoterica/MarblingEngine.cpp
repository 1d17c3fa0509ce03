/*
 * Pulls a picture through rake steps by inverse mapping: each destination pixel is traced back to
 * a source position, and the colour found there is written. marbleize first makes prepared copies
 * of the steps and a Snapshot of the source, then works row by row, PrivateSteps::Map giving
 * positions and Snapshot colours. The snapshot is needed because rows are written into the plane
 * being marbled. The buffers are claimed before the first row is written, so a false answer leaves
 * the picture as it was. The remaining functions manage recipe queues and their 42-byte records.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/RowBuffer.h"
#include "effects/esoterica/Marbling.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/pixels/SelectionWrites.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

// Floors of values that stay well inside an int for every accepted setting.
int Floor(double v) {
  // The cast truncates toward zero, so negative fractions need one less: -1.25 gives -1, then -2.
  const int t = int(v);
  return double(t) > v ? t - 1 : t;
}

template <class T>
void PutBytes(std::uint8_t* out, std::size_t at, const T& v) {
  std::memcpy(out + at, &v, sizeof v);
}
template <class T>
void GetBytes(const std::uint8_t* in, std::size_t at, T* v) {
  std::memcpy(v, in + at, sizeof *v);
}

}  // namespace

// Layout: 8 zero bytes for the links, direction at 8, a zero at 9, six floats at 10 to 33, 8 zero
// bytes for the table pointers. The order of `fields` must match marble_from_record.
void marble_to_record(const marble_settings& s, std::uint8_t out[kMarbleRecordSize]) {
  std::memset(out, 0, kMarbleRecordSize);
  out[8] = s.horizontal;
  const float fields[6] = {s.waviness, s.wavelength, s.phase, s.spacing, s.pull, s.offset};
  for (int i = 0; i < 6; ++i) PutBytes(out, 10 + 4 * std::size_t(i), fields[i]);
}

void marble_from_record(const std::uint8_t in[kMarbleRecordSize], marble_settings* s) {
  s->horizontal = in[8] ? 1 : 0;
  float* fields[6] = {&s->waviness, &s->wavelength, &s->phase, &s->spacing, &s->pull, &s->offset};
  for (int i = 0; i < 6; ++i) GetBytes(in, 10 + 4 * std::size_t(i), fields[i]);
  s->pull_table = nullptr;
  s->wave_table = nullptr;
}

marble_settings* new_marble_step(const marble_settings& from) {
  auto* step = new (std::nothrow) marble_settings(from);
  if (!step) return nullptr;
  // Linked to itself, not to the neighbours of `from`, and without its tables, which stay with
  // their owner; otherwise two steps would point to one allocation.
  step->next = step->prev = step;
  step->pull_table = nullptr;
  step->wave_table = nullptr;
  return step;
}

void free_marble_steps(queue* steps) {
  if (!steps || !steps->next) return;
  while (!emptyqueue(steps)) {
    queue* first = steps->next;
    remqueue(first);
    delete static_cast<marble_settings*>(first);
  }
}

bool copy_marble_steps(const queue* from, queue* to) {
  if (!from || !from->next) return true;
  for (queue* q = from->next; q != from; q = q->next) {
    marble_settings* copy = new_marble_step(*static_cast<marble_settings*>(q));
    if (!copy) return false;
    insqueue(to->prev, copy);
  }
  return true;
}

queue* marble_steps() {
  static queue steps{nullptr, nullptr};
  if (!steps.next) initqueue(&steps);
  return &steps;
}

short& marble_quality() {
  static short quality = 1;
  return quality;
}

bool prepare_marble_step(const marble_settings& step, marble_settings* p) {
  *p = step;
  p->next = p->prev = nullptr;
  p->offset = step.spacing - step.offset * step.spacing;
  p->waviness = step.waviness * step.spacing;
  p->pull = step.pull * step.spacing;
  p->wavelength = step.wavelength / kTwoPi;
  p->phase = step.phase * kTwoPi;
  p->spacing = float(1.0 / double(step.spacing));
  // Without a wavelength there is no wave to follow.
  if (step.wavelength == 0) p->waviness = 0;
  p->pull_table = new (std::nothrow) double[kPullEntries];
  p->wave_table = p->waviness != 0 ? new (std::nothrow) double[kWaveEntries] : nullptr;
  if (!p->pull_table || (p->waviness != 0 && !p->wave_table)) {
    release_marble_step(p);
    return false;
  }
  const double pi = 3.14159265358979323846;
  // The half step in 2i + 1 keeps the sine above zero, so the logarithm stays finite on a tine.
  // With the default pull, 0.5 x 0.16667 = 0.0833, entry 0 is about 0.0833 x ln 0.00153 = -0.54,
  // and entry 512, midway between tines, is almost 0.
  for (int i = 0; i < kPullEntries; ++i)
    p->pull_table[i] = double(p->pull) * std::log(std::sin(pi * ((2.0 * i + 1.0) / 2048.0)));
  if (p->wave_table)
    for (int j = 0; j < kWaveEntries; ++j)
      p->wave_table[j] =
          double(p->waviness) * std::sin((j / 8192.0) / double(p->wavelength) - double(p->phase));
  return true;
}

void release_marble_step(marble_settings* p) {
  delete[] p->pull_table;
  delete[] p->wave_table;
  p->pull_table = nullptr;
  p->wave_table = nullptr;
}

// Finds where the position lies between two wavy tine paths, shifts it along the pull by the table
// value for that place, then moves it across so that it follows the same wave at its new position.
// With the default step but no waves, across 0.0417 is a quarter of the way between tines: entry
// 256 gives 0.0833 x ln 0.708 = -0.029, so the colour comes from 0.029 further back.
void marble_func(double a, double b, double* along_out, double* across_out, const marble_settings* s) {
  const bool wavy = s->waviness != 0 && s->wave_table;
  // An along coordinate of 1 (clamped there by an earlier step) reads the tables' last entries.
  auto wave = [s](double at) {
    return s->wave_table[std::clamp(Floor(at * kWaveEntries), 0, kWaveEntries - 1)];
  };
  double d = b - double(s->offset), w = 0;
  if (wavy) {
    w = wave(a);
    d -= w;
  }
  const double u = d * double(s->spacing);
  const double f = u - Floor(u);
  // For a u just below a whole number the subtraction can round f up to 1, which would index one
  // past the table.
  const int k = std::clamp(Floor(f * kPullEntries), 0, kPullEntries - 1);
  double out = a + s->pull_table[k];
  // Sources below 0.02 are squeezed into the strip before 0 instead of piling up on the edge: 0.02
  // stays 0.02, 0 becomes 0.01 and -0.54 becomes 0.0007. A positive pull has no positive table
  // entries, so it can only overrun this end; a negative pull is treated as the mirror image at
  // 0.98.
  if (s->pull > 0) {
    if (out < 0.02) out = 0.02 / (2.0 - 50.0 * out);
  } else if (out > 0.98) {
    out = 1.0 - 0.02 / (2.0 - 50.0 * (1.0 - out));
  }
  out = std::clamp(out, 0.0, 1.0);
  const double across = wavy ? std::clamp((b - w) + wave(out), 0.0, 1.0) : std::clamp(b, 0.0, 1.0);
  *along_out = out;
  *across_out = across;
}

namespace {

// The pixels the worker reads: the area and a pixel around it (inside the picture), as they were
// before the top undo frame when it saved the picture.
struct Snapshot {
  int x0 = 0, y0 = 0, w = 0, h = 0;  // picture coordinates of the first pixel, extent
  int pw = 0, ph = 0;                // the picture's extent, which clamps every read
  std::vector<std::uint32_t> px;

  bool Take(picture* source, canvas* doc, const Rect& area) {
    pw = source->width;
    ph = source->height;
    x0 = std::max(0, area.left - 1);
    y0 = std::max(0, area.top - 1);
    const int x1 = std::min(pw, area.right + 1), y1 = std::min(ph, area.bottom + 1);
    w = x1 - x0;
    h = y1 - y0;
    if (w <= 0 || h <= 0) return false;
    try {
      px.resize(std::size_t(w) * std::size_t(h));
    } catch (const std::bad_alloc&) {
      return false;
    }
    undo_stack_entry* frame = doc ? top_undo_frame(doc) : nullptr;
    const bool saved = frame && frame->target == source;
    IPictureDatabase* live = source->plane(kColourPlane);
    for (int y = 0; y < h; ++y) {
      std::uint32_t* row = &px[std::size_t(y) * std::size_t(w)];
      if (saved) pb_get_xundo(doc, short(y0 + y), short(x0), short(w), row);
      else if (live) live->pb_get(y0 + y, x0, w, row);
    }
    return true;
  }
  std::uint32_t At(int x, int y) const {
    x = std::clamp(x, x0, x0 + w - 1);
    y = std::clamp(y, y0, y0 + h - 1);
    return px[std::size_t(y - y0) * std::size_t(w) + std::size_t(x - x0)];
  }
  // The whole pixel under a position (truncated), clamped into the picture; a position a rounding
  // error short of a whole pixel (c / W x W) counts as that pixel.
  std::uint32_t Nearest(double sx, double sy) const { return At(int(sx + 1e-9), int(sy + 1e-9)); }
  // The bilinear colour at a 16.16 position, pixel centres at whole + 0.5, as the picture's own
  // bilinear reader gives it: red, green and blue, top byte 0.
  std::uint32_t Bilinear(long x, long y) const {
    auto pair = [](long v, int size) {
      // The largest start that still has a right-hand neighbour: for size 100 it is 0x62FFFF,
      // pixel 98 with almost full weight on 99. For size 1 it is -1, which the max lifts to 0.
      const long hi = (long(size) << 16) - 0x10001;
      return std::max<long>(0, std::min(v - 0x8000, hi));
    };
    const long px_ = pair(x, pw), py_ = pair(y, ph);
    // The pair's left and upper pixels inside the snapshot; a side one pixel long repeats it.
    const int ix = std::clamp(int(px_ >> 16), x0, x0 + w - 1) - x0,
              iy = std::clamp(int(py_ >> 16), y0, y0 + h - 1) - y0;
    const int dx = ix + 1 < w ? 1 : 0;
    const std::size_t dy = iy + 1 < h ? std::size_t(w) : 0;
    // Fractions are cut to 15 bits to match the shifts by 15 below: half way is 0x4000, and
    // between 10 and 20 it gives 10 + (10 x 0x4000 >> 15) = 15.
    const std::int32_t fx = std::int32_t((px_ & 0xFFFF) >> 1), fy = std::int32_t((py_ & 0xFFFF) >> 1);
    const std::uint32_t* a = &px[std::size_t(iy) * std::size_t(w) + std::size_t(ix)];
    const std::uint32_t q0 = a[0], q1 = a[dx], q2 = a[dy], q3 = a[dy + std::size_t(dx)];
    std::uint32_t out = 0;
    for (int s = 0; s <= 16; s += 8) {
      const std::int32_t c0 = (q0 >> s) & 0xFF, c1 = (q1 >> s) & 0xFF, c2 = (q2 >> s) & 0xFF,
                         c3 = (q3 >> s) & 0xFF;
      const std::int32_t left = c0 + (((c2 - c0) * fy) >> 15), right = c1 + (((c3 - c1) * fy) >> 15);
      out |= std::uint32_t((left + (((right - left) * fx) >> 15)) & 0xFF) << s;
    }
    return out;
  }
};

// Owns the tables of its steps through raw pointers and frees them when it goes, also after a
// Prepare that failed half way. Copying this struct would free them twice.
struct PrivateSteps {
  std::vector<marble_settings> steps;
  ~PrivateSteps() {
    for (marble_settings& s : steps) release_marble_step(&s);
  }
  bool Prepare(queue* recipe) {
    if (!recipe || !recipe->next) return true;
    try {
      steps.reserve(std::size_t(countqueue(recipe)));
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (queue* q = recipe->next; q != recipe; q = q->next) {
      marble_settings prepared;
      if (!prepare_marble_step(*static_cast<marble_settings*>(q), &prepared)) return false;
      // A shallow copy: the tables now belong to the vector. The reserve above keeps this from
      // having to allocate, and so from throwing while only `prepared` holds them.
      steps.push_back(prepared);
    }
    return true;
  }
  // Undoes the steps, last first.
  void Map(double* x, double* y) const {
    for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
      // A vertical step swaps both inputs and outputs. The inputs go by value, so the results can
      // be written straight back into x and y.
      if (s->horizontal) marble_func(*x, *y, x, y, &*s);
      else marble_func(*y, *x, y, x, &*s);
    }
  }
};

long Fixed(double v) { return long(v * 65536.0 + 0.5); }

}  // namespace

bool marbleize(picture* source, canvas* document, Rect* area, queue* steps, short quality,
               bool obey_selection) {
  if (!source || !area) return false;
  const Rect r = *area;
  const int W = r.right - r.left, H = r.bottom - r.top;
  if (W <= 0 || H <= 0) return true;
  IPictureDatabase* live = source->plane(kColourPlane);
  if (!live) return false;
  PrivateSteps recipe;
  if (!recipe.Prepare(steps)) return false;
  Snapshot src;
  effects::RowBuffer row{std::size_t(W)}, unchanged{std::size_t(W)};
  std::vector<double> previous;  // the source positions of the row above, x and y a column
  if (!row || !unchanged) return false;
  try {
    previous.resize(2 * std::size_t(W));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!src.Take(source, document, r)) return false;

  effects::wk_start(kTitleMarbling);
  double xstart[9], xstep[9], ystart[9], ystep[9];
  for (int n = 1; n <= 8; ++n) {
    // Sub-samples are spread evenly about the pixel's own position: n = 2 gives offsets of -0.25
    // and +0.25 pixel, n = 4 gives -0.375, -0.125, 0.125 and 0.375.
    xstart[n] = (1.0 / (2 * n) - 0.5) / W;
    xstep[n] = (1.0 / W) / n;
    ystart[n] = (1.0 / (2 * n) - 0.5) / H;
    ystep[n] = (1.0 / H) / n;
  }
  const bool supersample = quality != 1 && quality != 2;
  // Each position from its own index rather than a running sum, so that an empty recipe lands
  // every pixel exactly on itself.
  for (int yy = 0; yy < H; ++yy) {
    const short y = short(r.top + yy);
    const double v = double(yy) / H;
    double lastx = 0, lasty = 0;
    for (int c = 0; c < W; ++c) {
      const double u = double(c) / W;
      double x = u, yv = v;
      recipe.Map(&x, &yv);
      const double sx = r.left + W * x, sy = r.top + H * yv;
      std::uint32_t out;
      if (quality == 1) {
        out = src.Nearest(sx, sy);
      } else if (!supersample) {
        out = src.Bilinear(Fixed(sx), Fixed(sy));
      } else {
        // Stretch is the distance from this pixel's source position to those of its left and upper
        // neighbours, the larger one counting; column 0 has no left and row 0 no upper neighbour.
        // A jump of 3.6 pixels in x gives nx = 3. The cap of 8 comes before the cast, so a huge
        // jump cannot overflow the int.
        double dx = c ? std::fabs(sx - lastx) : 0, dy = c ? std::fabs(sy - lasty) : 0;
        if (yy) {
          dx = std::max(dx, std::fabs(sx - previous[2 * std::size_t(c)]));
          dy = std::max(dy, std::fabs(sy - previous[2 * std::size_t(c) + 1]));
        }
        const int nx = std::clamp(int(std::min(dx, 8.0)), 1, 8),
                  ny = std::clamp(int(std::min(dy, 8.0)), 1, 8);
        // Stored only after the comparison, because until now the slot held the row above.
        previous[2 * std::size_t(c)] = sx;
        previous[2 * std::size_t(c) + 1] = sy;
        if (nx < 2 && ny < 2) {
          out = src.Bilinear(Fixed(sx), Fixed(sy));
        } else {
          std::uint32_t red = 0, green = 0, blue = 0;
          for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
              double qx = u + xstart[nx] + i * xstep[nx], qy = v + ystart[ny] + j * ystep[ny];
              recipe.Map(&qx, &qy);
              const double tx = r.left + W * qx, ty = r.top + H * qy;
              const std::uint32_t p = quality == 3 ? src.Nearest(tx, ty) : src.Bilinear(Fixed(tx), Fixed(ty));
              red += p >> 16 & 0xFF;
              green += p >> 8 & 0xFF;
              blue += p & 0xFF;
            }
          const std::uint32_t n = std::uint32_t(nx * ny), half = n / 2;
          out = (red + half) / n << 16 | (green + half) / n << 8 | (blue + half) / n;
        }
      }
      lastx = sx;
      lasty = sy;
      row[std::size_t(c)] = out & 0x00FFFFFFu;
    }
    if (obey_selection) {
      // What the selection protects comes from the snapshot. The buffer is then reused for the
      // live row, so this block must run before that read.
      for (int c = 0; c < W; ++c) unchanged[std::size_t(c)] = src.At(r.left + c, y);
      restore_frisket_mask(source, y, r.left, short(W), row.data(), unchanged.data(), false);
    }
    // Only the colour is written: the store's own top bytes stay.
    live->pb_get(y, r.left, W, unchanged.data());
    for (int c = 0; c < W; ++c)
      row[std::size_t(c)] = (unchanged[std::size_t(c)] & 0xFF000000u) | (row[std::size_t(c)] & 0x00FFFFFFu);
    live->pb_put(y, r.left, W, row.data());
    // Tested after the row is stored, so a stop leaves whole rows only. The answer is still true,
    // and the caller has to look at effects::aborted.
    if (effects::wk_fraction((long(yy) << 16) / H, true)) break;
  }
  effects::wk_done();
  return true;
}
