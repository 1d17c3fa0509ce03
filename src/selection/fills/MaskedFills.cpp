/*
 * Rewrites picture rows under control of the document's selection, held in the top byte of
 * canvas::main_buffer's colour words: 0 is selected, 255 is not, and values between count in part.
 * Each operation takes its row buffers first, then reads, changes and puts back one row at a time;
 * null arguments or lack of memory end it with nothing changed. read_document_under supplies the
 * selection beneath a layer, whose own top byte is transparency, so the two must not be confused.
 */
#include "selection/fills/MaskedFills.h"

#include <algorithm>
#include <new>
#include <vector>

#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/SelectionWrites.h"
#include "raster/colour/ColourMix.h"
#include "raster/HostInfo.h"
#include "selection/masks/MaskStore.h"
#include "selection/hooks/SelectionMediaHooks.h"

namespace {

constexpr short kStringList = 1;
constexpr int kBusyCursor = 4;

bool empty(Rect const& r) { return r.bottom <= r.top || r.right <= r.left; }

// A rectangle wholly outside the picture can come back inverted, so callers test it with empty
// before taking its width.
Rect clipped(Rect r, short height, short width) {
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min(r.bottom, height);
  r.right = std::min(r.right, width);
  return r;
}

uint32_t top(uint32_t w) { return w >> 24; }

// Row buffers for one operation; none of them when memory runs out.
struct Rows {
  // A buffer beyond the requested count stays empty and must not be used; ok has to be checked
  // first.
  std::vector<uint32_t> a, b, c;
  bool ok = false;
  Rows(int n, int count) {
    try {
      a.resize(size_t(n));
      if (count > 1) b.resize(size_t(n));
      if (count > 2) c.resize(size_t(n));
      ok = true;
    } catch (std::bad_alloc const&) {
    }
  }
};

// Closing in the destructor ends the display however the caller leaves, and copying is barred
// because a copy would close it a second time.
class Progress {
 public:
  Progress(bool on, Rect const& r) : on_(on), rows_(std::max(1, r.bottom - r.top)), top_(r.top) {
    if (!on_) return;
    TKVStringUTF8 title;
    GetIndexString(title, kStringList, kMaskedFillProgressEntry);
    host_progress_start(title.ToUTF8().c_str());
  }
  ~Progress() {
    if (on_) host_progress_done();
  }
  Progress(Progress const&) = delete;
  Progress& operator=(Progress const&) = delete;
  void row(int y) {
    if (on_) host_progress_report(float(y + 1 - top_) / float(rows_));
  }

 private:
  bool on_;
  int rows_, top_;
};

// The document's mask under a run of a layer (or of the document itself): the words of the
// document's colour plane, 0xFF000000 (unselected) beyond the document.
void read_document_under(picture const* p, int y, int left, int n, uint32_t* out) {
  canvas* doc = canvas::main_buffer;
  // Filled first, so that each early return and each column beyond the document reads as
  // unselected.
  std::fill(out, out + n, 0xFF000000u);
  if (!doc || !doc->color_db.valid()) return;
  bool const is_doc = p == doc;
  int const dy = is_doc ? y : y + p->origin_v;
  int const dx = is_doc ? left : left + p->origin_h;
  if (dy < 0 || dy >= doc->height) return;
  int const from = std::max(dx, 0), to = std::min(dx + n, int(doc->width));
  if (from >= to) return;
  // With dx = -5 and n = 20 this reads document columns 0 to 14 and stores them from out + 5.
  doc->color_db->pb_get(short(dy), short(from), short(to - from), out + (from - dx));
}

bool is_current_document(picture const* p) { return p == canvas::main_buffer; }

// The depth and wet planes of the row follow the document's mask s under each pixel.
void planes_follow_mask(picture* p, int y, int left, int n, uint32_t const* under,
                        std::vector<uint32_t>& row) {
  if (p->depth_db.valid()) {
    uint32_t const c = p->depth_db->GetConstValue() & 0xFFFF;
    p->depth_db->pb_get(short(y), short(left), short(n), row.data());
    for (int i = 0; i < n; ++i) {
      uint32_t const s = top(under[i]);
      if (s == 255) continue;
      uint32_t const depth = row[i] & 0xFFFF;
      // Selected pixels take the plane's constant and partly selected ones move toward it: s = 128
      // gives a weight of 8224 in 16384, so constant 100 and depth 200 end at 150. The weight is
      // cut to 14 bits because a 16-bit one times a 16-bit difference could overflow int32_t.
      uint32_t fresh = c;
      if (s != 0)
        fresh =
            uint32_t(int32_t(c) + ((int32_t((s * 257) >> 2) * (int32_t(depth) - int32_t(c))) >> 14)) & 0xFFFF;
      row[i] = (row[i] & 0xFFFF0000u) | fresh;
    }
    p->depth_db->pb_put(short(y), short(left), short(n), row.data());
  }
  if (p->wet_db.valid()) {
    short const* L = HostInfoStorage::absorption_table;
    unsigned char const* D = HostInfoStorage::density_table;
    p->wet_db->pb_get(short(y), short(left), short(n), row.data());
    for (int i = 0; i < n; ++i) {
      uint32_t const s = top(under[i]);
      // Selected pixels are cleared to 0. Partly selected ones are scaled by s / 256 as
      // absorption, not as colour, and turned back through the density table; without the tables
      // they stay as they are.
      if (s == 0) row[i] = 0;
      else if (s < 255 && row[i] != 0 && L && D) {
        uint32_t out = row[i] & 0xFF000000u;
        for (int shift : {16, 8, 0}) {
          int const v = int((row[i] >> shift) & 0xFF);
          out |= uint32_t(D[(int(L[v]) * int(s)) >> 8]) << shift;
        }
        row[i] = out;
      }
    }
    p->wet_db->pb_put(short(y), short(left), short(n), row.data());
  }
}

}  // namespace

