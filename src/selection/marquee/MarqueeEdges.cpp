#include "selection/marquee/MarqueeEdges.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include <sys/mman.h>

#include "framework/IndexString.h"
#include "kvcore/strings/KVString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RIP.h"
#include "selection/marquee/MarqueeDrawing.h"
#include "selection/SelectionState.h"

namespace {

bool never_initialised(queue const* q) { return q->next == nullptr && q->prev == nullptr; }

constexpr short kStringList = 1;
constexpr short kTraceTitleEntry = 295;
constexpr short kOutOfMemoryAlert = 11;
constexpr int32_t kHalf = 0x8000;

// The document keeps its outline and its free segments; the chunks are found through them.
queue& outline_list(canvas* doc) { return doc->edges[0]; }
queue& free_list(canvas* doc) { return doc->edges[1]; }

// Every chunk that holds a segment of the document's outline or free list.
std::set<edge_chunk*> chunks_of(canvas* doc) {
  std::set<edge_chunk*> chunks;
  for (queue* list : {&outline_list(doc), &free_list(doc)}) {
    if (never_initialised(list)) continue;
    for (queue* q = list->next; q != list; q = q->next) chunks.insert(chunk_of(reinterpret_cast<edge*>(q)));
  }
  return chunks;
}

// A chunk's whole memory is asked of the system in one call, as huge pages where the system
// gives them: a large outline on fresh memory would otherwise fault its pages in one by one as
// its segments are written, and most of a first trace's time would go to the faults.
void populate(void* memory, std::size_t bytes) {
  constexpr std::uintptr_t kPage = 4096;
  std::uintptr_t const from = (reinterpret_cast<std::uintptr_t>(memory) + kPage - 1) & ~(kPage - 1);
  std::uintptr_t const to = (reinterpret_cast<std::uintptr_t>(memory) + bytes) & ~(kPage - 1);
  if (to <= from) return;
    // Only hints: a kernel without them leaves the pages to fault in as before.
#ifdef MADV_HUGEPAGE
  (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
}

void* chunk_memory(std::size_t bytes) {
  if (selection_state.edge_memory) return selection_state.edge_memory(bytes);
  void* memory = std::aligned_alloc(kEdgeChunkBytes, bytes);
  if (memory) populate(memory, bytes);
  return memory;
}

void free_edge_chunk(edge_chunk* chunk) {
  for (edge& e : chunk->edges) remqueue(&e.links);
  std::free(chunk);
}

// The points a corner's segments join: C the corner, then the half-way points T, L, R and B.
enum CornerPoint : uint8_t { C, T, L, R, B };
struct CornerSegment {
  CornerPoint from, to;
};
struct CornerSegments {
  uint8_t count;
  CornerSegment segments[2];
};
// By code; a code and its complement share their segments.
constexpr CornerSegments kCornerSegments[16] = {
    {0, {}},                // 0
    {2, {{C, R}, {C, B}}},  // 1
    {2, {{L, C}, {C, B}}},  // 2
    {1, {{L, R}}},          // 3
    {2, {{T, C}, {C, R}}},  // 4
    {1, {{T, B}}},          // 5
    {2, {{T, B}, {L, R}}},  // 6
    {2, {{T, C}, {L, C}}},  // 7
    {2, {{T, C}, {L, C}}},  // 8
    {2, {{T, B}, {L, R}}},  // 9
    {1, {{T, B}}},          // 10
    {2, {{T, C}, {C, R}}},  // 11
    {1, {{L, R}}},          // 12
    {2, {{L, C}, {C, B}}},  // 13
    {2, {{C, R}, {C, B}}},  // 14
    {0, {}},                // 15
};

fixed_point corner_point(CornerPoint p, int x, int y) {
  const int32_t fx = int32_t(x) << 16, fy = int32_t(y) << 16;
  switch (p) {
    case T:
      return {fx, fy - kHalf};
    case L:
      return {fx - kHalf, fy};
    case R:
      return {fx + kHalf, fy};
    case B:
      return {fx, fy + kHalf};
    default:
      return {fx, fy};
  }
}

// The list operations of the segments, here where a trace of many segments can have them inline.
inline void unlink(queue* e) {
  e->prev->next = e->next;
  e->next->prev = e->prev;
}
inline void link_last(queue* head, queue* e) {
  e->next = head;
  e->prev = head->prev;
  head->prev->next = e;
  head->prev = e;
}

// The nine flags from `a` and from `b` are all the same.
bool same_flags(const uint8_t* a, const uint8_t* b) {
  uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, a, 8);
  std::memcpy(&a1, a + 1, 8);
  std::memcpy(&b0, b, 8);
  std::memcpy(&b1, b + 1, 8);
  return a0 == a1 && a0 == b0 && a1 == b1;
}

// The AND of eight words.
inline uint32_t all_words(const uint32_t* w) {
  return (w[0] & w[1]) & (w[2] & w[3]) & ((w[4] & w[5]) & (w[6] & w[7]));
}

// The release that follows a failed chunk allocation.
void out_of_edges(canvas* doc) {
  cleanup_edges(doc);
  host_stop_alert(kOutOfMemoryAlert);
}

// add_edge, inline for the trace: a segment continuing the last one along its row lengthens it,
// another is taken from `doc`'s free segments (new_edge when there are none).
[[gnu::always_inline]] inline bool append_edge(canvas* doc, fixed_point start, fixed_point end,
                                               queue* outline) {
  if (start.y == end.y && outline->next != outline) {
    auto* last = reinterpret_cast<edge*>(outline->prev);
    // A run along one row continues the segment before it.
    if (last->start_y == last->end_y && last->end_y == start.y && last->end_x == start.x) {
      last->end_x = end.x;
      return true;
    }
  }
  edge* e = nullptr;
  queue* const free = doc ? &free_list(doc) : nullptr;
  if (free && free->next && free->next != free) {
    e = reinterpret_cast<edge*>(free->next);
    unlink(&e->links);
    ++chunk_of(e)->in_use;
  } else if (!(e = new_edge())) {
    return false;
  }
  e->start_x = start.x;
  e->start_y = start.y;
  e->end_x = end.x;
  e->end_y = end.y;
  link_last(outline, &e->links);
  return true;
}
}  // namespace

