/*
 * Converts path outlines to coverage by 4 x 4 samples and folds it into the top byte of the
 * pixels. A path's edges become segments listed by their first sub-scanline; a sweep down the
 * picture keeps the active ones sorted by x, turns their crossings into spans and writes a pixel
 * row after its fourth sub-scanline. A feathered path in a document is drawn into a temporary
 * wet-paint store, softened there and merged back. The queue walk unites the changed rectangles,
 * which for the current document become the selection bounds before the marquee is traced.
 */
#include "selection/paths/FrisketRendering.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/records/Frisket.h"
#include "raster/RIP.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/SelectionEffectHooks.h"
#include "selection/SelectionState.h"

namespace {

constexpr int kBusyCursor = 4;
// Times 4 this is 0xFFFC0000, which still fits the unsigned 32 bits of a sub-pixel coordinate.
constexpr uint32_t kLargestPoint = 0x3FFF0000;  // 16383 pixels, 16.16
// Mask byte 255: the scratch store starts with nothing selected.
constexpr uint32_t kOutside = 0xFF000000;

// One non-horizontal edge, in 16.16 sub-pixels (quarter pixels).
struct segment {
  segment* next;
  uint32_t line;  // first sub-scanline, from the top of the picture
  uint32_t x;     // on the current sub-scanline
  double slope;   // x change per sub-scanline
  uint32_t yend;  // the edge covers sub-scanlines y with y * 65536 < yend
  uint32_t up;    // the edge runs upward in outline order
};
// The memory request in `run` counts 32 bytes for an edge.
static_assert(sizeof(segment) == 32);

struct crossing {
  uint32_t x;  // sub-pixels, rounded up
  bool up;
};

// Gives quarter pixels in 16.16: 2.5 pixels (0x28000) becomes 0xA0000, ten sub-pixels. Negative
// coordinates collapse to 0, so an edge wholly above the picture turns horizontal and is dropped.
uint32_t to_sub_pixels(int32_t v) { return uint32_t(std::clamp<int32_t>(v, 0, int32_t(kLargestPoint))) * 4; }

uint32_t saturate(double v) {
  // Written as a negation so that NaN gives 0 as well; converting an out-of-range double to
  // uint32_t is undefined.
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0) return 0xFFFFFFFFu;
  return uint32_t(v);
}

bool allocation_fails(std::size_t bytes) {
  if (!selection_state.frisket_memory) return false;
  // A trial allocation: the drawing's own vectors do not go through the hook, so a block of the
  // requested size is taken from it and given back at once.
  void* p = selection_state.frisket_memory(bytes);
  std::free(p);
  return !p;
}

frisket* as_frisket(queue* q) { return static_cast<frisket*>(q); }

// The scan converter of one path.
class ScanConverter {
 public:
  ScanConverter(picture* p, frisket* f, IPictureDatabase* target)
      : target_(target),
        width_(p->width),
        height_(p->height),
        inverted_(f->flags & kFrisketInverted),
        winding_(f->flags & kFrisketWinding) {}

