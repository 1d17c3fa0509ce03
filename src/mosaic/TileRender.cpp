/*
 * Draws tiles antialiased by sampling each outline at four rows and four columns per pixel.
 * render_tile_boundary gathers sample counts from the quarter rows, end_scan turns them into
 * coverage in the picture's plane, and the callers blend colour or a mask from there. The plane
 * has to be at rest before each outline, so those callers reset the returned box afterwards. The
 * plane and the one shared set of buffers must exist first; rerender_mosaic_rect makes them itself
 * when they are absent.
 */
#include "mosaic/TileRender.h"

#include "mosaic/TileGeometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <unordered_map>

#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/display/DrawPicture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "raster/tiles/PictureDatabase.h"
#include "scripting/ScriptingHooks.h"

namespace {

// Planes are found by the picture's address, so free_td has to run before a picture goes; another
// one at that address would find the old plane.
std::unordered_map<picture const*, std::unique_ptr<coverage_plane>>& planes() {
  static std::unordered_map<picture const*, std::unique_ptr<coverage_plane>> p;
  return p;
}

// One non-horizontal edge in quarter pixels: x and slope 16.16, the row it ends below.
struct segment_struct {
  int32_t x;
  int32_t slope;
  int32_t end_y;
  int first_row;
  uint8_t dir;
};

struct raster_buffers {
  int width = 0;
  int height = 0;
  // Samples covered in each pixel column of the current pixel row, 0 to 16.
  std::vector<uint16_t> counters;
  std::vector<segment_struct> edges;
  // Points into edges, which must not grow during a scan.
  std::vector<segment_struct*> active;
  std::vector<int32_t> crossings;
};
std::unique_ptr<raster_buffers>& rtb() {
  static std::unique_ptr<raster_buffers> buffers;
  return buffers;
}

struct render_state {
  coverage_plane* plane = nullptr;
  int first_col = 0;
  int col_count = 0;
  bool wrote = false;
  Rect box{0, 0, 0, 0};
};

// Lowers the plane over [x, x + length) in row y; 65536 is full coverage, and 0 in the plane means
// fully covered.
void tile_render_span(render_state& rs, int x, int y, int length, int32_t coverage) {
  coverage_plane& c = *rs.plane;
  if (y < 0 || y >= c.height) return;
  int x0 = std::max(x, 0), x1 = std::min(x + length, c.width);
  if (x1 <= x0) return;
  uint8_t* row = &c.at(y, 0);
  if (coverage >= 65536) {
    std::fill(row + x0, row + x1, uint8_t(0));
  } else {
    // Half coverage, 32768, gives keep = 127, so a value of 255 becomes 127.
    uint32_t keep = 255 - uint32_t(coverage) / 256;
    for (int h = x0; h < x1; ++h) row[h] = uint8_t((keep * row[h] + 127) / 255);
  }
  if (!rs.wrote) {
    rs.box = Rect{short(y), short(x0), short(y + 1), short(x1)};
    rs.wrote = true;
  } else {
    rs.box.top = std::min<short>(rs.box.top, short(y));
    rs.box.bottom = std::max<short>(rs.box.bottom, short(y + 1));
    rs.box.left = std::min<short>(rs.box.left, short(x0));
    rs.box.right = std::max<short>(rs.box.right, short(x1));
  }
}

// Turns the counters of a finished pixel row into coverage and clears them for the next. Each of
// the 16 samples is worth 4096; neighbouring full pixels go out as one span.
void end_scan(render_state& rs, int y) {
  uint16_t* cnt = rtb()->counters.data() + rs.first_col;
  int n = rs.col_count;
  for (int i = 0; i < n;) {
    if (cnt[i] == 0) {
      ++i;
    } else if (cnt[i] < 16) {
      tile_render_span(rs, rs.first_col + i, y, 1, int32_t(cnt[i]) * 4096);
      ++i;
    } else {
      int j = i;
      while (j < n && cnt[j] >= 16) ++j;
      tile_render_span(rs, rs.first_col + i, y, j - i, 65536);
      i = j;
    }
  }
  std::fill(cnt, cnt + n, uint16_t(0));
}

// Quarter columns [x0, x1) add one to their pixel columns' counters.
void output_span(render_state& rs, int x0, int x1) {
  if (x1 <= x0) return;
  uint16_t* cnt = rtb()->counters.data();
  int lo = rs.first_col, hi = rs.first_col + rs.col_count;
  // Quarter columns [5, 14) touch pixels 1 to 3 and add 3, 4 and 2 samples, 9 in all.
  int p0 = x0 >> 2, p1 = (x1 - 1) >> 2;
  // A span outside the window is dropped whole, since end_scan reads and clears only the window's
  // counters.
  if (p0 < lo || p1 >= hi) {
    scripting_error("TileRen: Caught a Tile Rendering Error");
    return;
  }
  if (p0 == p1) {
    cnt[p0] = uint16_t(cnt[p0] + (x1 - x0));
    return;
  }
  cnt[p0] = uint16_t(cnt[p0] + (4 - (x0 & 3)));
  for (int p = p0 + 1; p < p1; ++p) cnt[p] = uint16_t(cnt[p] + 4);
  cnt[p1] = uint16_t(cnt[p1] + (x1 - (p1 << 2)));
}

}  // namespace