queue* mask_outline(canvas* doc) {
  if (!doc) return nullptr;
  if (never_initialised(&outline_list(doc))) initqueue(&outline_list(doc));
  return &outline_list(doc);
}

int count_edge_chunks(canvas* doc) { return doc ? int(chunks_of(doc).size()) : 0; }

void init_edges(canvas* doc) {
  if (!doc) return;
  initqueue(&outline_list(doc));
  initqueue(&free_list(doc));
}

void cleanup_edges(canvas* doc) {
  if (!doc) return;
  for (edge_chunk* chunk : chunks_of(doc)) std::free(chunk);
  init_edges(doc);
}

bool alloc_edge_chunk() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  if (never_initialised(&free_list(doc))) init_edges(doc);
  RIP_memory_prep(sizeof(edge_chunk));
  auto* chunk = static_cast<edge_chunk*>(chunk_memory(sizeof(edge_chunk)));
  if (!chunk) return false;
  chunk->in_use = 0;
  initqueue(&chunk->links);
  // The chunk's segments appended to the free list in order, linked in one pass.
  queue* const head = &free_list(doc);
  queue* const tail = head->prev;
  edge* const edges = chunk->edges;
  for (int i = 0; i < kEdgesPerChunk; ++i) {
    edges[i].links.prev = i > 0 ? &edges[i - 1].links : tail;
    edges[i].links.next = i + 1 < kEdgesPerChunk ? &edges[i + 1].links : head;
  }
  tail->next = &edges[0].links;
  head->prev = &edges[kEdgesPerChunk - 1].links;
  return true;
}

edge* new_edge() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return nullptr;
  if (never_initialised(&free_list(doc))) init_edges(doc);
  if (free_list(doc).next == &free_list(doc) && !alloc_edge_chunk()) {
    out_of_edges(doc);
    return nullptr;
  }
  auto* e = reinterpret_cast<edge*>(free_list(doc).next);
  unlink(&e->links);
  ++chunk_of(e)->in_use;
  return e;
}

void free_edge(edge* e) {
  canvas* doc = canvas::main_buffer;
  if (!e || !doc) return;
  insqueue(free_list(doc).prev, &e->links);
  if (--chunk_of(e)->in_use == 0) free_edge_chunk(chunk_of(e));
}

bool add_edge(fixed_point start, fixed_point end, queue* outline) {
  return append_edge(canvas::main_buffer, start, end, outline);
}

bool do_sel_edges(int code, int x, int y, const uint8_t* /*mask*/, queue* outline) {
  const CornerSegments& row = kCornerSegments[code & 15];
  for (int i = 0; i < row.count; ++i) {
    const CornerSegment s = row.segments[i];
    if (!add_edge(corner_point(s.from, x, y), corner_point(s.to, x, y), outline)) return false;
  }
  return true;
}

