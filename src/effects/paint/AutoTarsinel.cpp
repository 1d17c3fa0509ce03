/*
 * Repaints the effect rectangle with dabs turned to follow the clone source. A run first makes
 * sure of its clone source, brush, drawing buffer and point set, then saves an undo frame, writes
 * the source's luminance into the mask bytes and smooths it. It lays the point set in each cell of
 * a grid, reading every dab's direction from those mask bytes, and finally fetches the old mask
 * bytes from the undo frame. That frame must exist before the first mask byte is written. The
 * points sit in one shared vector, filled by unpack_pset and emptied on each later way out.
 */
#include "effects/paint/AutoTarsinel.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "brushengine/DabOfPaint.h"
#include "brushengine/dabs/DabShapes.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushState.h"
#include "brushlibrary/BrushVariables.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/core/StrengthSources.h"
#include "materials/patterns/NozzleState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SelectionWrites.h"
#include "raster/RandomStreams.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "scripting/text/ScriptText.h"
#include "selection/SelectionEffect.h"
#include "strokes/DrawingTarget.h"
#include "strokes/NozzleParams.h"

namespace {

constexpr short kBusyCursor = 4, kArrowCursor = -1;
constexpr short kTitleLowpass = 3, kTitleDabs = 4;
// Exclusive bound: the search in tarsinel_direction goes no further than 238 pixels.
constexpr int kMaxDistance = 239;

TarsinelServices EngineServices() {
  TarsinelServices s;
  s.lay_dab = [](int32_t x, int32_t y, long angle) {
    long pos[2] = {x, y};
    StructuredCloneParams clone = structured_clone_params(nozzle_state);
    // Drawn one after another here because C++ leaves the evaluation order of call arguments open;
    // inside the call, one seed could give different dabs.
    const long r1 = FixRand(), r2 = FixRand(), r3 = FixRand();
    Rect out{};
    dab_of_paint(pos, &out, 0, angle, 0x10000, 0x10000, r3, r2, r1, true, clone);
    return out;
  };
  s.wet_brush = [] { return bdef.is_water_color_brush(); };
  s.drawing_buffer = [] { return set_drawing_buffer(); };
  s.brush_area = [] { return get_brush_area(); };
  s.point_set = [](std::vector<double>& points) {
    // With no points loaded the install is tried once, and the count is tested again afterwards
    // because the install may leave it at zero.
    if (npoints <= 0 && !install_speckle_fpu()) return false;
    if (npoints <= 0 || !pointbuf) return false;
    points.assign(pointbuf, pointbuf + 2 * npoints);
    return true;
  };
  return s;
}

// One vector shared by unpack_pset, delete_pset and pset_points, so a reference from pset_points
// shows an empty set once the run has ended.
std::vector<double>& points() {
  static std::vector<double> p;
  return p;
}

uint32_t MaskAt(picture* p, short row, short col) { return p->color_db->GetPixel(row, col) >> 24; }

}  // namespace

TarsinelServices& tarsinel_services() {
  static TarsinelServices services = EngineServices();
  return services;
}