  // False when memory could not be had; nothing is written then.
  bool run(frisket* f, Rect* changed) {
    *changed = Rect{0, 0, 0, 0};
    Bounds const& b = f->bounds;
    if (b.min_a > b.max_a || b.min_b > b.max_b || width_ <= 0 || height_ <= 0) return true;
    // The path's rectangle in sub-pixels, to the nearest with a pixel of margin.
    auto round = [](int32_t v) { return (int64_t(v) + 0x2000) >> 14; };
    // A quarter pixel is 0x4000, so adding half of that and shifting by 14 rounds to the nearest.
    // A left edge at 2.5 pixels gives 10, less the margin 6, hence first column 1.
    int64_t const left = std::max<int64_t>(0, round(b.min_a) - 4);
    int64_t const right = std::min<int64_t>(int64_t(width_) * 4, round(b.max_a) + 4);
    if (right <= left) return true;
    first_column_ = int(left / 4);
    int const last_column = int(std::min<int64_t>((right + 3) / 4, width_ - 1));
    int const columns = last_column - first_column_ + 1;

    std::size_t const nsegs = count_segments(f);
    std::size_t const lines = std::size_t(height_) * 4;
    if (!RIP_memory_prep(lines * 4 + nsegs * 32 + 320 + 128000) || allocation_fails(nsegs * 32 + 320))
      return false;
    try {
      // Counting and building apply the same test, `kept`, so this reservation suffices and
      // filling the list later does not allocate.
      segments_.reserve(nsegs);
      buckets_.assign(lines, nullptr);
      row_.resize(std::size_t(columns));
      // One entry beyond the columns, because a span that reaches the right limit can put its end
      // at index `columns`.
      counts_.assign(std::size_t(columns) + 1, 0);
      runs_.assign(std::size_t(columns) + 1, 0);
      crossings_.reserve(64);
      active_.reserve(64);
    } catch (std::bad_alloc const&) {
      return false;
    }
    build_segments(f);
    if (segments_.empty()) return true;
    scan();
    *changed = changed_;
    return true;
  }

 private:
  template <class Edge>
  void each_edge(frisket* f, Edge edge) {
    // Reads points 0 to `npoints`, the last one closing the outline. Holes and group members feed
    // the same edge list, so the fill rule sees them together with their parent.
    if (!f->group && f->npoints > 0 && f->points) {
      uint32_t lx = to_sub_pixels(f->points[0]), ly = to_sub_pixels(f->points[1]);
      for (int i = 1; i <= f->npoints; ++i) {
        uint32_t const px = to_sub_pixels(f->points[2 * i]), py = to_sub_pixels(f->points[2 * i + 1]);
        edge(lx, ly, px, py);
        lx = px;
        ly = py;
      }
    }
    for (queue* q = f->holes.next; q != &f->holes; q = q->next) each_edge(as_frisket(q), edge);
  }

  // The edge from (lx, ly) to (px, py) is kept: it is not horizontal and reaches the picture.
  bool kept(uint32_t ly, uint32_t py) const {
    uint32_t const top = std::min(ly, py);
    // The top is rounded up to the first sub-scanline at or below it. An edge lying between two
    // sub-scanlines passes this test, but the sweep drops it at once because of `yend`.
    return ly != py && ((uint64_t(top) + 0xFFFF) >> 16) < uint64_t(height_) * 4;
  }

  std::size_t count_segments(frisket* f) {
    std::size_t n = 0;
    each_edge(f, [&](uint32_t, uint32_t ly, uint32_t, uint32_t py) { n += kept(ly, py); });
    return n;
  }

  void build_segments(frisket* f) {
    each_edge(f, [&](uint32_t lx, uint32_t ly, uint32_t px, uint32_t py) {
      if (!kept(ly, py)) return;
      bool const up = py < ly;
      uint32_t const tx = up ? px : lx, ty = up ? py : ly, bx = up ? lx : px, by = up ? ly : py;
      uint32_t const first = uint32_t((uint64_t(ty) + 0xFFFF) >> 16);
      // In sub-pixels, an edge from (0, 0.5) to (4, 2.5) has slope 2 and first sub-scanline 1,
      // where x is 0 + 2 * 0.5 = 1; it covers sub-scanlines 1 and 2.
      double const slope = (double(bx) - double(tx)) * 65536.0 / (double(by) - double(ty));
      segments_.push_back(segment{
          nullptr, first, saturate(double(tx) + slope * (double(first) * 65536.0 - double(ty)) / 65536.0),
          slope, by, up});
    });
    // Linked in a second pass, after the last push_back, since the buckets hold pointers into the
    // vector.
    for (segment& s : segments_) {
      s.next = buckets_[s.line];
      buckets_[s.line] = &s;
      first_line_ = std::min(first_line_, s.line);
      last_line_ = std::max(last_line_, s.line);
    }
  }