Rect trace_marquee(IPictureDatabase* mask, Rect rect, queue* outline) {
  constexpr Rect kNone{0, 0, 0, 0};
  if (never_initialised(outline)) initqueue(outline);
  const int top = rect.top, left = rect.left, bottom = rect.bottom, right = rect.right;
  const int width = right - left;
  if (width <= 0 || bottom <= top || !mask) return kNone;

  // Two row buffers of the mask words, and the selected flags of the two rows around a corner,
  // padded by one unselected pixel on either side.
  std::vector<uint32_t> words;
  std::vector<uint8_t> above, below;
  try {
    words.resize(std::size_t(width));
    above.assign(std::size_t(width) + 2, 0);
    below.assign(std::size_t(width) + 2, 0);
  } catch (const std::bad_alloc&) {
    return kNone;
  }

  canvas* const doc = canvas::main_buffer;  // whose pool the segments come from
  TKVStringUTF8 title;
  GetIndexString(title, kStringList, kTraceTitleEntry);
  host_progress_start(title.ToUTF8().c_str());
  int lowRow = bottom, highRow = -1, lowCol = right, highCol = -1;
  bool ok = true;
  bool above_any = false, below_any = false;  // the rows hold a selected pixel
  for (int y = top; y <= bottom && ok; ++y) {
    std::swap(above, below);
    above_any = below_any;
    below_any = false;
    if (y < bottom) {
      if (!mask->pb_get(y, left, width, words.data())) std::fill(words.begin(), words.end(), 0xFF000000u);
      const uint32_t* w = words.data();
      uint8_t* flags = below.data() + 1;
      uint32_t lowest = 255;
      for (int i = 0; i < width; ++i) {
        flags[i] = (w[i] >> 24) < 128;
        lowest = std::min(lowest, w[i] >> 24);
      }
      below_any = lowest < 128;
      // The covered columns' ends, looked for from each end of a row with any, eight words at a
      // time while all eight are unselected (their AND keeps a top byte of 255).
      int first = lowest < 255 ? 0 : width, last = width - 1;
      while (first + 8 <= width && (all_words(w + first) >> 24) == 255) first += 8;
      while (first < width && (w[first] >> 24) == 255) ++first;
      while (last - 8 >= first && (all_words(w + last - 7) >> 24) == 255) last -= 8;
      while (last > first && (w[last] >> 24) == 255) --last;
      if (first < width) {
        lowRow = std::min(lowRow, y);
        highRow = y;
        lowCol = std::min(lowCol, left + first);
        highCol = std::max(highCol, left + last);
      }
    } else {
      std::fill(below.begin(), below.end(), uint8_t{0});
    }
    const uint8_t* a = above.data();
    const uint8_t* b = below.data();
    // Between two rows with nothing selected no corner has a segment.
    for (int i = above_any || below_any ? 0 : width + 1; i <= width; ++i) {
      // Eight corners at once where both rows hold one flag all along: none of them has a segment.
      while (i + 9 <= width + 2 && same_flags(a + i, b + i)) i += 8;
      if (i > width) break;
      const int code = a[i] << 3 | a[i + 1] << 2 | b[i] << 1 | b[i + 1];
      if (code == 0 || code == 15) continue;
      // The corner's segments, as do_sel_edges lays them.
      const CornerSegments& segments = kCornerSegments[code];
      for (int k = 0; k < segments.count && ok; ++k) {
        const CornerSegment sg = segments.segments[k];
        ok = append_edge(doc, corner_point(sg.from, left + i, y), corner_point(sg.to, left + i, y), outline);
      }
      if (!ok) break;
    }
    if (ok && y < bottom) host_progress_fraction(float(y + 1 - top) / float(bottom - top));
  }
  host_progress_done();
  inval_marquee_bits();
  if (!ok) {
    initqueue(outline);
    return kNone;
  }
  if (highRow < 0) return kNone;
  auto past = [](int high, int limit) { return short(high + 1 >= limit ? limit : high + 1); };
  return Rect{short(lowRow), short(lowCol), past(highRow, bottom), past(highCol, right)};
}

void invalidate_marquee(Rect const*, queue* outline) {
  if (never_initialised(outline)) {
    initqueue(outline);
    return;
  }
  while (!emptyqueue(outline)) {
    auto* e = reinterpret_cast<edge*>(outline->next);
    remqueue(&e->links);
    free_edge(e);
  }
}

void recycle_outline(canvas* doc) {
  if (!doc) return;
  queue* outline = mask_outline(doc);
  if (never_initialised(&free_list(doc))) init_edges(doc);
  if (emptyqueue(outline)) return;
  for (queue* q = outline->next; q != outline; q = q->next) --chunk_of(reinterpret_cast<edge*>(q))->in_use;
  // The whole outline, in its order, moves to the end of the free list at once.
  queue* const head = &free_list(doc);
  queue* const first = outline->next;
  queue* const last = outline->prev;
  first->prev = head->prev;
  head->prev->next = first;
  last->next = head;
  head->prev = last;
  initqueue(outline);
}

void release_idle_edge_chunks(canvas* doc) {
  if (!doc || never_initialised(&free_list(doc))) return;
  constexpr uint32_t kListed = 0xFFFFFFFF;
  std::vector<edge_chunk*> idle;
  queue* const list = &free_list(doc);
  for (queue* q = list->next; q != list; q = q->next) {
    edge_chunk* chunk = chunk_of(reinterpret_cast<edge*>(q));
    if (chunk->in_use != 0) continue;
    chunk->in_use = kListed;  // listed once only
    idle.push_back(chunk);
  }
  for (edge_chunk* chunk : idle) free_edge_chunk(chunk);
}

void offset_mask_outline(canvas* doc, int dh, int dv) {
  if (!doc || never_initialised(&outline_list(doc)) || emptyqueue(&outline_list(doc))) return;
  const int32_t fh = int32_t(dh) << 16, fv = int32_t(dv) << 16;
  for (queue* q = outline_list(doc).next; q != &outline_list(doc); q = q->next) {
    auto* e = reinterpret_cast<edge*>(q);
    e->start_x += fh;
    e->end_x += fh;
    e->start_y += fv;
    e->end_y += fv;
  }
  inval_marquee_bits();
}