// True means at least one whole point (two values), so tarsinel_grid never divides by a zero
// count. Running out of memory during the copy counts as having no set.
bool unpack_pset() {
  const TarsinelServices& s = tarsinel_services();
  points().clear();
  try {
    return s.point_set && s.point_set(points()) && points().size() >= 2;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void delete_pset() { points().clear(); }

const std::vector<double>& pset_points() { return points(); }

// Reads the part of the span inside the picture in one go, then fills the rest from the edge
// pixels just read. With 100 columns, col = 95 and count = 10, dst[0..4] are read and dst[5..9]
// repeat dst[4]. The span must overlap the picture, or there is no edge pixel in dst to repeat.
void xpb_get(picture* p, short row, short col, short count, uint32_t* dst) {
  const short rows = p->height, cols = p->width;
  row = std::clamp<short>(row, 0, short(rows - 1));
  const short first = std::max<short>(col, 0), last = std::min<short>(short(col + count), cols);
  if (last > first) p->color_db->pb_get(row, first, short(last - first), dst + (first - col));
  for (short i = 0; i < count; ++i) {
    const short x = short(col + i);
    if (x < 0) dst[i] = dst[0 - col];
    else if (x >= cols) dst[i] = dst[cols - 1 - col];
  }
}

// Keeps the 2R + 1 source rows around the current one in a ring, so the result can be written into
// the same picture while later rows still average unsmoothed values. Only the top byte changes.
// When it answers false, rows already written stay smoothed, and the caller has to undo them.
bool lowpass(picture* p, const Rect& rect, float radius) {
  const int R = int(radius), D = 2 * R + 1;
  const short W = short(rect.right - rect.left);
  if (W <= 0 || rect.bottom <= rect.top) return true;
  std::vector<int> offset, width;
  std::vector<std::vector<uint32_t>> ring;
  std::vector<uint32_t> out;
  try {
    offset.resize(size_t(D));
    width.resize(size_t(D));
    ring.assign(size_t(D), std::vector<uint32_t>(size_t(W + 2 * R)));
    out.resize(size_t(W));
  } catch (const std::bad_alloc&) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  // Half the disk's chord in row i is sqrt(r² - (r - i)²), which is sqrt((2r - i) · i). For radius
  // 4 the widths are 1, 5, 7, 7, 9, 7, 7, 5, 1, so T is 49 pixels.
  for (int i = 0; i < R; ++i) {
    const int h = int(std::floor(std::sqrt((2.0f * radius - float(i)) * float(i))));
    offset[size_t(i)] = offset[size_t(2 * R - i)] = -h;
    width[size_t(i)] = width[size_t(2 * R - i)] = 2 * h + 1;
  }
  offset[size_t(R)] = -R;
  width[size_t(R)] = D;
  long T = 0;
  for (int w : width) T += w;
  host_set_cursor(kBusyCursor);
  effects::wk_start(kTitleLowpass);
  const long rows = rect.bottom - rect.top;
  long done = 0;
  std::vector<long> sums(static_cast<size_t>(D));
  for (int pass = 0; pass < 4; ++pass) {
    // Each pass reloads the ring, since the pass before has rewritten the rows of the rectangle.
    for (int j = 0; j < D; ++j)
      xpb_get(p, short(rect.top - R + j), short(rect.left - R), short(W + 2 * R), ring[size_t(j)].data());
    int oldest = 0;
    for (short y = rect.top; y < rect.bottom; ++y) {
      ++done;
      // Progress is a 16.16 fraction over all four passes: with 100 rows, row 50 of the first pass
      // gives 8192, an eighth.
      if (effects::wk_fraction((done << 16) / (4 * rows), true)) {
        effects::wk_done();
        host_set_cursor(kArrowCursor);
        return false;
      }
      // Full sums are taken only at the left edge; from there each step costs two pixels per disk
      // row instead of the whole disk.
      for (int e = 0; e < D; ++e) {
        const std::vector<uint32_t>& r = ring[size_t((oldest + e) % D)];
        long sum = 0;
        for (int k = 0; k < width[size_t(e)]; ++k) sum += long(r[size_t(R + offset[size_t(e)] + k)] >> 24);
        sums[size_t(e)] = sum;
      }
      const std::vector<uint32_t>& centre = ring[size_t((oldest + R) % D)];
      for (short x = 0; x < W; ++x) {
        long total = 0;
        for (long s : sums) total += s;
        // T / 2 rounds to nearest: with T = 49, a total of 4924 gives 100 and 4925 gives 101. The
        // colour bits come from the middle row of the ring.
        out[size_t(x)] = uint32_t((T / 2 + total) / T) << 24 | (centre[size_t(x + R)] & 0x00FFFFFFu);
        // A slide after the last pixel would read one past the end of the ring's middle row.
        if (x + 1 == W) break;
        // Each window slides one pixel right.
        for (int e = 0; e < D; ++e) {
          const std::vector<uint32_t>& r = ring[size_t((oldest + e) % D)];
          const int first = x + R + offset[size_t(e)];
          sums[size_t(e)] += long(r[size_t(first + width[size_t(e)])] >> 24) - long(r[size_t(first)] >> 24);
        }
      }
      p->color_db->pb_put(y, rect.left, W, out.data());
      // Row y - R is no longer needed, so its slot takes row y + R + 1 and the next slot becomes
      // the oldest.
      xpb_get(p, short(y + R + 1), short(rect.left - R), short(W + 2 * R), ring[size_t(oldest)].data());
      oldest = (oldest + 1) % D;
    }
  }
  effects::wk_done();
  host_set_cursor(kArrowCursor);
  return true;
}

// Takes the point to a pixel inside the picture: left = 10, w = 200 and u = 0.25 give column 60.
// The results are filled in even when the answer is false.
bool load_gradient(picture* p, const Rect& rect, double u, double v, double& gx, double& gy, short k) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  const short cols = p->width, rows = p->height;
  const short col = short(std::clamp(rect.left + int(std::trunc(w * u)), 0, cols - 1));
  const short row = short(std::clamp(rect.top + int(std::trunc(h * v)), 0, rows - 1));
  const int m0 = int(MaskAt(p, row, col));
  // Too near the top there is no pixel k above, and the difference counts as 0; to the right the
  // last column stands in.
  const int du = row >= k ? int(MaskAt(p, short(row - k), col)) - m0 : 0;
  const int dr = int(MaskAt(p, row, std::min<short>(short(col + k), short(cols - 1)))) - m0;
  gx = -dr;
  gy = du;
  // With 100 at the point, 108 above and 93 to the right, the sum is 8 + 7 = 15, just enough.
  return std::abs(du) + std::abs(dr) >= 15;
}

// Tries the nearest distances first, so fine detail wins over distant contrast. A rectangle less
// than 6 pixels wide has no distance to try and gives 0.
long tarsinel_direction(picture* p, const Rect& rect, double u, double v) {
  const int w = rect.right - rect.left;
  for (short k = 2; k < std::min(w / 2, kMaxDistance); ++k) {
    double gx = 0, gy = 0;
    if (!load_gradient(p, rect, u, v, gx, gy, k)) continue;
    const double t = std::atan2(gy, gx);
    // 65536 steps make half a turn, and the mask drops whole half turns, so opposite gradients
    // share a direction: straight up (t = π/2) and straight down (t = -π/2) both give 0.
    return long(uint16_t(long(std::trunc((t / -M_PI + 0.5) * 65536 + 0.5)) & 0xFFFF));
  }
  return 0;
}

// Spreads w · h · density / area dabs over cells of n points. For 800 by 600, density 2, area 100
// and n = 24 that is 9600 dabs, or 400 cells: s = 20 and d = 0.05. If s is not whole, the count is
// rounded up but d is not, so the last cells hang over the edge.
void tarsinel_grid(int w, int h, float density, float area, int n, int& cells, double& d) {
  const double s = std::sqrt(double(w) * double(h) * double(density) / double(area) / double(n));
  cells = std::max(1, int(std::ceil(s)));
  d = 1.0 / s;
}

bool auto_tarsinel(float density, float radius, Rect* bounds) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  const EffectsHooks& host = effects_hooks();
  const TarsinelServices& services = tarsinel_services();
  if (!host.has_clone_source || !host.has_clone_source() || !host.clone_get_lum) return false;
  if (services.wet_brush && services.wet_brush()) {
    host_stop_alert(kAlertTarsinelWet);
    return false;
  }
  if (!services.drawing_buffer || !services.drawing_buffer()) {
    host_stop_alert(kAlertTarsinelNoDrawing);
    return false;
  }
  if (!unpack_pset()) return false;
  const Rect r = doc->effect_rect;
  const short w = short(r.right - r.left), h = short(r.bottom - r.top);
  effects::RowBuffer row{size_t(std::max<short>(w, 1))}, other{size_t(std::max<short>(w, 1))};
  if (!row || !other) {
    host_stop_alert(kAlertEffectOutOfMemory);
    delete_pset();
    return false;
  }
  effects::aborted = false;
  // Saved before the mask bytes are touched, because both the way back after a stop and the final
  // restore depend on this frame.
  if (!save_for_undo_inner(doc, &r, false, kMenuTextAutoTarsinel) || !top_undo_frame(doc)) {
    host_stop_alert(kAlertTarsinelNoUndo);
    delete_pset();
    return false;
  }
  // The clone source's luminance into the mask bytes.
  for (short y = r.top; y < r.bottom; ++y) {
    doc->color_db->pb_get(y, r.left, w, row.data());
    host.clone_get_lum(y, r.left, w, other.data());
    for (short i = 0; i < w; ++i)
      row[size_t(i)] =
          uint32_t(effects::luminance_rounded(other[size_t(i)])) << 24 | (row[size_t(i)] & 0x00FFFFFFu);
    doc->color_db->pb_put(y, r.left, w, row.data());
  }
  // A stop or a lack of memory leaves luminance in the mask bytes, so the whole area is undone.
  if (!lowpass(doc, r, radius) || effects::aborted) {
    undo(true);
    delete_pset();
    return false;
  }
  const std::vector<double>& set = points();
  const int n = int(set.size() / 2);
  int N = 1;
  double d = 1;
  tarsinel_grid(w, h, density, services.brush_area ? services.brush_area() : 1.0f, n, N, d);
  effects::wk_start(kTitleDabs);
  const long total = long(N) * N * n;
  long done = 0;
  bool painted = false;
  for (int cr = 0; cr < N; ++cr)
    for (int cc = 0; cc < N; ++cc)
      for (int i = 0; i < n; ++i) {
        ++done;
        if (effects::wk_fraction(long((double(done) / double(total)) * 65536.0), true)) {
          effects::wk_done();
          undo(true);
          delete_pset();
          return false;
        }
        // Drops points in the overhang of the last cells: with d = 0.4 the third cell starts at
        // 0.8, and a point at 0.75 in it lands at 1.1.
        const double x = cc * d + d * set[size_t(2 * i)];
        if (x >= 1) continue;
        const double y = cr * d + d * set[size_t(2 * i + 1)];
        if (y >= 1) continue;
        const long a = tarsinel_direction(doc, r, x, y);
        // Pixels to 16.16: left = 10, w = 200 and x = 0.25 give 60 · 65536 = 3932160.
        const auto X = int32_t(long(r.left) * 65536 + long(std::trunc(w * x * 65536 + 0.5)));
        const auto Y = int32_t(long(r.top) * 65536 + long(std::trunc(h * y * 65536 + 0.5)));
        const Rect dab = services.lay_dab ? services.lay_dab(X, Y, a) : Rect{};
        // The first dab replaces the caller's rectangle; a union with its initial zeros would
        // stretch the bounds to the corner of the canvas.
        if (!painted) *bounds = dab;
        else
          *bounds = Rect{std::min(bounds->top, dab.top), std::min(bounds->left, dab.left),
                         std::max(bounds->bottom, dab.bottom), std::max(bounds->right, dab.right)};
        painted = true;
      }
  effects::wk_done();
  // The mask bytes back from the frame's saved copy.
  for (short y = r.top; y < r.bottom; ++y) {
    // Read afresh because the dabs have changed the colours since the luminance pass; only the top
    // byte comes from the saved copy.
    doc->color_db->pb_get(y, r.left, w, row.data());
    if (!pb_get_xundo(doc, y, r.left, w, other.data())) continue;
    for (short i = 0; i < w; ++i)
      row[size_t(i)] = (other[size_t(i)] & 0xFF000000u) | (row[size_t(i)] & 0x00FFFFFFu);
    doc->color_db->pb_put(y, r.left, w, row.data());
  }
  done_with_undo();
  delete_pset();
  return painted;
}