void fill_picture_rect_mask(picture* p, Rect const* r, uint32_t colour, bool through_mask, bool progress) {
  if (!p || !r || !p->color_db.valid()) return;
  Rect const area = clipped(*r, p->height, p->width);
  if (empty(area)) return;
  int const n = area.right - area.left;
  Rows rows(n, 3);
  if (!rows.ok) return;
  host_set_cursor(kBusyCursor);
  Progress shown(progress, area);
  bool const on_document = is_current_document(p);
  uint32_t const t = top(colour);
  auto const follow_media = on_document ? nullptr : selection_media_hooks().planes_follow_mask;
  bool media = false;
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t* A = rows.a.data();
    uint32_t* B = rows.b.data();
    p->color_db->pb_get(short(y), area.left, short(n), A);
    if (through_mask && !on_document) {
      read_document_under(p, y, area.left, n, B);
      for (int i = 0; i < n; ++i) {
        uint32_t const s = top(B[i]), a = top(A[i]);
        // An unselected pixel never changes, whatever its transparency.
        if (s == 255) continue;
        if (s == 0 || a == 255) {
          A[i] = colour;
        } else {
          // Only the top byte moves, from the pixel's own value toward the fill's: a = 200, t = 0
          // and s = 128 give (25600 + 128) >> 8 = 100.
          int32_t const moved = int32_t(t) + ((int32_t(s) * (int32_t(a) - int32_t(t)) + 128) >> 8);
          A[i] = (A[i] & 0x00FFFFFFu) | (uint32_t(moved & 0xFF) << 24);
        }
      }
    } else if (through_mask) {
      for (int i = 0; i < n; ++i) {
        // On the document the pixel's own top byte is the selection: m = 64 gives the fill a
        // weight of 191 * 257 = 49087 out of 65535.
        uint32_t const m = top(A[i]);
        if (m == 0) A[i] = colour;
        else if (m < 255) A[i] = mix_colors_mask(A[i], colour, (unsigned short)((255 - m) * 257));
      }
    } else {
      // The old words must be copied before the fill overwrites them, as restore_frisket_mask is
      // given both rows.
      std::copy(A, A + n, B);
      std::fill(A, A + n, colour);
      restore_frisket_mask(p, short(y), area.left, short(n), A, B, false);
    }
    p->color_db->pb_put(short(y), area.left, short(n), A);
    if (follow_media || p->depth_db.valid() || p->wet_db.valid()) {
      read_document_under(p, y, area.left, n, B);
      // A wet-media layer's planes are dye, water or ink: rules of their own.
      bool const own = follow_media && follow_media(p, y, area.left, n, B);
      media = media || own;
      if (!own) planes_follow_mask(p, y, area.left, n, B, rows.c);
    }
    shown.row(y);
  }
  if (auto redraw = selection_media_hooks().redraw; media && redraw) redraw(p, area);
}

namespace {
// A mask value after clearing where the selection byte `s` lets the clear through: fully
// selected (0) clears to 255, partly selected keeps at least its own share.
uint32_t cleared_under_selection(uint32_t v, uint32_t s) {
  if (s == 255 || v == 255) return v;
  // The result is never lower than v: with s = 100 a value of 40 rises to 155 and one of 200
  // stays.
  return s == 0 ? 255 : std::max(v, 255 - s);
}
}  // namespace

