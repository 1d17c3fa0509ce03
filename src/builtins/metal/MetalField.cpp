/*
 * Keeps a scalar field, the metaballs' summed contributions less a threshold, as floats in the
 * layer's base picture, and draws its positive part as metal into the result picture.
 * Contributions are added and removed one metaball at a time, while values past the picture's edge
 * are worked out from the list. Drawing reads the field at a pixel's four corners, gets coverage
 * and slope from them, and takes the colour from the environment map, the picture beneath or a
 * mix. fetch_layer has to fill Work first and lock_private_buffers the row buffers, as adding,
 * clearing and drawing return early without them.
 */
#include "builtins/metal/MetalField.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ResourceStore.h"
#include "brushengine/PluginBrushSuite.h"
#include "builtins/lens/LensField.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Picture.h"
#include "plugins/BlockSuite.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginResults.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace LiquidMetal {

using LiquidLens::myceiling;
using LiquidLens::myfloor;
using LiquidLens::myround;

namespace {

// The metal keeps no suites of its own: it works through those the lens acquired.
builtin::FrameSuites const& suites() { return LiquidLens::work().frame.suites; }
// Needs the picture suite to be there; fetch_layer returns an error when it is not.
PictureSuite const& pictures() { return *suites().picture; }

// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap.
bool outside(Rect const& a, Rect const& b) {
  return a.right <= b.left || a.left >= b.right || a.bottom <= b.top || a.top >= b.bottom;
}
// Call it after `outside` has said no: for rectangles that do not meet, the result comes out
// inverted.
Rect clipped(Rect a, Rect const& b) {
  return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
              std::min(a.right, b.right)};
}
Rect joined(Rect const& a, Rect const& b) {
  return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
              std::max(a.right, b.right)};
}

// The picture calls move 32-bit pixels; the field's floats travel through them bit for bit.
uint32_t* bits(float* f) { return reinterpret_cast<uint32_t*>(f); }

Metaball& head() { return balls().head; }
bool listed() { return head().next && head().next != &head(); }

// With 100 columns, a left of 60 and a count of 41, the picture gives 40 values and the list gives
// the one at column 100.
void read_field_row(short y, short left, short count, float* out) {
  Work const& w = work();
  short const inside = short(std::min<int>(left + count, w.ncols) - left);
  if (inside > 0) pictures().GetPictureRow(w.base, kColourPlane, y, left, inside, bits(out));
  // Beyond the right edge the list gives the values: nothing is read outside the picture.
  if (inside < count) metaball_vector(count - inside, out + inside, float(left + inside), 1.0f, float(y));
}

// A square root that keeps the sign, 4 to 2 and -9 to -3: the same samples count as metal, but the
// edge between them shifts. It works on the rows read for drawing, so the stored field stays a
// plain sum.
void tension(float* row, int n) {
  if (!settings().surface_tension) return;
  for (int i = 0; i < n; ++i) row[i] = row[i] > 0 ? std::sqrt(row[i]) : -std::sqrt(-row[i]);
}

// Points into the layer's private data, so it is good just while that handle stays in place. An
// empty view means no map.
struct MapView {
  int height = 0, width = 0;
  uint32_t const* pixels = nullptr;
};
// The map starts with its height and width as 16-bit values, and the pixels follow from byte 4.
MapView the_map() {
  Work const& w = work();
  if (!w.emap_resource || !*w.emap_resource) return {};
  int16_t h = 0, wd = 0;
  std::memcpy(&h, *w.emap_resource, 2);
  std::memcpy(&wd, *w.emap_resource + 2, 2);
  if (h <= 0 || wd <= 0) return {};
  return {h, wd, reinterpret_cast<uint32_t const*>(*w.emap_resource + 4)};
}

// Differences from a sample to its right and lower neighbours, scaled by the map's z factor.
void slopes(float a, float b, float c, float& gx, float& gy) {
  float const z = settings().emap_zscale;
  gx = (b - a) * z;
  gy = (c - a) * z;
}