void do_auto_tarsinel(short) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  bool plain = false, on_layer = false;
  is_selection_effect(doc, &plain, &on_layer, nullptr, nullptr, false);
  if (on_layer || !plain) return;
  Rect bounds{0, 0, 0, 0};
  if (auto_tarsinel(2.0f, 4.0f, &bounds) && !effects::aborted) {
    // Recorded only after a finished run that laid a dab, so a stopped or refused one leaves no
    // token in the script.
    rec_auto_tarsinel();
    inval_picture_rect(doc, &bounds);
    doc->changed = true;
  }
  // Cleared on success and failure alike, so that a stop does not outlast this run.
  effects::aborted = false;
}

void rec_auto_tarsinel() {
  token_header h{kTokenAutoTarsinel, 0, kTokenHeaderSize};
  token_put(&h, sizeof h, kValueHeader);
}

bool proc_auto_tarsinel(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("auto_tarsinel", proc_auto_tarsinel);
      register_token(short(kTokenAutoTarsinel), proc_auto_tarsinel, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      // The keyword takes no values, so the line has to end here before a token is written to the
      // channel.
      if (!assure_eol(text)) return false;
      token_header h{kTokenAutoTarsinel, 0, kTokenHeaderSize};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      return true;
    }
    case kHandlerPrintText:
      script_output("auto_tarsinel\n");
      return true;
    case kHandlerPlayBack:
      do_auto_tarsinel(1);
      host_menu_update();
      return true;
    default:
      return true;
  }
}