// Leaves the picture with a plane at rest: one of the right size is reset, otherwise a new one
// replaces it. On failure the map entry goes too, so coverage_of gives null rather than an
// unfilled plane.
bool alloc_td(picture* p) {
  auto& slot = planes()[p];
  if (!slot || slot->width != p->width || slot->height != p->height) {
    slot.reset(new (std::nothrow) coverage_plane);
    if (!slot) {
      planes().erase(p);
      return false;
    }
    slot->width = p->width;
    slot->height = p->height;
    try {
      slot->px.assign(std::size_t(p->width) * std::size_t(p->height), kCoverageAtRest);
    } catch (std::bad_alloc const&) {
      planes().erase(p);
      return false;
    }
    return true;
  }
  std::fill(slot->px.begin(), slot->px.end(), kCoverageAtRest);
  return true;
}

coverage_plane* coverage_of(picture const* p) {
  auto it = planes().find(p);
  return it == planes().end() ? nullptr : it->second.get();
}

void free_td(picture const* p) { planes().erase(p); }

bool rtb_setup(picture* p) {
  rtb_terminate();
  auto* b = new (std::nothrow) raster_buffers;
  if (!b) return false;
  b->width = p->width;
  b->height = p->height;
  try {
    b->counters.assign(std::size_t(p->width) + 1, 0);
  } catch (std::bad_alloc const&) {
    delete b;
    return false;
  }
  rtb().reset(b);
  return true;
}

// Compares sizes, not pictures: buffers made for one picture serve another of the same width and
// height.
bool rtb_is_setup(picture const* p) {
  return rtb() && rtb()->width == p->width && rtb()->height == p->height;
}

void rtb_terminate() { rtb().reset(); }