// Weight `w` runs from 0, all `from`, to 32768, all `to`. From 100 to 200 at 8192 the step is
// (819200 + 16384) >> 15, which is 25, giving 125. The top byte of the result is 0.
uint32_t mix(uint32_t from, uint32_t to, int32_t w) {
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    int32_t const f = int32_t((from >> shift) & 0xFF), t = int32_t((to >> shift) & 0xFF);
    int32_t const v = f + (((t - f) * w + 16384) >> 15);
    out |= uint32_t(std::clamp(v, 0, 255)) << shift;
  }
  return out;
}

void plot(short x, short y) {
  Work const& w = work();
  // Points off the layer are dropped here, so lines and ovals may run over its edges.
  if (x < 0 || y < 0 || x >= w.ncols || y >= w.nrows) return;
  uint32_t c = w.cur_color;
  pictures().PutPictureRow(w.result, kColourPlane, y, x, 1, &c);
}

}  // namespace

// One shared state for the whole layer kind: the calls work on whichever layer fetch_layer saw
// last.
Work& work() {
  static Work w;
  return w;
}

Point floater_point_to_window_point(Point p) {
  Work const& w = work();
  return builtin::layer_point_to_window(pictures, w.m_buffer, w.layer_rect, p);
}

Point window_point_to_floater_point(Point p) {
  Work const& w = work();
  return builtin::window_point_to_layer(pictures, w.m_buffer, w.layer_rect, p);
}

int32_t fetch_layer(void* layer, bool dialog) {
  Work& w = work();
  builtin::FrameSuites const& s = suites();
  if (!s.picture || !s.floater) return kPluginNoSuite;
  w.layer = layer;
  // Cleared first, so a call that sets nothing leaves null for the test at the end rather than the
  // previous layer's picture.
  w.result = w.base = nullptr;
  s.picture->GetFloaterResultPicture(layer, &w.result);
  s.picture->GetFloaterBasePicture(layer, &w.base);
  w.nrows = w.ncols = 0;
  if (w.result) s.picture->GetPictureSize(w.result, &w.nrows, &w.ncols);
  if (dialog) s.picture->GetCurrentWindow(&w.doc_window);
  w.m_buffer = nullptr;
  s.picture->GetCurrentCanvas(&w.m_buffer);
  w.layer_rect = Rect{0, 0, 0, 0};
  s.floater->GetGlobalRect(layer, &w.layer_rect);
  // The clip is in the layer's own coordinates, starting at 0, while layer_rect places the layer
  // on the canvas.
  w.global_clip_rect = Rect{0, 0, w.nrows, w.ncols};
  return w.result && w.base ? 0 : kPluginBadParameter;
}

// Full amount inside the inner radius, then a smooth fall to 0 at the outer one. With radii 10 and
// 20 and inv_band 0.1, a distance of 15 gives t = 0.5 and half the amount.
float contribution(Metaball const& m, float d2) {
  if (d2 > m.outer_radius_sq) return 0;
  float v = m.amount;
  // The second test keeps a metaball whose two radii are equal out of the band formula: it has a
  // hard edge.
  if (d2 >= m.inner_radius_sq && m.outer_radius > m.inner_radius) {
    auto const t = float((std::sqrt(double(d2)) - double(m.inner_radius)) * double(m.inv_band));
    v = m.amount * (1.0f - (3.0f - 2.0f * t) * t * t);
  }
  return m.negative ? -v : v;
}