  // The active edges are kept in x order from one sub-scanline to the next, where that order
  // hardly changes, so sorting them again costs little and their crossings come out sorted.
  void scan() {
    uint32_t const lines = uint32_t(height_) * 4;
    active_.clear();
    uint32_t y = first_line_;
    for (; y < lines; ++y) {
      for (segment* s = buckets_[y]; s; s = s->next) active_.push_back(s);
      buckets_[y] = nullptr;
      std::size_t kept = 0;
      for (segment* s : active_)
        if (uint64_t(y) * 65536 < s->yend) active_[kept++] = s;
      active_.resize(kept);
      for (std::size_t i = 1; i < active_.size(); ++i) {
        segment* s = active_[i];
        std::size_t j = i;
        for (; j > 0 && active_[j - 1]->x > s->x; --j) active_[j] = active_[j - 1];
        active_[j] = s;
      }
      crossings_.clear();
      for (segment* s : active_)
        crossings_.push_back({uint32_t((uint64_t(s->x) + 0xFFFF) >> 16), s->up != 0});
      // Every crossing counts, however many there are; an odd one out has no partner.
      std::size_t const n = crossings_.size() & ~std::size_t(1);
      if (n) find_spans(n);
      end_scan(y);
      for (segment* s : active_) s->x = saturate(double(s->x) + s->slope);
      // Stacked outlines can leave a gap without active edges, so the sweep goes on as long as a
      // later edge has yet to start.
      if (active_.empty() && y >= last_line_) break;
    }
    // A row whose last sub-scanline was not reached is written too.
    if (y >= lines) y = lines - 1;
    // Leaving the loop at y = 9, for instance, still owes pixel row 2, which the call for
    // sub-scanline 11 writes.
    if ((y & 3) != 3) end_scan(y | 3);
  }

  // The crossings arrive in x order; pairs of them (even-odd), or the stretches where the count of
  // crossings up and down is not zero (winding), are spans.
  void find_spans(std::size_t n) {
    if (!winding_) {
      for (std::size_t i = 0; i + 1 < n; i += 2) output_span(crossings_[i].x, crossings_[i + 1].x);
      return;
    }
    int count = 0;
    std::size_t start = 0;
    // Take two outlines of the same direction, one inside the other, crossed at 2 and 4 going down
    // and at 8 and 10 going up. The count runs 1, 2, 1, 0 and yields one span, 2 to 10, where
    // even-odd yields 2 to 4 and 8 to 10.
    for (std::size_t i = 0; i < n; ++i) {
      int const before = count;
      count += crossings_[i].up ? -1 : 1;
      if (before == 0) start = i;
      else if (count == 0) output_span(crossings_[start].x, crossings_[i].x);
    }
    // A span the collected crossings never close ends at the last of them.
    if (count != 0) output_span(crossings_[start].x, crossings_[n - 1].x);
  }

  // Adds one span [start, end) of one sub-scanline: partial pixels directly, whole pixels as a
  // run that the row's write adds up.
  void output_span(uint32_t start, uint32_t end) {
    uint32_t const lo = uint32_t(first_column_) * 4, hi = uint32_t(first_column_ + int(row_.size())) * 4;
    start = std::max(start, lo);
    end = std::min({end, hi, uint32_t(width_) * 4});
    if (end <= start) return;
    // With first column 0, the span 3 to 14 has a = 0 and b = 3: one sample in column 0, a run of
    // 4 in columns 1 and 2, two samples in column 3, together 11. When b is a + 1 the two run
    // entries cancel.
    int const a = int(start / 4) - first_column_, b = int(end / 4) - first_column_;
    if (a == b) {
      counts_[std::size_t(a)] += uint16_t(end - start);
    } else {
      counts_[std::size_t(a)] += uint16_t(4 - (start & 3));
      runs_[std::size_t(a) + 1] += 4;
      runs_[std::size_t(b)] -= 4;
      counts_[std::size_t(b)] += uint16_t(end & 3);
    }
    touched_low_ = std::min(touched_low_, a);
    touched_high_ = std::max(touched_high_, b);
  }

