#include "selection/fills/FloodFill.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "base/Clock.h"
#include "framework/IndexString.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/TransparencyWord.h"
#include "raster/Queue.h"
#include "raster/RIP.h"
#include "raster/tiles/Tile.h"
#include "selection/fills/MagicWand.h"
#include "selection/masks/MaskStore.h"
#include "selection/SelectionEffectHooks.h"
#include "selection/SelectionMemory.h"

FillValues fill_values;
uint32_t vis_mask_xlate[256];

namespace {

constexpr int kStackBlockEntries = 1000;
constexpr unsigned kCancelCheckEntries = 4096;
constexpr unsigned kCancelCheckSpans = 1024;
constexpr uint64_t kWaitDialogTicks = 120;
// The wait window's title (string list 1).
constexpr short kStringList = 1;
constexpr short kFloodWaitEntry = 395;
constexpr short kLayerMaskKind = 4;

struct span_entry {
  int16_t lx, rx, plx, prx, y, dir;
};

struct stack_block {
  queue links;
  span_entry entries[kStackBlockEntries];
};

// The span stack: blocks in a list, the top entry just before `stkptr` in the last block.
struct SpanStack {
  queue header{};
  int used = 0;  // entries in the last block
  int blocks = 0;
  bool table_built = false;
};
SpanStack span_stack;

stack_block* last_block() { return reinterpret_cast<stack_block*>(span_stack.header.prev); }

bool allocate_block() {
  RIP_memory_prep(sizeof(stack_block));
  auto* b = static_cast<stack_block*>(std::malloc(sizeof(stack_block)));
  if (!b) return false;
  insqueue(span_stack.header.prev, &b->links);
  span_stack.used = 0;
  ++span_stack.blocks;
  return true;
}

void dispose_block(stack_block* b) {
  remqueue(&b->links);
  std::free(b);
  --span_stack.blocks;
}

bool stack_init() {
  initqueue(&span_stack.header);
  span_stack.blocks = 0;
  return allocate_block();
}

void stack_term() {
  if (span_stack.header.next == nullptr) return;
  while (!emptyqueue(&span_stack.header)) dispose_block(last_block());
  span_stack.used = 0;
}

bool anything_left() { return span_stack.blocks > 0 && span_stack.used > 0; }

void push(int lx, int rx, int plx, int prx, int y, int dir) {
  if (span_stack.blocks == 0) {
    fill_values.fill_incomplete = true;
    return;
  }
  if (span_stack.used == kStackBlockEntries && !allocate_block()) {
    fill_values.fill_incomplete = true;
    return;
  }
  last_block()->entries[span_stack.used++] =
      span_entry{int16_t(lx), int16_t(rx), int16_t(plx), int16_t(prx), int16_t(y), int16_t(dir)};
}

span_entry pop() {
  span_entry const e = last_block()->entries[--span_stack.used];
  if (span_stack.used == 0 && span_stack.blocks > 1) {
    dispose_block(last_block());
    span_stack.used = kStackBlockEntries;
  }
  return e;
}

// Pushes the span found in row y and, where it overhangs its parent, the look back into the
// parent's row.
void stack(int dir, int plx, int prx, int lx, int rx, int y) {
  push(lx, rx, lx - 1, rx + 1, y + dir, dir);
  if (rx > prx) push(prx + 1, rx, lx - 1, rx + 1, y - dir, -dir);
  if (lx < plx) push(lx, plx - 1, lx - 1, rx + 1, y - dir, -dir);
}

// The tiles of pb_picture read last, locked in memory while they are kept: a search keeps
// returning to the same few tiles.
struct TileCache {
  static constexpr int kSlots = 4;
  picture* source = nullptr;
  struct Slot {
    short tx = -1, ty = -1;
    ITile* tile = nullptr;
    unsigned age = 0;
  } slots[kSlots];
  unsigned clock = 0;

  void reset(picture* p) {
    last = nullptr;
    for (Slot& s : slots) {
      if (s.tile) s.tile->Unlock();
      s = Slot{};
    }
    source = p;
  }
  // The tile read last, by its pixel ranges: most reads fall in it.
  uint32_t const* last = nullptr;
  int left = 0, top = 0;