// Reads, sums and writes back each row within the metaball's bounds. It uses rowval1 as scratch,
// so it must not run while m2d_draw_R holds field rows there.
void add_in_metaball(Metaball& m) {
  Work const& w = work();
  Rect r{myfloor(m.top), myfloor(m.left), myceiling(m.bottom), myceiling(m.right)};
  if (!w.base || !w.rowval1 || outside(r, w.global_clip_rect)) return;
  r = clipped(r, w.global_clip_rect);
  auto const n = short(r.right - r.left);
  for (short y = r.top; y < r.bottom; ++y) {
    pictures().GetPictureRow(w.base, kColourPlane, y, r.left, n, bits(w.rowval1));
    float const ey = float(y) - m.y;
    for (short i = 0; i < n; ++i) {
      float const ex = float(r.left + i) - m.x;
      w.rowval1[i] += contribution(m, ex * ex + ey * ey);
    }
    pictures().PutPictureRow(w.base, kColourPlane, y, r.left, n, bits(w.rowval1));
  }
}

// Adds the metaball with its sign flipped, then restores the sign. Its position, radii and bounds
// have to be those it was added with, or part of it stays in the field. Float sums may still leave
// a tiny remainder.
void rem_out_metaball(Metaball& m) {
  m.negative = m.negative ? 0 : 1;
  add_in_metaball(m);
  m.negative = m.negative ? 0 : 1;
}

// Works out field values from the list alone, for samples `step` apart, which has to be positive.
// It starts from the same -threshold as clear_field, so its values join up with those in the
// picture.
void metaball_vector(int count, float* out, float x0, float step, float y) {
  float const threshold = settings().global_threshold;
  for (int i = 0; i < count; ++i) out[i] = -threshold;
  if (count <= 0 || !listed()) return;
  float const last = x0 + float(count - 1) * step;
  for (Metaball const* m = head().next; m != &head(); m = m->next) {
    // Metaballs that miss the row or the span are skipped before any distance is computed.
    if (m->left > last || m->right < x0 || m->top > y || m->bottom < y) continue;
    // With x0 = 10, step 2 and a metaball from 15 to 21, samples 2 to 5 are visited, at 14 to 20.
    // The one at 14 lies outside, and contribution answers 0 for it.
    int const from = std::max(0, int(myfloor((m->left - x0) / step)));
    int const to = std::min(count, int(myfloor((m->right - x0) / step)) + 1);
    float const ey = y - m->y;
    for (int i = from; i < to; ++i) {
      float const ex = x0 + float(i) * step - m->x;
      out[i] += contribution(*m, ex * ex + ey * ey);
    }
  }
}

// Puts the field back to its empty level and the drawing to transparent. The list is left alone,
// so metaballs still in it have to be added in again.
void clear_field() {
  Work const& w = work();
  if (!w.base || !w.result || !w.rowval1) return;
  std::fill_n(w.rowval1, w.ncols, -settings().global_threshold);
  std::fill_n(w.scanbuf, w.ncols, kTransparent);
  for (short y = 0; y < w.nrows; ++y) {
    pictures().PutPictureRow(w.base, kColourPlane, y, 0, w.ncols, bits(w.rowval1));
    pictures().PutPictureRow(w.result, kColourPlane, y, 0, w.ncols, w.scanbuf);
  }
}

// The share of a unit cell where the field is positive, with its edge taken as straight between
// crossings. For a = 1 and the others -1, both crossings lie halfway and the area is 0.5 * 0.5 *
// 0.5 = 0.125.
float covered_area(float a, float b, float c, float d) {
  float const v[4] = {a, b, c, d};
  // Each corner's two edge neighbours: a (top left) has b and c, d (bottom right) b and c.
  static constexpr int kNext[4][2] = {{1, 2}, {0, 3}, {0, 3}, {1, 2}};
  // How far from p towards q the field crosses 0. It is asked just for corners on opposite sides,
  // so the divisor is not 0.
  auto f = [&](int p, int q) { return v[p] / (v[p] - v[q]); };
  auto corner = [&](int p) { return 0.5f * f(p, kNext[p][0]) * f(p, kNext[p][1]); };
  int in[4], out[4], ni = 0, no = 0;
  for (int i = 0; i < 4; ++i) (v[i] > 0 ? in[ni++] : out[no++]) = i;
  switch (ni) {
    case 0:
      return 0;
    case 1:
      return corner(in[0]);
    case 2: {
      int const p = in[0], q = in[1];
      // Corners 0 and 3, or 1 and 2, face each other and add up to 3; neighbours add up to 1, 2, 4
      // or 5. Facing corners count as two separate triangles.
      bool const diagonal = p + q == 3;
      if (diagonal) return corner(p) + corner(q);
      // Each one's neighbour that is not the other.
      int const qp = kNext[p][0] == q ? kNext[p][1] : kNext[p][0];
      int const qq = kNext[q][0] == p ? kNext[q][1] : kNext[q][0];
      // Two neighbours inside make a trapezoid, the mean of its two sides. With a = b = 1 and c =
      // d = -3, both are 0.25 and so is the area.
      return 0.5f * (f(p, qp) + f(q, qq));
    }
    case 3:
      // One corner outside: the cell less that corner's triangle.
      return 1.0f - corner(out[0]);
    default:
      return 1;
  }
}