// Scans the outline into the coverage plane and returns the box it touched, which the caller has
// to reset. True with an empty box means that no sample inside the picture was covered.
bool render_tile_boundary(picture* p, tile_boundary const* b, Rect* box) {
  *box = Rect{0, 0, 0, 0};
  coverage_plane* plane = coverage_of(p);
  if (!plane || !rtb_is_setup(p) || !b || b->n < 2) return false;
  int const qh = 4 * p->height, qw = 4 * p->width;
  // A quarter pixel is 16384 in 16.16; 2.3 pixels are 9.2 quarters and round to 9.
  auto quarter = [](int32_t v) { return int((int64_t(v) + 8192) >> 14); };
  // A pixel of margin on each side leaves room for rounding in the crossings.
  int bl = quarter(b->bounds.left) - 4, bt = quarter(b->bounds.top) - 4;
  int br = quarter(b->bounds.right) + 4, bb = quarter(b->bounds.bottom) + 4;
  if (br < 0 || bb < 0 || bl > qw || bt > qh) return false;
  render_state rs;
  rs.plane = plane;
  rs.first_col = std::max(bl & ~3, 0) / 4;
  // With first_col 2 and br 45 this is 11, columns 2 to 12, unless the picture ends sooner.
  rs.col_count = std::min((br + 3) / 4 - rs.first_col + 1, p->width - rs.first_col);
  if (rs.col_count <= 0) return false;
  std::fill_n(rtb()->counters.data() + rs.first_col, rs.col_count, uint16_t(0));

  // The edge table, as large as the outline; its room is kept from one outline to the next.
  std::vector<segment_struct>& edges = rtb()->edges;
  edges.clear();
  edges.reserve(std::size_t(b->n));
  tile_point const* pt = b->pts();
  for (int i = 0; i < b->n; ++i) {
    // In 64 bits, because four times a 16.16 coordinate can exceed 32.
    int64_t x0 = int64_t(pt[i].x) * 4, y0 = int64_t(pt[i].y) * 4;
    int64_t x1 = int64_t(pt[i + 1].x) * 4, y1 = int64_t(pt[i + 1].y) * 4;
    if (y0 == y1) continue;
    uint8_t dir = y1 < y0 ? 1 : 0;  // the outline runs from the lower end up
    if (y1 < y0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    double slope = double(x1 - x0) / double(y1 - y0);
    // The first sample row at or below the upper end. With the end test in the scan, an edge from
    // 2.5 to 5.0 covers rows 3 and 4, and an edge starting at 5.0 takes over at row 5 without
    // counting twice.
    int64_t first = (y0 + 65535) >> 16;
    if (first >= qh) continue;
    // An edge that starts above the picture enters at row 0, with x moved along to that row.
    if (first < 0) {
      if (y1 <= 0) continue;
      first = 0;
    }
    segment_struct s;
    s.slope = int32_t(std::trunc(slope * 65536.0));
    s.x = int32_t(x0 + int64_t(std::trunc(slope * double((first << 16) - y0))));
    s.end_y = int32_t(std::min<int64_t>(y1, int64_t(0x7FFFFFFF)));
    s.first_row = int(first);
    s.dir = dir;
    edges.push_back(s);
  }
  if (edges.empty()) return false;
  // In order of first row, one moving index is enough to bring the edges in.
  std::sort(edges.begin(), edges.end(),
            [](segment_struct const& a, segment_struct const& c) { return a.first_row < c.first_row; });
  std::vector<segment_struct*>& active = rtb()->active;
  std::vector<int32_t>& xs = rtb()->crossings;
  active.clear();
  std::size_t next = 0;
  int r = edges.front().first_row;
  bool pending = false;
  for (; r < qh && (next < edges.size() || !active.empty()); ++r) {
    while (next < edges.size() && edges[next].first_row == r) active.insert(active.begin(), &edges[next++]);
    // Done after the insertion, so that an edge lying between two sample rows leaves before it is
    // counted.
    active.erase(std::remove_if(active.begin(), active.end(),
                                [r](segment_struct const* s) { return int64_t(r) * 65536 >= s->end_y; }),
                 active.end());
    xs.clear();
    // Rounding both ends of a span up gives half-open column ranges, so spans that meet at one
    // crossing don't both claim a column.
    for (segment_struct const* s : active) xs.push_back(int32_t((int64_t(s->x) + 65535) >> 16));
    if (xs.size() & 1) xs.pop_back();
    // Insertion from the end keeps equal crossings in their order.
    for (std::size_t i = 1; i < xs.size(); ++i)
      for (std::size_t j = i; j > 0 && xs[j - 1] > xs[j]; --j) std::swap(xs[j - 1], xs[j]);
    // Taking the sorted crossings in pairs makes the even-odd rule; the clamp cuts the spans to
    // the picture.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      output_span(rs, std::clamp(xs[i], 0, qw), std::clamp(xs[i + 1], 0, qw));
    pending = true;
    if ((r & 3) == 3) {
      end_scan(rs, r >> 2);
      pending = false;
    }
    for (segment_struct* s : active) s->x += s->slope;
  }
  // An outline that ends inside a pixel row still has samples waiting; r - 1 was the last row
  // scanned.
  if (pending) end_scan(rs, (r - 1) >> 2);
  if (!rs.wrote) return true;
  *box = rs.box;
  return true;
}

// Left 2.5 and right 7.25 round outward to 2 and 8 and give 1 and 9.
Rect tile_pixel_bounds(mosaic_tile const* tile) {
  if (!tile || !tile->outline) return Rect{0, 0, 0, 0};
  fixed_bounds const& b = tile->outline->bounds;
  auto down = [](int32_t v) { return short(std::clamp<int64_t>(int64_t(v) >> 16, -32767, 32767)); };
  auto up = [](int32_t v) { return short(std::clamp<int64_t>((int64_t(v) + 65535) >> 16, -32767, 32767)); };
  // Antialiased edges reach one pixel beyond the outline.
  return Rect{short(down(b.top) - 1), short(down(b.left) - 1), short(up(b.bottom) + 1),
              short(up(b.right) + 1)};
}

// Blends the tile with the grout colour, not with what target holds, so an edge pixel loses what
// was drawn there before. Only pixels inside the box, clip and target are written, and their top
// byte is kept.
void render_tile_into(canvas* doc, mosaic_tile const* tile, Rect const& clip, pixel_window const& target) {
  Rect box;
  if (!tile->outline || !render_tile_boundary(doc, tile->outline, &box)) return;
  coverage_plane& c = *coverage_of(doc);
  int top = std::max({int(box.top), int(clip.top), target.top});
  int bottom = std::min({int(box.bottom), int(clip.bottom), target.top + target.height});
  int left = std::max({int(box.left), int(clip.left), target.left});
  int right = std::min({int(box.right), int(clip.right), target.left + target.width});
  uint32_t const grout = doc->paper_color, colour = tile->color;
  int const gr = int(grout >> 16 & 255), gg = int(grout >> 8 & 255), gb = int(grout & 255);
  int const tr = int(colour >> 16 & 255), tg = int(colour >> 8 & 255), tb = int(colour & 255);
  for (int v = top; v < bottom; ++v) {
    uint8_t const* cov = &c.at(v, 0);
    // Shifted back by target.left so that picture columns index the row directly.
    uint32_t* out = target.px + std::size_t(v - target.top) * std::size_t(target.width) - target.left;
    for (int h = left; h < right; ++h) {
      int a = 255 - int(cov[h]);
      if (a == 0) continue;
      if (a == 255) {
        out[h] = (out[h] & 0xFF000000u) | (colour & 0x00FFFFFFu);
        continue;
      }
      // Grout 200, tile 100 and a = 128 give 150.
      uint32_t r = uint32_t(gr + (tr - gr) * a / 255), g = uint32_t(gg + (tg - gg) * a / 255);
      uint32_t bl = uint32_t(gb + (tb - gb) * a / 255);
      out[h] = (out[h] & 0xFF000000u) | r << 16 | g << 8 | bl;
    }
  }
  // The whole box is reset, not just the clipped part, since the outline was rendered without
  // regard to clip.
  for (int v = box.top; v < box.bottom; ++v)
    std::fill(&c.at(v, box.left), &c.at(v, 0) + box.right, kCoverageAtRest);
}

// Adds the tile to a mask of the picture's full size. Partial coverage closes that share of the
// gap to 255: 100 with a = 128 becomes 177, so overlapping tiles never lower the mask.
void render_tile_user_mask(canvas* doc, mosaic_tile const* tile, Rect const& clip, uint8_t* mask) {
  Rect box;
  if (!tile->outline || !render_tile_boundary(doc, tile->outline, &box)) return;
  coverage_plane& c = *coverage_of(doc);
  int top = std::max(box.top, clip.top), bottom = std::min(box.bottom, clip.bottom);
  int left = std::max(box.left, clip.left), right = std::min(box.right, clip.right);
  for (int v = top; v < bottom; ++v) {
    uint8_t* m = mask + std::size_t(v) * std::size_t(doc->width);
    for (int h = left; h < right; ++h) {
      int a = 255 - int(c.at(v, h));
      if (a == 255) m[h] = 255;
      else if (a > 0) m[h] = uint8_t(m[h] + a * (255 - m[h]) / 255);
    }
  }
  for (int v = box.top; v < box.bottom; ++v)
    std::fill(&c.at(v, box.left), &c.at(v, 0) + box.right, kCoverageAtRest);
}

// Reads the pixels under the tile, draws over them and writes them back. Without a plane and
// buffers set up beforehand they go back unchanged.
void render_tile(canvas* doc, mosaic_tile const* tile, Rect const& clip) {
  Rect r = tile_pixel_bounds(tile);
  r = Rect{std::max<short>({r.top, clip.top, 0}), std::max<short>({r.left, clip.left, 0}),
           std::min<short>({r.bottom, clip.bottom, doc->height}),
           std::min<short>({r.right, clip.right, doc->width})};
  if (r.bottom <= r.top || r.right <= r.left) return;
  int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<uint32_t> px(std::size_t(w) * std::size_t(h));
  IPictureDatabase* db = doc->plane(kColourPlane);
  if (!db) return;
  for (int v = 0; v < h; ++v) db->pb_get(r.top + v, r.left, w, px.data() + std::size_t(v) * std::size_t(w));
  render_tile_into(doc, tile, r, pixel_window{px.data(), r.left, r.top, w, h});
  for (int v = 0; v < h; ++v) db->pb_put(r.top + v, r.left, w, px.data() + std::size_t(v) * std::size_t(w));
}

// Repaints a rectangle from grout and tiles alone. bounds is widened to whole pixels and cut to
// the picture. The pixels are built in memory and put back at the end, so an early return leaves
// the picture as it was.
void rerender_mosaic_rect(canvas* doc, fixed_bounds const& bounds, bool progress) {
  int left = int(int64_t(bounds.left) >> 16), top = int(int64_t(bounds.top) >> 16);
  int right = int((int64_t(bounds.right) + 65535) >> 16),
      bottom = int((int64_t(bounds.bottom) + 65535) >> 16);
  if (right <= 0 || bottom <= 0 || left >= doc->width || top >= doc->height || right <= left || bottom <= top)
    return;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min<int>(right, doc->width);
  bottom = std::min<int>(bottom, doc->height);
  IPictureDatabase* db = doc->plane(kColourPlane);
  if (!db) return;
  int w = right - left, h = bottom - top;
  std::vector<uint32_t> px;
  try {
    px.resize(std::size_t(w) * std::size_t(h));
  } catch (std::bad_alloc const&) {
    return;
  }
  // Buffers made here are released here, while a caller's own stay for its next call. A plane made
  // here is kept.
  bool own_buffers = !rtb_is_setup(doc);
  if (own_buffers && !rtb_setup(doc)) return;
  if (!coverage_of(doc) && !alloc_td(doc)) {
    if (own_buffers) rtb_terminate();
    return;
  }
  uint32_t const grout = doc->paper_color & 0x00FFFFFFu;
  for (int v = 0; v < h; ++v) {
    uint32_t* row = px.data() + std::size_t(v) * std::size_t(w);
    // Read only for the top byte, which has to survive; the colour is replaced by grout.
    db->pb_get(top + v, left, w, row);
    for (int i = 0; i < w; ++i) row[i] = (row[i] & 0xFF000000u) | grout;
  }
  if (progress) {
    TKVStringUTF8 title;
    GetIndexString(title, 1, 469);
    host_progress_start(title.ToUTF8().c_str());
  }
  Rect const clip{short(top), short(left), short(bottom), short(right)};
  // The rounded pixel rectangle in 16.16, so that a tile touching only the widened rim is drawn
  // too.
  fixed_bounds const box{left * 65536, top * 65536, right * 65536, bottom * 65536};
  pixel_window const target{px.data(), left, top, w, h};
  int const count = progress ? get_tile_count(doc) : 0;
  int index = 0;
  queue* head = tile_list(doc);
  // Where two tiles overlap, the later in the list wins. index counts skipped tiles too, so the
  // progress fraction keeps pace with the list.
  for (queue* q = head->next; q != head; q = q->next, ++index) {
    auto* t = static_cast<mosaic_tile*>(q);
    if (progress && count > 0) host_progress_fraction(float(index) / float(count));
    if (!t->outline || !bounds_overlap(t->outline->bounds, box)) continue;
    render_tile_into(doc, t, clip, target);
  }
  if (progress) host_progress_done();
  for (int v = 0; v < h; ++v) db->pb_put(top + v, left, w, px.data() + std::size_t(v) * std::size_t(w));
  if (own_buffers) rtb_terminate();
  Rect r = clip;
  inval_picture_rect(doc, &r);
  // Without progress (a tile erased or recoloured under the pointer) the change shows at once.
  if (!progress) Tessary_draw_picture(doc, &r, nullptr);
}