  uint32_t at(int x, int y) {
    unsigned const dx = unsigned(x - left), dy = unsigned(y - top);
    if (last && dx < unsigned(kTileSide) && dy < unsigned(kTileSide)) return last[dy * kTileSide + dx];
    return fetch(x, y);
  }
  uint32_t fetch(int x, int y) {
    short const tx = short(x / kTileSide), ty = short(y / kTileSide);
    left = tx * kTileSide;
    top = ty * kTileSide;
    ++clock;
    Slot* oldest = &slots[0];
    for (Slot& s : slots) {
      if (s.tile && s.tx == tx && s.ty == ty) {
        s.age = clock;
        last = s.tile->GetData();
        return last[(y - top) * kTileSide + (x - left)];
      }
      if (s.age < oldest->age) oldest = &s;
    }
    if (oldest->tile) oldest->tile->Unlock();
    *oldest = Slot{};
    ITile* t = source->color_db->load_tile(tx, ty, false, false);
    if (!t) {
      last = nullptr;
      uint32_t v = 0;
      source->color_db->pb_get(short(y), short(x), 1, &v);
      return v;
    }
    t->Lock();
    *oldest = Slot{tx, ty, t, clock};
    last = t->GetData();
    return last[(y - top) * kTileSide + (x - left)];
  }
};
TileCache tile_cache;

uint32_t raw_pixel(int x, int y) {
  picture* p = fill_values.pb_picture;
  if (!p || !p->color_db.valid()) return 0;
  if (tile_cache.source != p) tile_cache.reset(p);
  return tile_cache.at(x, y);
}

bool is_layer_target() {
  return fill_values.pb_picture && fill_values.pb_picture != static_cast<picture*>(fill_values.pb_buffer);
}

uint32_t decoded(uint32_t v) {
  short a, r, g, b;
  trans_mask_decode(v, a, r, g, b);
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

uint32_t channel_value(int x, int y) {
  mask_entry* m = fill_values.fill_mds;
  if (!m || !m->mask) return 0;
  if (m->type == kLayerMaskKind && fill_values.pb_picture) {
    x -= fill_values.pb_picture->origin_h;
    y -= fill_values.pb_picture->origin_v;
  }
  uint32_t v = 0;
  get_mask_span(m->mask, short(y), short(x), 1, &v, 0);
  return v;
}

// The seed's value, and the state every search starts from.
void start_search(int x, int y, bool channel) {
  FillValues& f = fill_values;
  tile_cache.reset(f.pb_picture);
  uint32_t const v = fill_value_at(x, y, channel);
  f.seed_pix = f.fill_to_user_mask && channel ? v : (v & 0x00FFFFFFu);
  f.seed_mask = v & 0xFF000000u;
  f.fill_total_tolerance = short(f.fill_tolerance + f.fill_feather);
  f.fill_incomplete = false;
  if (auto clear = layer_control_hooks().clear_aborted) clear();
  f.totrect = Rect{short(y), short(x), short(y + 1), short(x + 1)};
}

// The limit within the picture, so that no mark falls outside the bit array.
Rect clipped_limit() {
  FillValues const& f = fill_values;
  picture const* p = f.pb_picture;
  Rect r = f.rt_limit;
  if (!p) return Rect{0, 0, 0, 0};
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min(r.bottom, p->height);
  r.right = std::min(r.right, p->width);
  return r;
}

// The wait window of a long search: shown once after two seconds, closed when the search ends.
struct WaitWindow {
  uint64_t start = platform::clock().ticks();
  bool shown = false;
  void check() {
    if (shown || platform::clock().ticks() - start <= kWaitDialogTicks) return;
    shown = true;
    TKVStringUTF8 title;
    GetIndexString(title, kStringList, kFloodWaitEntry);
    host_progress_start(title.ToUTF8().c_str());
  }
  ~WaitWindow() {
    if (shown) host_progress_done();
  }
};

struct FlatSearch {
  Rect limit;
  unsigned spans = 0;
  WaitWindow* wait = nullptr;
};
FlatSearch flat_search;

int flood_visit(int x, int y) {
  Rect const& L = flat_search.limit;
  if (x < L.left || x >= L.right || y < L.top || y >= L.bottom || !inside(x, y)) return 0;
  set(x, y);
  return 1;
}

void flood_span(int, int, int) {
  if (++flat_search.spans % kCancelCheckSpans == 0 && host_test_abort())
    if (auto stop = selection_effect_hooks().abort_flood) stop();
  if (flat_search.wait) flat_search.wait->check();
}

// The value at (x, y) passes the match rule (the mark not tested).
bool matches(int x, int y) {
  FillValues const& f = fill_values;
  switch (f.match_type) {
    case kMatchColour: {
      uint32_t const v = fill_value_at(x, y, true);
      return f.fill_to_user_mask ? v == f.seed_pix : (v & 0x00FFFFFFu) == f.seed_pix;
    }
    case kMatchWand:
      return c_in_set(fill_value_at(x, y, false));
    case kMatchCel:
      return int(raw_pixel(x, y) >> 24) > f.match_luminance_min;
    case kMatchTolerance: {
      uint32_t const v = fill_value_at(x, y, true);
      int const d = f.fill_to_user_mask ? mask_diff(v, f.seed_pix) : weighted_rgb_diff(v, f.seed_pix);
      return d <= f.fill_total_tolerance;
    }
    default:
      return false;
  }
}

// Pops between looks at the clock for the wait window: reading the clock costs more than a pop.
constexpr unsigned kWaitCheckEntries = 64;

// A search's look at pixels one at a time: `match` tests a pixel's value.
template <class Match>
struct PixelProbe {
  Match match;
  Rect const& L;
  bool in(uint8_t const* bits, int h, int v) { return !tbit(bits, h) && match(h, v); }
  // Marks from h rightwards while pixels are in; the first column not marked.
  int mark_right(uint8_t* bits, int h, int v) {
    while (h < L.right && in(bits, h, v)) sbit(bits, h++);
    return h;
  }
  // Marks from h leftwards while pixels are in; the last column marked (h + 1 when none).
  int mark_left(uint8_t* bits, int h, int v) {
    while (h >= L.left && in(bits, h, v)) sbit(bits, h--);
    return h + 1;
  }
};

// The magic wand's look at the document's own colours: the colour set's answer for a row's
// stretch of one tile is worked out at once, the first time the search comes there, into match
// bits laid out like the marks; runs then grow eight pixels a step where a whole byte is in.
struct WandProbe {
  uint8_t const* map;
  Rect const& L;
  bool shifts = wand_tables_are_shifts();
  int rowbytes = fill_values.bitrowbytes;
  int tiles_across = (fill_values.pb_picture->width + kTileSide - 1) / kTileSide;
  uint8_t* matches = nullptr;
  uint8_t* ready = nullptr;

  // The match bits and the flags of the stretches worked out, kept from search to search: a
  // picture's worth of fresh memory costs more than the search itself.
  bool prepare() {
    static std::vector<uint8_t> store;
    size_t const rows = size_t(fill_values.pb_picture->height);
    size_t const bytes = size_t(rowbytes) * rows, flags = size_t(tiles_across) * rows;
    try {
      if (store.size() < bytes + flags) store.resize(bytes + flags);
    } catch (std::bad_alloc const&) {
      return false;
    }
    matches = store.data();
    ready = store.data() + bytes;
    std::memset(ready, 0, flags);
    return true;
  }

  // The match bits of row v in the tile of column h, worked out when first needed.
  uint8_t const* row(int h, int v) {
    int const tx = h / kTileSide;
    uint8_t* done = &ready[size_t(v) * size_t(tiles_across) + size_t(tx)];
    uint8_t* out = &matches[size_t(v) * size_t(rowbytes)];
    if (!*done) {
      *done = 1;
      int const from = tx * kTileSide, to = std::min(from + kTileSide, int(fill_values.pb_picture->width));
      tile_cache.at(from, v);
      // The tile's words of row v by column, when the tile could be had.
      uint32_t const* words =
          tile_cache.last ? tile_cache.last + (v - tile_cache.top) * kTileSide - from : nullptr;
      for (int x = from; x < to; x += 8) {
        if (words && x + 8 <= to) {
          out[x >> 3] = wand_cells_byte(map, words + x, shifts);
          continue;
        }
        unsigned byte = 0;
        for (int k = 0; k < 8; ++k) {
          int const c = x + k;
          bool const in = c < to && wand_cell_set(map, words ? words[c] : tile_cache.at(c, v));
          byte = byte << 1 | unsigned(in);
        }
        out[x >> 3] = uint8_t(byte);
      }
    }
    return out;
  }
  bool in(uint8_t const* bits, int h, int v) { return !tbit(bits, h) && tbit(row(h, v), h); }
  int mark_right(uint8_t* bits, int h, int v) {
    while (h < L.right) {
      if ((h & 7) == 0 && h + 8 <= L.right) {
        uint8_t const m = row(h, v)[h >> 3];
        if ((m & ~bits[h >> 3]) == 0xFF) {
          bits[h >> 3] = 0xFF;
          h += 8;
          continue;
        }
      }
      if (!in(bits, h, v)) break;
      sbit(bits, h++);
    }
    return h;
  }
  int mark_left(uint8_t* bits, int h, int v) {
    while (h >= L.left) {
      if ((h & 7) == 7 && h - 7 >= L.left) {
        uint8_t const m = row(h, v)[h >> 3];
        if ((m & ~bits[h >> 3]) == 0xFF) {
          bits[h >> 3] = 0xFF;
          h -= 8;
          continue;
        }
      }
      if (!in(bits, h, v)) break;
      sbit(bits, h--);
    }
    return h + 1;
  }
};

// The span search proper; `probe` tests and marks pixels.
template <class Probe>
void span_search(int x, int y, Rect const L, Probe& probe) {
  FillValues& f = fill_values;
  WaitWindow wait;
  int top = y, bottom = y + 1, left = x, right = x;
  uint8_t* bits = f.bitset + size_t(y) * size_t(f.bitrowbytes);

  int const rx = probe.mark_right(bits, x, y) - 1;
  int const lx = probe.mark_left(bits, x - 1, y);
  if (lx <= rx) {
    left = lx;
    right = rx + 1;
  }
  push(lx, rx, lx, rx, y + 1, 1);
  push(lx, rx, lx, rx, y - 1, -1);

  unsigned popped = 0;
  while (anything_left()) {
    ++popped;
    if (popped % kCancelCheckEntries == 0 && host_test_abort()) break;
    if (popped % kWaitCheckEntries == 0) wait.check();
    span_entry const e = pop();
    int const row = e.y;
    if (row < L.top || row >= L.bottom) continue;
    bits = f.bitset + size_t(row) * size_t(f.bitrowbytes);
    int first = L.right, last = -1;  // the marks made in this row
    int h = e.lx;
    // A run through the span's left end reaches back to the left as far as it goes.
    if (e.lx >= L.left && e.lx < L.right && probe.in(bits, e.lx, row)) {
      int const run_left = probe.mark_left(bits, e.lx, row);
      int const end = probe.mark_right(bits, e.lx + 1, row);
      stack(e.dir, e.plx, e.prx, run_left, end - 1, row);
      first = run_left;
      last = end - 1;
      h = end;
    }
    // Further runs start within the span and go on as far as they go.
    for (++h; h <= e.rx && h < L.right; ++h) {
      if (!probe.in(bits, h, row)) continue;
      int const end = probe.mark_right(bits, h, row);
      stack(e.dir, e.plx, e.prx, h, end - 1, row);
      first = std::min(first, h);
      last = end - 1;
      h = end;
    }
    if (last >= 0) {
      left = std::min(left, first);
      right = std::max(right, last + 1);
      top = std::min(top, row);
      bottom = std::max(bottom, row + 1);
    }
  }
  Rect& t = f.totrect;
  if (right > left) {
    t.left = short(std::min<int>(t.left, left));
    t.right = short(std::max<int>(t.right, right));
    t.top = short(std::min<int>(t.top, top));
    t.bottom = short(std::max<int>(t.bottom, bottom));
  }
}

template <class Match>
void pixel_search(int x, int y, Rect const L, Match match) {
  PixelProbe<Match> probe{match, L};
  span_search(x, y, L, probe);
}
}  // namespace

void InitMaskSearchTable() {
  if (span_stack.table_built) return;
  for (int t = 0; t < 256; ++t) vis_mask_xlate[t] = uint32_t(255 - t);
  vis_mask_xlate[0] = 0x808080;
  span_stack.table_built = true;
}

bool zerobitset() {
  FillValues& f = fill_values;
  picture* p = f.pb_picture;
  if (!p || p->width <= 0 || p->height <= 0) return false;
  f.bitrowbytes = (p->width + 7) / 8;
  size_t const bytes = size_t(f.bitrowbytes) * size_t(p->height);
  RIP_memory_prep(int64_t(bytes));
  disposebitset();
  f.bitset = static_cast<uint8_t*>(take_selection_memory(bytes));
  if (!f.bitset) return false;
  if (!stack_init()) {
    give_selection_memory(f.bitset);
    f.bitset = nullptr;
    return false;
  }
  InitMaskSearchTable();
  tile_cache.reset(p);
  return true;
}

void disposebitset() {
  give_selection_memory(fill_values.bitset);
  fill_values.bitset = nullptr;
  stack_term();
  tile_cache.reset(nullptr);
}

int stack_block_count() { return span_stack.blocks; }

void set(int x, int y) {
  FillValues& f = fill_values;
  sbit(f.bitset + size_t(y) * size_t(f.bitrowbytes), x);
  Rect& t = f.totrect;
  if (x < t.left) t.left = short(x);
  if (y < t.top) t.top = short(y);
  if (x >= t.right) t.right = short(x + 1);
  if (y >= t.bottom) t.bottom = short(y + 1);
}

bool is_marked(int x, int y) {
  FillValues const& f = fill_values;
  return f.bitset && tbit(f.bitset + size_t(y) * size_t(f.bitrowbytes), x);
}

int weighted_rgb_diff(uint32_t a, uint32_t b) {
  int const r = std::abs(int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF));
  int const g = std::abs(int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF));
  int const bl = std::abs(int(a & 0xFF) - int(b & 0xFF));
  return (r + g + bl) / 3;
}