// Bilinear sample at a 16.16 position, where pixel centres lie at halves. X = 65536 becomes 32768
// after the shift, which is midway between pixels 0 and 1.
uint32_t get_tmap(int height, int width, uint32_t const* pixels, int32_t X, int32_t Y) {
  if (!pixels || height <= 0 || width <= 0) return 0;
  // The upper limit is one unit short of the last pixel's centre: for a width of 4 it is 196607,
  // so i stays at 2 and i + 1 is still in the map. A width of 1 gives 0, and i1 falls back to the
  // same pixel.
  int32_t const x = std::clamp(X - 32768, 0, std::max(0, width * 65536 - 65537));
  int32_t const y = std::clamp(Y - 32768, 0, std::max(0, height * 65536 - 65537));
  int const i = x >> 16, j = y >> 16;
  int const i1 = std::min(i + 1, width - 1), j1 = std::min(j + 1, height - 1);
  // Weights are cut to 15 bits to match the shifts by 15 below.
  int32_t const fx = (x & 0xFFFF) / 2, fy = (y & 0xFFFF) / 2;
  uint32_t const p00 = pixels[j * width + i], p10 = pixels[j * width + i1];
  uint32_t const p01 = pixels[j1 * width + i], p11 = pixels[j1 * width + i1];
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    auto ch = [shift](uint32_t p) { return int32_t((p >> shift) & 0xFF); };
    int32_t const left = ch(p00) + (((ch(p01) - ch(p00)) * fy) >> 15);
    int32_t const right = ch(p10) + (((ch(p11) - ch(p10)) * fy) >> 15);
    int32_t const value = left + (((right - left) * fx) >> 15);
    out |= uint32_t(std::clamp(value, 0, 255)) << shift;
  }
  return out;
}

// The slopes, divided by the length of (gx, gy, 1), pick the place in the map, so steeper metal
// looks nearer its rim.
uint32_t reflect_point(float a, float b, float c) {
  MapView const map = the_map();
  if (!map.pixels) return 0;
  float gx = 0, gy = 0;
  slopes(a, b, c, gx, gy);
  float const k = 4096.0f / std::sqrt(gx * gx + gy * gy + 1.0f);
  auto const u = int16_t(int32_t(gx * k)), v = int16_t(int32_t(gy * k));
  // u and v lie within 4096 either way, so the factor 8 spans the map in 16.16. A flat spot has u
  // = 0 and, with a width of 100, X = 3276800, column 50: the middle. Y is turned over.
  int32_t const X = (int32_t(u) + 4096) * map.width * 8, Y = (4096 - int32_t(v)) * map.height * 8;
  return get_tmap(map.height, map.width, map.pixels, X, Y);
}

