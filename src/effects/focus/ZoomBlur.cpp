/*
 * Blurs a rectangle of a picture or layer along the rays of a centre point, replacing a pixel by
 * the mean of samples taken on its own ray. do_zoomblur resolves the target, settles the centre,
 * widens the working area of a layer with coverage and lets finish_spreading_blur run
 * zoomblur_rect; the command table reaches the same function through ZoomWorker. They share one
 * ZoomSettings object, whose centre is in canvas coordinates and is shifted by a layer's origin
 * before use. Recording comes last, after a successful run, because it takes the values from those
 * settings.
 */
#include "effects/focus/ZoomBlur.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/BlurModes.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/pixels/SelectionWrites.h"
#include "raster/RIP.h"
#include "raster/math/FixedMath.h"
#include "selection/SelectionQueries.h"
#include "selection/masks/MaskStore.h"

namespace effects {

// zoom_command keeps pointers to members of this object, so it has to remain one static instance.
ZoomSettings& zoom_settings() {
  static ZoomSettings settings;
  return settings;
}

// For an amount of 0.1, zoom in gives inner 0.9 * 65536 = 58982 and outer 65536; zoom out gives
// inner 65536 and outer 65536 / 0.9 = 72818. The factor 65536 stands for the pixel itself, and the
// added 0.5 rounds because the cast cuts off.
ZoomFactors zoom_factors(double amount, bool zoom_in) {
  const double a = 1.0 - amount;
  if (zoom_in) return {long(a * 65536 + 0.5), 65536};
  // Past an amount of 0.9 the outer point stays at ten times the distance, never infinitely far.
  return {65536, a >= 0.1 || std::isnan(a) ? long(65536 / a + 0.5) : 655360};
}

// Differences and products are 64-bit, since a 16.16 distance times a 16.16 factor does not fit 32
// bits. The division cuts toward zero, so points on opposite sides of the centre move
// symmetrically.
void compute_wing_points(long x, long y, const long* centre, long a, long b, long* out_a, long* out_b) {
  const int64_t dx = int64_t(x) - centre[0], dy = int64_t(y) - centre[1];
  out_a[0] = long(centre[0] + dx * a / 65536);
  out_a[1] = long(centre[1] + dy * a / 65536);
  out_b[0] = long(centre[0] + dx * b / 65536);
  out_b[1] = long(centre[1] + dy * b / 65536);
}

// Takes about one sample per pixel of length: a segment 10 pixels long gets n = 10 and steps of
// one pixel. Sample n - 1 lies one step short of (x2, y2), so the far end itself is not sampled.
ZoomSegment zoom_segment(long x1, long y1, long x2, long y2) {
  const long dx = x2 - x1, dy = y2 - y1;
  int n = int((int64_t(FixedVectorLength(int32_t(std::clamp<long>(dx, INT32_MIN, INT32_MAX)),
                                         int32_t(std::clamp<long>(dy, INT32_MIN, INT32_MAX)))) +
               32768) >>
              16);
  // The lower limit keeps the divisions below valid at the centre, where the length is 0 and both
  // samples fall on one point. The upper limit bounds the cost: a segment of 240 pixels is sampled
  // at every second pixel.
  n = std::clamp(n, 2, 120);
  return {n, x1, y1, dx / n, dy / n};
}

namespace {

void AddPoint(const long* p, long& min_x, long& min_y, long& max_x, long& max_y) {
  min_x = std::min(min_x, p[0]);
  min_y = std::min(min_y, p[1]);
  max_x = std::max(max_x, p[0]);
  max_y = std::max(max_y, p[1]);
}

// Floor and not a plain integer division, which would cut -0.5 to 0 and lose a pixel of growth on
// the negative side.
long FloorPixel(long v) { return long(std::floor(double(v) / 65536.0)); }
long CeilPixel(long v) { return long(std::ceil(double(v) / 65536.0)); }

}  // namespace

// A pixel collects from points on its ray, so content spreads by the inverse scaling. With the
// centre at 0,0, a square 0..100, zoom in and an amount of 0.5, the inverse inner factor is
// 131072; the corner at 99 lands on 198 and the right growth is 198 - 100 = 98.
Rect zoom_growth(const Rect& r, const long* centre, double amount, bool zoom_in) {
  const float f = float(1.0 - amount);
  const ZoomFactors k = zoom_factors(1.0 - double(f), zoom_in);
  // The inverse factors: which source points reach the corners.
  const long ia = long(65536 / (double(k.inner) / 65536) + 0.5),
             ib = long(65536 / (double(k.outer) / 65536) + 0.5);
  // Scaling about a point is linear, so the extremes lie at the corners. The last pixel starts at
  // right - 1, hence the subtraction.
  const long corners[4][2] = {{long(r.left) << 16, long(r.top) << 16},
                              {long(r.right - 1) << 16, long(r.top) << 16},
                              {long(r.left) << 16, long(r.bottom - 1) << 16},
                              {long(r.right - 1) << 16, long(r.bottom - 1) << 16}};
  long a[2], b[2];
  compute_wing_points(corners[0][0], corners[0][1], centre, ia, ib, a, b);
  long min_x = a[0], min_y = a[1], max_x = a[0], max_y = a[1];
  for (const auto& c : corners) {
    compute_wing_points(c[0], c[1], centre, ia, ib, a, b);
    AddPoint(a, min_x, min_y, max_x, max_y);
    AddPoint(b, min_x, min_y, max_x, max_y);
  }
  // One of the two factors leaves the corners where they are, and a side that does not spread may
  // come out as -1 there. The clamp turns that into 0 and keeps large amounts within a short.
  const auto amount_of = [](long v) { return short(std::clamp<long>(v, 0, 32767)); };
  return Rect{amount_of(r.top - FloorPixel(min_y)), amount_of(r.left - FloorPixel(min_x)),
              amount_of(CeilPixel(max_y) - r.bottom), amount_of(CeilPixel(max_x) - r.right)};
}

void zoom_default_centre(picture* target) {
  ZoomSettings& s = zoom_settings();
  // Both coordinates must be set to count as a centre; if either is still kZoomNoCentre, both are
  // replaced. The largest centre a script may give, 32767.0, is 0x7FFF0000 and so cannot be
  // mistaken for that mark.
  if (!target || (s.cen_x != kZoomNoCentre && s.cen_y != kZoomNoCentre)) return;
  const long h = target->is_document ? 0 : target->origin_h, v = target->is_document ? 0 : target->origin_v;
  s.cen_x = int32_t((h + target->width / 2) << 16);
  s.cen_y = int32_t((v + target->height / 2) << 16);
}

bool zoomblur_rect(picture* pic, Rect* rp, const Rect& bounds, bool obey_selection, bool preview) {
  if (!pic || !rp || !pic->color_db.valid()) return false;
  const Rect r = *rp;
  const short width = short(r.right - r.left);
  const long rows = r.bottom - r.top;
  // An empty or inverted rectangle counts as success, which also covers a clipped area with
  // nothing left in it.
  if (width <= 0 || rows <= 0) return true;
  const ZoomSettings& s = zoom_settings();
  const BlurModes modes = blur_modes(pic);
  if (modes.mask_editing && !modes.mask) {
    if (!preview) undo(true);
    return false;
  }
  std::unique_ptr<RowBuffer> scratch;
  if (!preview) {
    // Samples may lie in rows that have already been computed, so a real run gets room for the
    // whole rectangle and does not have to overwrite its own source.
    scratch = std::make_unique<RowBuffer>(size_t(width) * size_t(rows));
    if (!*scratch) {
      undo(true);
      return false;
    }
  }
  RIP_memory_prep(static_cast<unsigned long long>(width) * 9);
  RowBuffer row{size_t(width)}, saved{size_t(width)};
  if (!row || !saved) {
    host_stop_alert(kAlertEffectOutOfMemory);
    if (!preview) undo(true);
    return false;
  }
  // Colour samples of a picture that does not wrap read a flat copy of it: the tiles' lookups would
  // cost more than the blend. Without the memory for it they go through the sampler.
  struct {
    const uint32_t* pixels = nullptr;
    long width = 0, max_x = 0, max_y = 0;
  } flat;
  std::unique_ptr<RowBuffer> copy;
  // The blend reads the right and lower neighbours of a sample, so the copy needs at least two
  // columns and two rows. If the allocation fails, flat.pixels stays null and the loops below take
  // the sampler.
  if (!modes.coverage && !pic->wrap_enabled && pic->width > 1 && pic->height > 1) {
    copy = std::make_unique<RowBuffer>(size_t(pic->width) * size_t(pic->height));
    if (*copy) {
      for (short y = 0; y < pic->height; ++y)
        pic->color_db->pb_get(y, 0, pic->width, copy->data() + size_t(y) * size_t(pic->width));
      flat.pixels = copy->data();
      flat.width = pic->width;
      flat.max_x = long(pic->width - 1) << 16;
      flat.max_y = long(pic->height - 1) << 16;
    }
  }
  const long dh = pic->is_document ? 0 : pic->origin_h, dv = pic->is_document ? 0 : pic->origin_v;
  // Moves the centre from canvas to target coordinates, the system of r and of the pixel reads.
  const long cx = long(s.cen_x) - (dh << 16), cy = long(s.cen_y) - (dv << 16);
  const ZoomFactors k = zoom_factors(s.amount, s.zoom_in != 0);

  BlurRowOutput out(pic, r, modes, preview, scratch.get(), kZoomProgressTitle);
  if (!out.ok()) return false;
  for (short y = r.top; y < r.bottom; ++y) {
    if (modes.coverage) read_bounded_row(pic, bounds, y, r.left, width, row.data());
    else pic->color_db->pb_get(y, r.left, width, row.data());
    if (modes.mask_editing) get_mask_span(modes.mask, y, r.left, width, row.data(), 0);
    // The loop overwrites row in place, so the pixels to be restored outside the selection are
    // kept first.
    if (obey_selection) std::copy_n(row.data(), width, saved.data());
    const int64_t dy = (int64_t(y) << 16) - cy;
    // The same scaling as compute_wing_points, with the vertical half done once per row because it
    // does not depend on the column.
    const long y1 = long(cy + k.inner * dy / 65536), y2 = long(cy + k.outer * dy / 65536);
    for (short i = 0; i < width; ++i) {
      const int64_t dx = (int64_t(r.left + i) << 16) - cx;
      const long x1 = long(cx + k.inner * dx / 65536), x2 = long(cx + k.outer * dx / 65536);
      const ZoomSegment g = zoom_segment(x1, y1, x2, y2);
      // The sampler takes a pixel's centre half a pixel in.
      long px = g.x + 0x8000, py = g.y + 0x8000;
      // Inside this loop the name out means the current pixel and hides the row writer, which is
      // visible again at out.put.
      uint32_t& out = row[size_t(i)];
      if (modes.coverage) {
        int64_t w = 0, sr = 0, sg = 0, sb = 0;
        for (int n = 0; n < g.n; ++n, px += g.sx, py += g.sy) {
          short c[4] = {0, 0, 0, 4080};
          pb_get_tmap_color_alpha_transparent(pic, px, py, c);
          // Colours are weighted by coverage so that transparent samples add no colour. A full
          // weight is 4080, which is 255 * 16.
          const int cov = modes.inverted ? c[3] : 4080 - c[3];
          w += cov;
          sr += (int64_t(c[0]) * cov + 2048) >> 12;
          sg += (int64_t(c[1]) * cov + 2048) >> 12;
          sb += (int64_t(c[2]) * cov + 2048) >> 12;
        }
        const int64_t wd = w >> 6;
        // A total weight below 64 becomes 0 after the shift and would be a divisor in ch.
        if (wd == 0) {
          out = 0xFF000000u;
          continue;
        }
        // Undoes the scaling of the sums. Two full samples of 1600 give v = 3188 and wd = 127;
        // (3188 * 64 + 63) / 127 is 1607, and (1607 + 8) >> 4 is 100, the 8-bit value of 1600.
        const auto ch = [wd](int64_t v) {
          return uint32_t(std::clamp<int64_t>(((v * 64 + wd / 2) / wd + 8) >> 4, 0, 255));
        };
        // The mean runs over all samples, transparent ones included, so edges fade out. One full
        // and one empty sample give w = 4080 and a coverage of 128, stored as 127 when the top
        // byte is not inverted.
        const auto cov = uint32_t(std::clamp<int64_t>(((w + g.n / 2) / g.n + 8) >> 4, 0, 255));
        const uint32_t top = modes.inverted ? cov : 255 - cov;
        out = top << 24 | ch(sr) << 16 | ch(sg) << 8 | ch(sb);
        continue;
      }
      long sums[3] = {0, 0, 0};
      // The strict upper limits keep the sample's own column and row at least one short of the
      // last, so q[1] and q[flat.width + 1] stay inside the copy.
      const auto inside = [&flat](long x, long y) {
        return x >= 0x8000 && y >= 0x8000 && x - 0x8000 < flat.max_x && y - 0x8000 < flat.max_y;
      };
      // The samples lie on a straight line and the area is a rectangle, so testing the first and
      // last sample covers those between.
      if (flat.pixels && inside(px, py) && inside(px + (g.n - 1) * g.sx, py + (g.n - 1) * g.sy)) {
        // The whole segment lies inside the picture: its four pixels come from the flat copy,
        // blended as the sampler does.
        long s0 = 0, s1 = 0, s2 = 0;
        for (int n = 0; n < g.n; ++n, px += g.sx, py += g.sy) {
          const long cxs = px - 0x8000, cys = py - 0x8000;
          const uint32_t* q = flat.pixels + size_t(cys >> 16) * size_t(flat.width) + size_t(cxs >> 16);
          const int32_t fx = int32_t((cxs & 0xFFFF) >> 1), fy = int32_t((cys & 0xFFFF) >> 1);
          const uint32_t p0 = q[0], p1 = q[1], p2 = q[flat.width], p3 = q[flat.width + 1];
          // Results are in sixteenths, 0..4080, as in the sampler. With a = 100, c = 200 and fy =
          // 16384 (half a pixel), left is 1600 + 800 = 2400, which is 150 * 16.
          const auto blend = [fx, fy](int32_t a, int32_t b, int32_t c, int32_t d) {
            const int32_t left = a * 16 + (((c - a) * fy) >> 11), right = b * 16 + (((d - b) * fy) >> 11);
            return left + (((right - left) * fx) >> 15);
          };
          s0 += blend(int32_t(p0 >> 16 & 0xFF), int32_t(p1 >> 16 & 0xFF), int32_t(p2 >> 16 & 0xFF),
                      int32_t(p3 >> 16 & 0xFF));
          s1 += blend(int32_t(p0 >> 8 & 0xFF), int32_t(p1 >> 8 & 0xFF), int32_t(p2 >> 8 & 0xFF),
                      int32_t(p3 >> 8 & 0xFF));
          s2 += blend(int32_t(p0 & 0xFF), int32_t(p1 & 0xFF), int32_t(p2 & 0xFF), int32_t(p3 & 0xFF));
        }
        sums[0] = s0, sums[1] = s1, sums[2] = s2;
      } else {
        // Samples past the edge go through the sampler, which repeats the edge or wraps.
        for (int n = 0; n < g.n; ++n, px += g.sx, py += g.sy) {
          // A segment that crosses the edge still reads its inner samples from the copy. This
          // arithmetic has to match blend above, or streaks near the border would differ from
          // those inside.
          if (flat.pixels && inside(px, py)) {
            const long cxs = px - 0x8000, cys = py - 0x8000;
            const uint32_t* q = flat.pixels + size_t(cys >> 16) * size_t(flat.width) + size_t(cxs >> 16);
            const int32_t fx = int32_t((cxs & 0xFFFF) >> 1), fy = int32_t((cys & 0xFFFF) >> 1);
            for (int k = 0; k < 3; ++k) {
              const int shift = 16 - 8 * k;
              const int32_t a = int32_t(q[0] >> shift & 0xFF), b = int32_t(q[1] >> shift & 0xFF);
              const int32_t c = int32_t(q[flat.width] >> shift & 0xFF),
                            d = int32_t(q[flat.width + 1] >> shift & 0xFF);
              const int32_t left = a * 16 + (((c - a) * fy) >> 11), right = b * 16 + (((d - b) * fy) >> 11);
              sums[k] += left + (((right - left) * fx) >> 15);
            }
            continue;
          }
          short c[3] = {0, 0, 0};
          pb_get_tmap_color(pic, px, py, c);
          sums[0] += c[0], sums[1] += c[1], sums[2] += c[2];
        }
      }
      const auto mean = [&g](long v) {
        return uint32_t(std::clamp<long>(((v + g.n / 2) / g.n + 8) >> 4, 0, 255));
      };
      // Mask editing changes the low byte alone; otherwise the three colours change and the top
      // byte is kept.
      if (modes.mask_editing) out = (out & 0xFFFFFF00u) | mean(sums[2]);
      else out = (out & 0xFF000000u) | mean(sums[0]) << 16 | mean(sums[1]) << 8 | mean(sums[2]);
    }
    if (obey_selection) restore_frisket_mask(pic, y, r.left, width, row.data(), saved.data(), modes.coverage);
    if (!out.put(y, row.data())) return false;
  }
  out.finish();
  return true;
}

namespace {

// Passes the rectangle as its own bounds, so the row reads are not limited to a smaller area as
// they are after do_zoomblur has grown one.
bool ZoomWorker(picture* pic, Rect* rect, bool use_mask, bool preview) {
  return zoomblur_rect(pic, rect, *rect, use_mask, preview);
}

Rect Outset(const Rect& r, const Rect& by) {
  return Rect{short(r.top - by.top), short(r.left - by.left), short(r.bottom + by.bottom),
              short(r.right + by.right)};
}

// Rectangles that do not meet give a negative width or height, which zoomblur_rect treats as
// nothing to do.
Rect Clipped(Rect r, const Rect& to) {
  return Rect{std::max(r.top, to.top), std::max(r.left, to.left), std::min(r.bottom, to.bottom),
              std::min(r.right, to.right)};
}

}  // namespace

const EffectCommand& zoom_command() {
  ZoomSettings& s = zoom_settings();
  // The centre is taken as it comes: it may lie anywhere, also off the picture.
  static const EffectSetting settings[] = {
      {"amount", SettingKind::Double, &s.amount, 0.0, 1.0, 381, 0.01, 0, "%8.5f"},
      {"in", SettingKind::Short, &s.zoom_in, 0, 1, 382, 0, 0, "%d"},
      {"cen_x", SettingKind::Fixed, &s.cen_x, -32768.0, 32767.0, 383, 0, 0, "%1.4f", true},
      {"cen_y", SettingKind::Fixed, &s.cen_y, -32768.0, 32767.0, 384, 0, 0, "%1.4f", true},
  };
  static const EffectSlider sliders[] = {{4, 0, 0, 1L << 16, 655, kZoomAmountLabel, 0}};
  static const EffectCheckBox checks[] = {{5, 1}};
  // The table is built on the first call and holds addresses of the shared settings, so later
  // changes to them show through it without rebuilding.
  static const EffectCommand command{.token = kTokenZoomBlur,
                                     .keyword = "zoom_blur",
                                     .dialog = kZoomBlurDialog,
                                     .progress_title = kZoomProgressTitle,
                                     .settings = settings,
                                     .sliders = sliders,
                                     .popups = {},
                                     .worker = ZoomWorker,
                                     .handler = proc_zoomblur,
                                     .use_mask = &s.use_mask,
                                     .run = [](short from_script) { do_zoomblur(from_script); },
                                     .checks = checks};
  return command;
}

void do_zoomblur(short from_script, EffectCommandDialog dialog) {
  EffectTarget t;
  if (!resolve_target(t, from_script != 0)) return;
  ZoomSettings& s = zoom_settings();
  s.use_mask = !t.plain;
  // Comes before the dialog so that it opens with a usable centre; scripted runs pass here too.
  zoom_default_centre(t.pic);
  if (!from_script && (!dialog || !dialog(zoom_command(), t.pic, t.rect))) return;
  // A token's flag may be any value: what counts is whether it is set.
  s.zoom_in = s.zoom_in != 0;
  canvas* doc = t.doc;
  auto* l = t.layer ? dynamic_cast<layer*>(t.pic) : nullptr;
  // Stays at the ungrown area while work may grow. The worker reads its rows against it, so the
  // added margin is not taken for original content.
  const Rect bounds = t.rect;
  Rect work = t.rect;
  const bool coverage = l && blur_modes(t.pic).coverage;
  if (coverage) {
    const long centre[2] = {long(s.cen_x) - (long(l->origin_h) << 16),
                            long(s.cen_y) - (long(l->origin_v) << 16)};
    const Rect by = zoom_growth(work, centre, s.amount, s.zoom_in != 0);
    // With a selection the working area stays as it is. Without one it grows by the spread and is
    // cut to the layer's own store, in layer coordinates.
    if (!is_selection(doc, nullptr)) work = Clipped(Outset(work, by), Rect{0, 0, l->height, l->width});
    grow_layer_rects(doc, l, by);
  }
  // A failed run returns before rec_zoomblur, so no token is recorded for it.
  if (!finish_spreading_blur(t, l, coverage, work, short(kTokenZoomBlur),
                             [&](Rect* r) { return zoomblur_rect(t.pic, r, bounds, s.use_mask, false); }))
    return;
  rec_zoomblur();
}

void rec_zoomblur() { rec_effect(zoom_command()); }

bool proc_zoomblur(short op, session_channel* channel, token_header* header, char** text, bool) {
  return proc_effect(zoom_command(), op, channel, header, text);
}

}  // namespace effects