  // On the last sub-scanline of a pixel row, writes the row's coverage and clears it.
  void end_scan(uint32_t y) {
    if ((y & 3) != 3 || touched_high_ < touched_low_) return;
    int const low = touched_low_, high = std::min(touched_high_, int(row_.size()) - 1);
    int const row = int(y / 4);
    int run = 0, first = -1, last = -1;
    for (int c = low; c <= high; ++c) {
      // The entries of all four sub-scanlines are summed in one pass from left to right; the
      // running total is what whole-pixel runs add to this column.
      run += runs_[std::size_t(c)];
      int const k = counts_[std::size_t(c)] + run;
      counts_[std::size_t(c)] = uint16_t(k);
      if (k) {
        if (first < 0) first = c;
        last = c;
      }
    }
    if (first >= 0 && row < height_) write_row(row, first, last);
    long const end = std::min<long>(touched_high_ + 2, long(counts_.size()));
    std::fill(counts_.begin() + low, counts_.begin() + end, 0);
    std::fill(runs_.begin() + low, runs_.begin() + end, 0);
    // Makes the touched range empty again, so a row that no span reaches returns at the first
    // test.
    touched_low_ = int(row_.size());
    touched_high_ = -1;
  }

  void write_row(int row, int first, int last) {
    int const x = first_column_ + first;
    int const count = std::min(last - first + 1, width_ - x);
    if (count <= 0) return;
    uint32_t* pixels = row_.data();
    target_->pb_get(row, x, count, pixels);
    for (int i = 0; i < count; ++i) {
      int const k = counts_[std::size_t(first + i)];
      if (!k) continue;
      uint8_t const t = mask_after_coverage(uint8_t(pixels[i] >> 24), std::min(k, 16), inverted_);
      pixels[i] = (pixels[i] & 0x00FFFFFFu) | (uint32_t(t) << 24);
    }
    target_->pb_put(row, x, count, pixels);
    Rect& r = changed_;
    if (!written_) {
      r = Rect{short(row), short(x), short(row + 1), short(x + count)};
      written_ = true;
      return;
    }
    r.top = std::min<short>(r.top, short(row));
    r.left = std::min<short>(r.left, short(x));
    if (row >= r.bottom) r.bottom = short(row + 1);
    r.right = std::max<short>(r.right, short(x + count));
  }

  IPictureDatabase* target_;
  int width_, height_;
  bool inverted_, winding_;
  int first_column_ = 0;
  std::vector<segment> segments_;
  std::vector<segment*> buckets_;
  std::vector<segment*> active_;
  std::vector<crossing> crossings_;
  std::vector<uint32_t> row_;
  std::vector<uint16_t> counts_;  // samples of the current pixel row, a column each
  std::vector<int32_t> runs_;     // whole-pixel runs: +4 where one starts, -4 where it ends
  int touched_low_ = 1 << 30, touched_high_ = -1;
  uint32_t first_line_ = 0xFFFFFFFFu, last_line_ = 0;
  Rect changed_{0, 0, 0, 0};
  bool written_ = false;
};

bool empty(Rect const& r) { return r.bottom <= r.top || r.right <= r.left; }

void unite(Rect& into, Rect const& r, bool& any) {
  if (empty(r)) return;
  // The first rectangle is taken whole; joining it to the initial zeros would stretch the union to
  // the picture's corner.
  if (!any) {
    into = r;
    any = true;
    return;
  }
  into.top = std::min(into.top, r.top);
  into.left = std::min(into.left, r.left);
  into.bottom = std::max(into.bottom, r.bottom);
  into.right = std::max(into.right, r.right);
}

bool qualifies(frisket const* f) {
  return (f->flags & kFrisketRendered) && !(f->flags & (kFrisketRepresentative | kFrisketControlPoints));
}