// Samples the composite picture beneath, shifted against the slope: a scaled slope of 0.5 across
// moves the sample 10 pixels to the left. Slopes are in layer pixels, but the sample is taken in
// canvas coordinates, hence layer_rect.
uint32_t refract_point(short y, short x, float a, float b, float c) {
  Work& w = work();
  if (!the_map().pixels) return 0;
  float gx = 0, gy = 0;
  slopes(a, b, c, gx, gy);
  float const X = float(x + w.layer_rect.left) - 20.0f * gx, Y = float(y + w.layer_rect.top) - 20.0f * gy;
  uint32_t sample = 0;
  pictures().GetCompositePixelInterp(w.layer, &sample, int32_t(std::trunc(double(X) * 65536 + 0.5)),
                                     int32_t(std::trunc(double(Y) * 65536 + 0.5)));
  // What the layer shows now depends on the picture beneath at the sample too.
  auto const px = short(myround(X) - w.layer_rect.left), py = short(myround(Y) - w.layer_rect.top);
  // The rectangle is just widened here, in layer coordinates.
  Rect& r = w.interest_rect;
  r.left = std::min(r.left, px);
  r.right = std::max(r.right, px);
  r.top = std::min(r.top, py);
  r.bottom = std::max(r.bottom, py);
  return sample & 0x00FFFFFFu;
}

// global_refraction is 16.16, so half of it is the weight `mix` expects: 65536 becomes 32768, all
// refraction.
uint32_t total_point(short y, short x, float a, float b, float c) {
  uint32_t const refracted = refract_point(y, x, a, b, c);
  uint32_t const reflected = reflect_point(a, b, c);
  return mix(reflected, refracted, settings().global_refraction / 2);
}

// Rebuilds an area of the result from the field: cleared, then handles and outlines, then the
// metal over them. The field has to be up to date, since metaballs are not summed again here
// except past the edges.
void m2d_draw_R(Rect window_rect) {
  Work& w = work();
  Settings const& s = settings();
  if (!w.base || !w.result || !w.rowval1) return;
  Point const a = window_point_to_floater_point(Point{window_rect.top, window_rect.left});
  Point const b = window_point_to_floater_point(Point{window_rect.bottom, window_rect.right});
  Rect r{a.v, a.h, b.v, b.h};
  if (outside(r, w.global_clip_rect)) return;
  r = clipped(r, w.global_clip_rect);
  w.cur_color = kTransparent;
  paint_rect(r);
  if (s.show_handles && listed()) {
    // Negative outlines go down first, so positive ones lie on top where they cross.
    for (bool negative : {true, false}) {
      w.cur_color = negative ? 0xFFC0C0u : 0xC0C0C0u;
      for (Metaball const* m = head().next; m != &head(); m = m->next)
        if (bool(m->negative) == negative && !outside(m->radius_frect, r)) frame_oval(m->radius_frect);
    }
    w.cur_color = 0x8080FFu;
    for (Metaball const* m = head().next; m != &head(); m = m->next) {
      if (outside(m->handle_frect, r)) continue;
      if (m->selected) paint_rect(m->handle_frect);
      else frame_rect(m->handle_frect);
    }
  }
  auto const n = short(r.right - r.left);
  float* row1 = w.rowval1;
  float* row2 = w.rowval2;
  // One value more than there are pixels, because a pixel's right corners belong to the next
  // column. The buffers hold ncols + 1 for this.
  read_field_row(r.top, r.left, short(n + 1), row1);
  tension(row1, n + 1);
  for (short y = r.top; y < r.bottom; ++y) {
    // The last row's lower corners lie below the picture, so the list supplies them.
    if (y + 1 >= w.nrows) metaball_vector(n + 1, row2, float(r.left), 1.0f, float(y + 1));
    else read_field_row(short(y + 1), r.left, short(n + 1), row2);
    tension(row2, n + 1);
    // The row is read back so that pixels without metal keep the clearing or handles just drawn.
    pictures().GetPictureRow(w.result, kColourPlane, y, r.left, n, w.scanbuf);
    for (short i = 0; i < n; ++i) {
      float const pa = row1[i], pb = row1[i + 1], pc = row2[i], pd = row2[i + 1];
      // No corner inside means no metal in the pixel.
      if (!(pa > 0 || pb > 0 || pc > 0 || pd > 0)) continue;
      float const area = covered_area(pa, pb, pc, pd);
      // The top byte is transparency, not opacity: an area of 0.125 gives 0.875 * 255, rounded to
      // 223.
      auto const t = uint32_t(std::clamp<int>(myround((1.0f - area) * 255.0f), 0, 255));
      auto const x = short(r.left + i);
      // The two ends of the refraction slider avoid computing the half that would not show.
      uint32_t colour = s.global_refraction == 0       ? reflect_point(pa, pb, pc)
                        : s.global_refraction == 65536 ? refract_point(y, x, pa, pb, pc)
                                                       : total_point(y, x, pa, pb, pc);
      // With handles on show the metal is averaged with what lies under it, so they stay visible.
      // Clearing each channel's low bit stops the halving from spilling into the next channel.
      if (s.show_handles) colour = ((w.scanbuf[i] & 0xFEFEFEu) / 2) + ((colour & 0xFEFEFEu) / 2);
      w.scanbuf[i] = t << 24 | (colour & 0x00FFFFFFu);
    }
    pictures().PutPictureRow(w.result, kColourPlane, y, r.left, n, w.scanbuf);
    // This pixel row's lower corners are the next one's upper corners, already read and
    // square-rooted.
    std::swap(row1, row2);
  }
  w.cur_color = 0;
}