void clear_floater_mask_frisket(picture* layer, Rect const* r, bool progress) {
  if (!layer || !r || !layer->color_db.valid()) return;
  Rect const area = clipped(*r, layer->height, layer->width);
  if (empty(area)) return;
  int const n = area.right - area.left;
  Rows rows(n, 2);
  if (!rows.ok) return;
  Progress shown(progress, area);
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t* A = rows.a.data();
    uint32_t* B = rows.b.data();
    layer->color_db->pb_get(short(y), area.left, short(n), A);
    read_document_under(layer, y, area.left, n, B);
    // Only the top byte changes, so the colours stay in the words beneath the cleared mask.
    for (int i = 0; i < n; ++i)
      A[i] = (A[i] & 0x00FFFFFFu) | (cleared_under_selection(top(A[i]), top(B[i])) << 24);
    layer->color_db->pb_put(short(y), area.left, short(n), A);
    shown.row(y);
  }
}

void clear_mask_frisket(mask_entry* m, Rect const* r, bool progress) {
  canvas* doc = canvas::main_buffer;
  if (!m || !m->mask || !r || !doc || !doc->color_db.valid()) return;
  Rect const area = clipped(*r, doc->height, doc->width);
  if (empty(area)) return;
  int const n = area.right - area.left;
  Rows rows(n, 2);
  if (!rows.ok) return;
  Progress shown(progress, area);
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t* values = rows.a.data();
    uint32_t* under = rows.b.data();
    doc->color_db->pb_get(short(y), area.left, short(n), under);
    get_mask_span(m->mask, short(y), area.left, short(n), values, 0);
    // Mask values come and go in the low byte here, while the selection sits in the top byte of
    // the document's words.
    for (int i = 0; i < n; ++i) values[i] = cleared_under_selection(values[i] & 0xFF, top(under[i]));
    put_mask_span(m->mask, short(y), area.left, short(n), values, 0);
    shown.row(y);
  }
}

void under_mask(picture* p, Rect const* r) {
  canvas* doc = canvas::main_buffer;
  // The rectangle is not clipped, so it must already lie inside the picture.
  if (!p || !r || !doc || !p->color_db.valid() || empty(*r)) return;
  int const n = r->right - r->left;
  Rows rows(n, 2);
  if (!rows.ok) return;
  for (int y = r->top; y < r->bottom; ++y) {
    p->color_db->pb_get(short(y), r->left, short(n), rows.a.data());
    // A row for which no undo pixels can be had is left as it stands.
    if (!pb_get_xundo(doc, short(y), r->left, short(n), rows.b.data())) continue;
    restore_frisket_mask(p, short(y), r->left, short(n), rows.a.data(), rows.b.data(), true);
    p->color_db->pb_put(short(y), r->left, short(n), rows.a.data());
  }
}

void translate_selection(picture* p, short dx, short dy) {
  if (!p || (dx == 0 && dy == 0) || !p->color_db.valid()) return;
  int const width = p->width, height = p->height;
  Rows rows(width, 2);
  if (!rows.ok) return;
  IPictureDatabase* db = p->color_db;
  // Moves top bytes alone; the colours stay where they are. Separate buffers let one row be both
  // source and target when dy is 0.
  auto shift_row = [&](int y) {
    uint32_t* target = rows.a.data();
    uint32_t* source = rows.b.data();
    db->pb_get(short(y), 0, short(width), target);
    db->pb_get(short(y - dy), 0, short(width), source);
    for (int x = 0; x < width; ++x) {
      int const from = x - dx;
      // Columns that would come from outside the picture turn unselected.
      uint32_t const m = from >= 0 && from < width ? top(source[from]) : 255;
      target[x] = (target[x] & 0x00FFFFFFu) | (m << 24);
    }
    db->pb_put(short(y), 0, short(width), target);
  };
  // Every source row is read before it is overwritten.
  if (dy > 0) {
    // With height 10 and dy = 3, y runs from 9 down to 3 and reads rows 6 to 0. Going upward from
    // 3 would rewrite row 3 before row 6 had read it.
    for (int y = height - 1; y >= dy; --y) shift_row(y);
  } else {
    for (int y = 0; y <= height + dy - 1; ++y) shift_row(y);
  }
  // Rows left without a source become unselected: 0 to 2 for dy = 3, 7 to 9 for dy = -3 with
  // height 10, none for dy = 0, and the whole picture once the shift reaches its height.
  int const first = dy > 0 ? 0 : std::max(height + dy, 0);
  int const last = dy > 0 ? std::min<int>(dy, height) : height;
  for (int y = first; y < last; ++y) {
    db->pb_get(short(y), 0, short(width), rows.a.data());
    for (uint32_t& w : rows.a) w |= 0xFF000000u;
    db->pb_put(short(y), 0, short(width), rows.a.data());
  }
}