// In a document each path is feathered by itself. Elsewhere the paths are drawn hard-edged, and
// the caller feathers their union once with the radius of the last qualifying path. A path that
// fails does not stop the walk.
struct QueueWalk {
  picture* p;
  bool document;
  Rect collected{0, 0, 0, 0};
  bool any = false;
  bool failed = false;
  int32_t last_radius = 0;

  void walk(queue* head) {
    for (queue* q = head->next; q != head; q = q->next) {
      frisket* f = as_frisket(q);
      if (f->group) {
        walk(&f->holes);
        continue;
      }
      if (!qualifies(f)) continue;
      Rect r{0, 0, 0, 0};
      bool const ok = document ? render_frisket_and_feather(p, f, &r) : render_frisket(p, f, false, &r);
      if (!ok) failed = true;
      last_radius = f->feather_radius;
      unite(collected, r, any);
    }
  }
};

// Room for the scratch store: the live wet paint is held aside and comes back afterwards.
class ScratchStore {
 public:
  explicit ScratchStore(picture* p) : p_(p), live_(p->wet_db) {
    p_->wet_db = picture_database();
    made_ = picture_database::new_database(p_->wet_db, p_, p_->width, p_->height, kOutside, kTileDataColour,
                                           false, 0, 0);
  }
  ~ScratchStore() {
    p_->wet_db.dispose();
    p_->wet_db = live_;
  }
  // A copy's destructor would dispose the scratch store and put the live one back a second time.
  ScratchStore(ScratchStore const&) = delete;
  ScratchStore& operator=(ScratchStore const&) = delete;
  bool made() const { return made_; }

 private:
  picture* p_;
  picture_database live_;
  bool made_ = false;
};

}  // namespace

uint8_t mask_after_coverage(uint8_t t, int k, bool inverted) {
  // At 16 the factor 255 - 16 * k would be -1, so full coverage is handled apart. Half coverage (k
  // = 8) has the factor 127: an unselected 255 becomes 127, and under an inverted path a selected
  // 0 becomes 128. Adding 127 rounds the division to the nearest.
  if (k >= 16) return inverted ? 255 : 0;
  int const a = 255 - 16 * k;
  return inverted ? uint8_t(255 - ((255 - t) * a + 127) / 255) : uint8_t((t * a + 127) / 255);
}

uint8_t mask_after_merge(uint8_t t, int s, bool inverted) {
  if (s >= 255) return inverted ? 255 : 0;
  if (s <= 0) return t;
  // With s = 51, a fifth of 255, a mask byte of 100 falls by 20 to 80, or under an inverted path
  // rises by a fifth of 155 to 131.
  return inverted ? uint8_t(t + (255 - t) * s / 255) : uint8_t(t - s * t / 255);
}

bool render_frisket(picture* p, frisket* f, bool into_scratch, Rect* changed) {
  Rect none{0, 0, 0, 0};
  if (!changed) changed = &none;
  *changed = Rect{0, 0, 0, 0};
  if (!p || !f) return true;
  IPictureDatabase* target =
      into_scratch ? static_cast<IPictureDatabase*>(p->wet_db) : static_cast<IPictureDatabase*>(p->color_db);
  // A missing store counts as success with nothing changed; false is kept for lack of memory.
  if (!target) return true;
  return ScanConverter(p, f, target).run(f, changed);
}