// Draws, then hands the host the same area, clipped and in layer coordinates, to redraw.
void m2d_redraw_R(Rect window_rect) {
  Work const& w = work();
  m2d_draw_R(window_rect);
  Point const a = window_point_to_floater_point(Point{window_rect.top, window_rect.left});
  Point const b = window_point_to_floater_point(Point{window_rect.bottom, window_rect.right});
  Rect r{a.v, a.h, b.v, b.h};
  if (outside(r, w.global_clip_rect)) return;
  r = clipped(r, w.global_clip_rect);
  suites().floater->Redraw(w.layer, &r);
}

// One redraw over the union of all bounds; an empty list redraws nothing.
void invalidate_all_metaballs() {
  if (!listed()) return;
  Rect all = head().next->outer_rect;
  for (Metaball const* m = head().next; m != &head(); m = m->next) all = joined(all, m->outer_rect);
  m2d_redraw_R(all);
}

// Selection shows just as a filled or hollow handle, so there is nothing to redraw while handles
// are hidden.
void redraw_metaball_center(Metaball const& m) {
  if (settings().show_handles) m2d_redraw_R(m.handle_rect);
}

// Fills with cur_color, in layer coordinates, so the caller sets the colour first.
void paint_rect(Rect r) {
  Work const& w = work();
  if (!w.result || outside(r, w.global_clip_rect)) return;
  r = clipped(r, w.global_clip_rect);
  auto const n = short(r.right - r.left);
  std::vector<uint32_t> row(size_t(n), w.cur_color);
  for (short y = r.top; y < r.bottom; ++y)
    pictures().PutPictureRow(w.result, kColourPlane, y, r.left, n, row.data());
}

void frame_rect(Rect r) {
  // An empty rectangle has to stop here, or the edge strips below would be painted outside it.
  if (r.right <= r.left || r.bottom <= r.top) return;
  paint_rect(Rect{r.top, r.left, r.bottom, short(r.left + 1)});
  paint_rect(Rect{r.top, short(r.right - 1), r.bottom, r.right});
  paint_rect(Rect{r.top, r.left, short(r.top + 1), r.right});
  paint_rect(Rect{short(r.bottom - 1), r.left, r.bottom, r.right});
}