int mask_diff(uint32_t a, uint32_t b) { return std::abs(int(a >> 24) - int(b >> 24)); }

uint32_t fill_value_at(int x, int y, bool channel) {
  FillValues const& f = fill_values;
  if (channel && f.fill_to_user_mask) return channel_value(x, y);
  uint32_t const v = raw_pixel(x, y);
  if (!is_layer_target()) return v;
  if (f.fill_visible_layer) return decoded(v);
  if (f.search_visibility_mask) return vis_mask_xlate[v >> 24];
  return v;
}

bool inside(int x, int y) { return !is_marked(x, y) && matches(x, y); }

void seed_fill_search(int x, int y) {
  FillValues& f = fill_values;
  Rect const L = clipped_limit();
  if (!f.bitset || x < L.left || x >= L.right || y < L.top || y >= L.bottom) return;
  start_search(x, y, false);
  // The rule chosen once for the whole search, so that the inner loops test pixels inline.
  picture* const p = f.pb_picture;
  bool const pixels = p && p->color_db.valid();
  bool const layer = is_layer_target();
  switch (f.match_type) {
    case kMatchColour:
      if (pixels && !f.fill_to_user_mask &&
          (!layer || (!f.fill_visible_layer && !f.search_visibility_mask))) {
        uint32_t const seed = f.seed_pix;
        return pixel_search(x, y, L,
                            [seed](int px, int py) { return (tile_cache.at(px, py) & 0x00FFFFFFu) == seed; });
      }
      break;
    case kMatchTolerance:
      if (pixels && !f.fill_to_user_mask && !(layer && f.fill_visible_layer)) {
        uint32_t const seed = f.seed_pix;
        int const total = f.fill_total_tolerance;
        if (layer && f.search_visibility_mask)
          return pixel_search(x, y, L, [seed, total](int px, int py) {
            return weighted_rgb_diff(vis_mask_xlate[tile_cache.at(px, py) >> 24], seed) <= total;
          });
        return pixel_search(x, y, L, [seed, total](int px, int py) {
          return weighted_rgb_diff(tile_cache.at(px, py), seed) <= total;
        });
      }
      break;
    case kMatchWand:
      if (pixels && !f.fill_to_user_mask) {
        uint8_t const* map = wand_map_cells();
        if (!map) break;
        if (!layer) {
          WandProbe probe{map, L};
          if (probe.prepare()) return span_search(x, y, L, probe);
          return pixel_search(x, y, L,
                              [map](int px, int py) { return wand_cell_set(map, tile_cache.at(px, py)); });
        }
        if (f.fill_visible_layer)
          return pixel_search(
              x, y, L, [map](int px, int py) { return wand_cell_set(map, decoded(tile_cache.at(px, py))); });
      }
      break;
    default:
      break;
  }
  pixel_search(x, y, L, [](int px, int py) { return matches(px, py); });
}

bool flood_search(int x, int y) {
  auto fill = selection_effect_hooks().flood_fill;
  FillValues const& f = fill_values;
  Rect const L = clipped_limit();
  if (!fill || !f.bitset || x < L.left || x >= L.right || y < L.top || y >= L.bottom) return false;
  start_search(x, y, true);
  WaitWindow wait;
  flat_search = FlatSearch{L, 0, &wait};
  fill(x, y, flood_visit, flood_span);
  flat_search.wait = nullptr;
  return true;
}