bool render_frisket_and_feather(picture* p, frisket* f, Rect* changed) {
  Rect none{0, 0, 0, 0};
  if (!changed) changed = &none;
  *changed = Rect{0, 0, 0, 0};
  if (!f) return true;
  int32_t const radius = f->feather_radius;
  auto feather = selection_effect_hooks().feather_frisket_rendering;
  if (radius == 0 || !p || !p->is_document || !feather) {
    bool const ok = render_frisket(p, f, false, changed);
    if (ok && radius > 0 && feather && p && !p->is_document && !empty(*changed))
      feather(changed, radius, p, false, true);
    return ok;
  }
  // From here `p->wet_db` is the scratch store, and each return below brings the live one back
  // through the destructor.
  ScratchStore scratch(p);
  if (!scratch.made()) {
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  uint16_t const flags = f->flags;
  // The scratch store has to hold plain coverage for the softening. Whether that is added or taken
  // away is decided in merge_friskets, which reads the flag from `f`, so the flags must be
  // restored before that call.
  f->flags &= uint16_t(~kFrisketInverted);
  bool const ok = render_frisket(p, f, true, changed);
  f->flags = flags;
  if (!ok || empty(*changed)) return ok;
  feather(changed, radius, p, true, false);
  merge_friskets(p->wet_db, p->color_db, *changed, f);
  return true;
}

void merge_friskets(picture_database& source, picture_database& target, Rect const& r, frisket* f) {
  IPictureDatabase* from = source;
  IPictureDatabase* to = target;
  int const width = r.right - r.left;
  if (!from || !to || !f || width <= 0) return;
  std::vector<uint32_t> a, b;
  try {
    a.resize(std::size_t(width));
    b.resize(std::size_t(width));
  } catch (std::bad_alloc const&) {
    return;
  }
  bool const inverted = f->flags & kFrisketInverted;
  for (int row = r.top; row < r.bottom; ++row) {
    from->pb_get(row, r.left, width, a.data());
    to->pb_get(row, r.left, width, b.data());
    for (int i = 0; i < width; ++i) {
      // The scratch byte is 0 where fully selected, so its complement is the coverage to merge.
      int const s = 255 - int(a[std::size_t(i)] >> 24);
      uint8_t const t = mask_after_merge(uint8_t(b[std::size_t(i)] >> 24), s, inverted);
      b[std::size_t(i)] = (b[std::size_t(i)] & 0x00FFFFFFu) | (uint32_t(t) << 24);
    }
    to->pb_put(row, r.left, width, b.data());
  }
}

bool render_frisket_queue(picture* p, queue* friskets, Rect* changed) {
  Rect none{0, 0, 0, 0};
  if (!changed) changed = &none;
  *changed = Rect{0, 0, 0, 0};
  host_set_cursor(kBusyCursor);
  if (!friskets) return true;
  bool const document = p && p->is_document;
  canvas* doc = document && p == canvas::main_buffer ? canvas::main_buffer : nullptr;
  // Done before the walk, while the selection bounds still describe the old marquee; the new one
  // is invalidated after they are replaced.
  if (doc) invalidate_marquee(&doc->selection_bounds, mask_outline(doc));
  QueueWalk walk{p, document};
  walk.walk(friskets);
  if (walk.failed) host_stop_alert(kAlertOutOfMemory);
  if (!document) {
    auto feather = selection_effect_hooks().feather_frisket_rendering;
    if (walk.any && walk.last_radius > 0 && feather)
      feather(&walk.collected, walk.last_radius, p, false, true);
  }
  *changed = walk.collected;
  if (!doc) return !walk.failed;
  // These bounds cover only what this walk changed. The mask is not cleared here, so anything it
  // already held elsewhere lies outside them.
  Rect bounds = walk.collected;
  bounds.top = std::max<short>(bounds.top, 0);
  bounds.left = std::max<short>(bounds.left, 0);
  bounds.bottom = std::min(bounds.bottom, doc->height);
  bounds.right = std::min(bounds.right, doc->width);
  if (empty(bounds)) bounds = Rect{0, 0, 0, 0};
  doc->selection_bounds = bounds;
  // The flags tell what the mask holds: every rendered path, or a part that no path describes.
  doc->selection_rendered = walk.failed ? 0 : 1;
  doc->mask_selection = walk.failed && !empty(bounds) ? 1 : 0;
  invalidate_marquee(&doc->selection_bounds, mask_outline(doc));
  trace_marquee(doc->color_db, doc->selection_bounds, mask_outline(doc));
  return !walk.failed;
}