// The radius comes from the width alone, so the shape is a circle. A rectangle from 0 to 11 gives
// centre 5 and radius 5, touching pixels 0 and 10, the last one inside.
void frame_oval(Rect r) {
  float const radius = float(r.right - r.left - 1) / 2.0f;
  float const cx = float(r.left + r.right - 1) / 2.0f, cy = float(r.top + r.bottom - 1) / 2.0f;
  move_to(cx + radius, cy);
  // A hundredth of a full turn, so the hundredth chord ends where move_to began.
  constexpr float kStep = 0.06283186f;
  for (int i = 1; i <= 100; ++i) {
    float const angle = float(i) * kStep;
    line_to(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
  }
}

void move_to(float x, float y) {
  Work& w = work();
  w.pen_x = x;
  w.pen_y = y;
}

void line_to(float x, float y) {
  Work& w = work();
  // The pen moves on before any early return, so a skipped segment still leaves the next one
  // starting in the right place.
  float const x0 = w.pen_x, y0 = w.pen_y;
  w.pen_x = x;
  w.pen_y = y;
  float const W = float(w.ncols), H = float(w.nrows);
  bool const beyond = (x0 < 0 && x < 0) || (y0 < 0 && y < 0) || (x0 >= W && x >= W) || (y0 >= H && y >= H);
  if (beyond) return;
  float const dx = x - x0, dy = y - y0;
  // One point per pixel along the longer axis. From (0, 0) to (4, 2) there are 4, and the end is
  // left for the next segment to plot. A length that rounds to 0 plots nothing, and the division
  // is not reached.
  int const n = myround(std::max(std::fabs(dx), std::fabs(dy)));
  for (int i = 0; i < n; ++i)
    plot(myround(x0 + float(i) * dx / float(n)), myround(y0 + float(i) * dy / float(n)));
}

// Counts maps from 1 until one is missing, so a gap in the numbering hides those after it. Names
// are appended in the same order, which keeps menu items and map numbers equal.
int get_highest_emap(bool add_items) {
  Work& w = work();
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  int n = 0;
  while (platform::ResourceHandle map = store.Get(platform::MakeResType("ENVM"), int16_t(n + 1))) {
    ++n;
    if (add_items && w.map_menu) w.map_menu->appendItem(map->name());
  }
  w.highest_emap_number = n;
  return n;
}

void collect_emaps() {
  Work& w = work();
  w.map_menu = std::make_unique<platform::Menu>(kMapMenu, "Map");
  int const count = get_highest_emap(true);
  TKVStringUTF8 clone;
  GetIndexString(clone, kMapStrings, 1);
  w.map_menu->appendItem(clone.ToUTF8());
  // The clone source comes right after the maps: with 5 maps it is item 6. A number above
  // highest_emap_number is how lock_private_buffers recognises it.
  w.clone_source_item = count + 1;
  check_metal_menu();
}

void check_metal_menu() {
  Work const& w = work();
  if (!w.map_menu) return;
  for (short i = 1; i <= w.clone_source_item; ++i) w.map_menu->checkItem(i, i == settings().metal_type);
}

bool setup_emap(int n) {
  Work& w = work();
  if (n == w.environment_map_number) return true;
  // Disposal sets the number to 0, so the new one has to be stored after it, and before the lock,
  // which loads by it.
  dispose_private_buffers();
  w.environment_map_number = n;
  return lock_private_buffers();
}

// Points Work at the layer's private data, building it first if there is none: the map in front,
// the row buffers at the very end. On success the pointers last until that data is replaced or
// dropped.
bool lock_private_buffers() {
  Work& w = work();
  builtin::FrameSuites const& s = suites();
  w.had_to_revert_emap = false;
  // Three rows of ncols + 1 values of 4 bytes: two of field and one of pixels. For 100 columns
  // that is 1212.
  size_t const buffers = size_t(std::max<short>(w.ncols, 0)) * 12 + 12;
  char** data = nullptr;
  s.floater->GetPrivateData(w.layer, &data);
  if (!data) {
    char** map = nullptr;
    if (w.environment_map_number > w.highest_emap_number) {
      map = load_clone_environment();
      // No usable clone source: the first map is taken instead, and the flag tells the caller that
      // the choice changed.
      if (!map) {
        w.environment_map_number = 1;
        w.had_to_revert_emap = true;
      }
    }
    if (!map) {
      platform::ResourceHandle res = platform::ResourceStore::Instance().Get(
          platform::MakeResType("ENVM"), int16_t(w.environment_map_number));
      // Anything shorter than the 4 bytes of height and width cannot be a map.
      if (!res || res->data.size() < 4) return false;
      map = FullNewHandle(long(res->data.size()));
      if (!map) return false;
      std::memcpy(*map, res->data.data(), res->data.size());
    }
    // The map grown at its end by the row buffers.
    auto const size = size_t(GetHandleSize(map));
    // Rounded up to a multiple of 8 that is always larger than the sum: a map of 16388 and buffers
    // of 1212 give 17608. The buffers then start at 16396, clear of the map and on a multiple of
    // 4.
    size_t const grown = (size + buffers + 8) / 8 * 8;
    // The host disposes of private data as one of its own handles.
    char** whole = FullNewHandle(long(grown));
    if (!whole) {
      FullDisposeHandle(map);
      return false;
    }
    std::memset(*whole, 0, grown);
    std::memcpy(*whole, *map, size);
    FullDisposeHandle(map);
    // The layer holds the new handle from here on; the separate map has already been disposed of.
    s.floater->SetPrivateData(w.layer, whole);
    data = whole;
  }
  auto const size = size_t(GetHandleSize(data));
  // Data already on the layer may have any size, so it has to hold at least the map's header and
  // the buffers.
  if (size < buffers + 4) return false;
  w.emap_resource = data;
  // Counted back from the end, so the map's size need not be known.
  char* const at = *data + size - buffers;
  w.rowval1 = reinterpret_cast<float*>(at);
  w.rowval2 = w.rowval1 + w.ncols + 1;
  w.scanbuf = reinterpret_cast<uint32_t*>(w.rowval2 + w.ncols + 1);
  return true;
}

// Just forgets the pointers; the data stays with the layer and the next lock finds it again.
void unlock_private_buffers() {
  Work& w = work();
  w.emap_resource = nullptr;
  w.rowval1 = w.rowval2 = nullptr;
  w.scanbuf = nullptr;
}

void dispose_private_buffers() {
  Work& w = work();
  // The pointers go first, since they lead into the data about to be dropped.
  unlock_private_buffers();
  if (w.layer && suites().floater) suites().floater->SetPrivateData(w.layer, nullptr);
  // With no number remembered, the next setup_emap loads even the same map again.
  w.environment_map_number = 0;
}

// Copies the clone source into the map layout and returns a handle the caller must dispose of, or
// null. The checks and the allocation come before the old data is dropped, so a failure leaves the
// layer as it was.
char** load_clone_environment() {
  Work const& w = work();
  AIBrushSuite const* brush = LiquidLens::work().brush;
  if (!brush || !brush->get_clone_info) return nullptr;
  picture* source = nullptr;
  short dh = 0, dv = 0;
  bool pattern = false;
  brush->get_clone_info(&source, &dh, &dv, &pattern);
  if (!source) return nullptr;
  short rows = 0, cols = 0;
  pictures().GetPictureSize(source, &rows, &cols);
  if (rows <= 0 || cols <= 0) return nullptr;
  // Four bytes a pixel and 4 for the header: 100 rows of 200 take 80004. The product is formed in
  // long, not short.
  char** h = FullNewHandle(long(rows) * cols * 4 + 4);
  if (!h) return nullptr;
  // The old map goes; the number stays, so the clone item is what the menu shows.
  unlock_private_buffers();
  suites().floater->SetPrivateData(w.layer, nullptr);
  std::memcpy(*h, &rows, 2);
  std::memcpy(*h + 2, &cols, 2);
  auto* pixels = reinterpret_cast<uint32_t*>(*h + 4);
  for (short y = 0; y < rows; ++y)
    pictures().GetPictureRow(source, kColourPlane, y, 0, cols, pixels + size_t(y) * size_t(cols));
  return h;
}

}  // namespace LiquidMetal
