/*
 * Filters the picture under a brush dab through 3x3 neighbourhoods, and also holds a noise that
 * shifts the colours along a pen row. Entry passes start-up, lock and unlock to the shared plug-in
 * frame; LockBrush picks a brush by its reference number and installs its procedure. Store
 * procedures go through FilterStore, which reads the dab's rectangle row by row, filters it into
 * the engine's first buffer, then lets storespan blend it back by coverage. Filtering ends before
 * the first span is written, so no filter reads pixels that its own dab has changed. The row
 * buffers' pointers live in the globals block but their size in locked(), so both must change
 * together.
 */
#include "builtins/brushes/ReliefBrush.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "brushengine/core/PenSpans.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginResults.h"
#include "raster/RandomStreams.h"

namespace ReliefBrush {

namespace {

using namespace builtin_brushes;

struct State {
  LockedSuites suites;
  int capacity = 0;  // pixels in each row buffer of the globals block
};
// One instance serves the whole plug-in; the unlock handler in Entry resets it to an empty State.
State& locked() {
  static State state;
  return state;
}

constexpr BrushEntry kBrushes[kBrushCount] = {
    {U"Grain Noise", "jot.grain-noise"}, {U"Blur", "jot.blur"},       {U"Comb", "jot.comb"},
    {U"Relief", "jot.relief"},           {U"Sharpen", "jot.sharpen"},
};
// Indexed by reference minus one. The first slot is null because LockBrush installs reference 1 as
// a vector procedure and returns before it reads this table.
constexpr StoreProc kStores[kBrushCount] = {nullptr, blur_store, comb_store, relief_store, sharpen_store};

// The context is handed to for_all_pen_spans as a SpanFrame pointer, so it must be cast back to
// that type first and only then down to SpanContext.
SpanContext& Ctx(void* context) { return *static_cast<SpanContext*>(static_cast<SpanFrame*>(context)); }

int Chan(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }
// Channels are limited before they are shifted into place; a value outside 0 to 255 would spill
// into the neighbouring channels.
uint32_t Limit(int v) { return uint32_t(std::clamp(v, 0, 255)); }

// The 3x3 neighbourhood of one pixel: rows up, at, down, columns left, centre, right.
struct Neighbours {
  // x must have a pixel on both sides in all three rows, which is why FilterRect reads one extra
  // column at each end.
  uint32_t const* up;
  uint32_t const* at;
  uint32_t const* down;
  int x;  // the centre's index in each row
  int ul(int s) const { return Chan(up[x - 1], s); }
  int u(int s) const { return Chan(up[x], s); }
  int ur(int s) const { return Chan(up[x + 1], s); }
  int l(int s) const { return Chan(at[x - 1], s); }
  int p(int s) const { return Chan(at[x], s); }
  int r(int s) const { return Chan(at[x + 1], s); }
  int dl(int s) const { return Chan(down[x - 1], s); }
  int d(int s) const { return Chan(down[x], s); }
  int dr(int s) const { return Chan(down[x + 1], s); }
};

// Twice the centre less its lower right neighbour. Flat colour is unchanged (2 * 100 - 100 = 100),
// while a centre of 100 beside 60 rises to 140. The mask byte is kept.
uint32_t Relief(Neighbours const& n, bool) {
  uint32_t out = n.at[n.x] & 0xFF000000;
  for (int s = 0; s <= 16; s += 8) out |= Limit(2 * n.p(s) - n.dr(s)) << s;
  return out;
}

// The weights 1 2 1, 2 4 2, 1 2 1 add up to 16, and the 8 rounds to nearest. Nine values of 255
// give 4088 >> 4 = 255, so the result needs no limiting.
int BlurChannel(Neighbours const& n, int s) {
  return (n.ul(s) + 2 * n.u(s) + n.ur(s) + 2 * n.l(s) + 4 * n.p(s) + 2 * n.r(s) + n.dl(s) + 2 * n.d(s) +
          n.dr(s) + 8) >>
         4;
}
// Unlike the relief and the sharpen, this filter also blurs the mask byte when the mask is being
// written.
uint32_t Blur(Neighbours const& n, bool write_mask) {
  uint32_t out = write_mask ? uint32_t(BlurChannel(n, 24)) << 24 : n.at[n.x] & 0xFF000000;
  for (int s = 0; s <= 16; s += 8) out |= uint32_t(BlurChannel(n, s)) << s;
  return out;
}

uint32_t Sharpen(Neighbours const& n, bool) {
  uint32_t out = n.at[n.x] & 0xFF000000;
  for (int s = 0; s <= 16; s += 8) {
    // The weights add up to 4, hence the later shift by 2. Flat 100 gives 400 and returns to 100;
    // a centre of 100 among neighbours of 80 gives 640 and becomes 160. Steep edges leave the byte
    // range, so the result is limited.
    int const v =
        16 * n.p(s) - (n.ul(s) + n.ur(s) + n.dl(s) + n.dr(s)) - 2 * (n.u(s) + n.l(s) + n.r(s) + n.d(s));
    out |= Limit((v + 2) >> 2) << s;
  }
  return out;
}

// The comb's added and subtracted neighbours by sector mod 8, as offsets (row, column).
struct Offset {
  int dy, dx;
};
// Only the first `count` entries of both lists are used. The lists are equally long, so flat
// colour passes through unchanged.
struct CombSet {
  Offset added[4];
  Offset subtracted[4];
  int count;
};
constexpr Offset kL{0, -1}, kR{0, 1}, kU{-1, 0}, kD{1, 0}, kUL{-1, -1}, kUR{-1, 1}, kDL{1, -1}, kDR{1, 1};
// Even sectors add the two neighbours on the stroke's axis and subtract the two at right angles to
// it. Odd sectors lie between two axes and use both, four against four.
constexpr CombSet kComb[8] = {
    {{kL, kR}, {kU, kD}, 2},     {{kL, kR, kUL, kDR}, {kU, kD, kUR, kDL}, 4},
    {{kUL, kDR}, {kUR, kDL}, 2}, {{kU, kD, kUL, kDR}, {kL, kR, kUR, kDL}, 4},
    {{kU, kD}, {kL, kR}, 2},     {{kU, kD, kUR, kDL}, {kL, kR, kUL, kDR}, 4},
    {{kUR, kDL}, {kUL, kDR}, 2}, {{kL, kR, kUR, kDL}, {kU, kD, kUL, kDR}, 4},
};

uint32_t Pick(Neighbours const& n, Offset o) {
  uint32_t const* row = o.dy < 0 ? n.up : o.dy > 0 ? n.down : n.at;
  return row[n.x + o.dx];
}

// Filters the limited rectangle into `result` (stride n) through the three row buffers.
template <class Filter>
void FilterRect(Rect const& r, picture* pict, short height, short width, uint32_t* result, uint32_t* rows[3],
                bool write_mask, Filter filter) {
  // The result is packed with no gap between rows, so its stride is the rectangle's width, not the
  // engine buffer's.
  int const n = r.right - r.left;
  // Rows start one pixel left of the rectangle and are two longer than it, so output x has its
  // centre at x + 1. xget_picture supplies the pixels beyond the picture's edges.
  short const from = short(r.left - 1), count = short(n + 2);
  uint32_t* up = rows[0];
  uint32_t* at = rows[1];
  uint32_t* down = rows[2];
  xget_picture(pict, 0, height, width, short(r.top - 1), from, count, up);
  xget_picture(pict, 0, height, width, r.top, from, count, at);
  for (int y = r.top; y < r.bottom; ++y) {
    xget_picture(pict, 0, height, width, short(y + 1), from, count, down);
    uint32_t* out = result + (y - r.top) * n;
    for (int x = 0; x < n; ++x) out[x] = filter(Neighbours{up, at, down, x + 1}, write_mask);
    // The three buffers rotate: the current row becomes the upper one, and the oldest buffer
    // receives the next row. One new row is read per step instead of three.
    uint32_t* const reused = up;
    up = at;
    at = down;
    down = reused;
  }
}

void rowproc(short pen_row, void* context) { frame_rowproc(pen_row, context); }

void storespan(uint8_t* coverage, short count, short pen_column, short, void* context) {
  SpanContext& c = Ctx(context);
  short const x0 = short(c.dab_origin.h + pen_column);
  // The row is read as it is now, blended in place and put back; with mode 0 it goes back
  // unchanged.
  c.pictures->GetPictureRow(c.target, PictureLayerType(0), c.row, x0, count, c.read_row);
  int mode = draw_mode(*c.state);
  if (mode != 0) {
    if (mode > 3) mode = 3;
    int const at = span_index(c, pen_column);
    uint32_t const* filtered = c.result_row + at;
    uint32_t const* mask = c.mask_row + at;
    int const top = c.write_mask ? 24 : 16;
    for (int j = 0; j < count; ++j) {
      int64_t const cov = coverage[j];
      if (!cov) continue;
      int64_t const m = mask[j] >> 24;
      // `a` is a weight in which 32768 stands for one. Mode 1 ignores the mask, mode 2 scales by
      // the mask byte and mode 3 by its complement. Coverage 255 with an opacity_x16447 of 16447
      // gives 32766.
      int64_t a;
      if (mode == 1) a = (cov * c.state->opacity_x16447 + 64) >> 7;
      else a = (cov * (mode == 2 ? m : 255 - m) * c.state->opacity_x516 + 512) >> 10;
      uint32_t const d = c.read_row[j], s = filtered[j];
      // When the mask is written the loop below runs up to shift 24 and fills the top byte itself;
      // otherwise the picture's byte is carried over.
      uint32_t out = c.write_mask ? 0 : d & 0xFF000000;
      for (int shift = 0; shift <= top; shift += 8) {
        int64_t const dc = Chan(d, shift), sc = Chan(s, shift);
        // The 16384 rounds to nearest. From 0 to 255 at weight 32766 this adds 255, and from 255
        // to 0 it takes off 255, so near-full weight still reaches the filtered colour.
        out |= uint32_t((dc + (((sc - dc) * a + 16384) >> 15)) & 0xFF) << shift;
      }
      c.read_row[j] = out;
    }
  }
  c.pictures->PutPictureRow(c.target, PictureLayerType(0), c.row, x0, count, c.read_row);
}

// The row buffers of the globals block hold at least `pixels` each; false when the block suite
// cannot give them.
bool EnsureRows(void* block, AIBlockSuite& memory, int pixels) {
  State& st = locked();
  Globals g = read_globals<Globals>(block);
  // Buffers that are big enough are kept. Otherwise all three are released before any is
  // allocated, and their contents are not carried over.
  if (st.capacity >= pixels && g.row1 && g.row2 && g.row3) return true;
  uint32_t** rows[3] = {&g.row1, &g.row2, &g.row3};
  for (uint32_t** row : rows) {
    if (*row) memory.kdwDisposeBlock(*row);
    *row = nullptr;
  }
  st.capacity = 0;
  bool made = true;
  for (uint32_t** row : rows) {
    void* room = nullptr;
    if (memory.kdwAllocateBlock(long(pixels) * 4, &room) != kPluginOK) {
      made = false;
      break;
    }
    *row = static_cast<uint32_t*>(room);
  }
  // Written back after a failure too, so that the blocks already obtained stay on record and a
  // later call can release them. The capacity stays 0 in that case, which forces a fresh attempt.
  write_globals(block, g);
  if (made) st.capacity = pixels;
  return made;
}

void FreeRows(void* block, AIBlockSuite* memory) {
  // Cleared even when there is no block or suite to free through, so the next EnsureRows does not
  // rely on the old buffers.
  locked().capacity = 0;
  if (!block || !memory) return;
  Globals g = read_globals<Globals>(block);
  for (uint32_t** row : {&g.row1, &g.row2, &g.row3}) {
    if (*row) memory->kdwDisposeBlock(*row);
    *row = nullptr;
  }
  write_globals(block, g);
}

template <class Filter>
void FilterStore(void* pen_handle, Point where, BrushStateRec* state, void* target, bool comb,
                 Filter filter) {
  State& st = locked();
  AIBrushSuite* brush = st.suites.sBrush;
  PictureSuite* pictures = st.suites.sPicture;
  void* const block = st.suites.g;
  if (!brush || !pictures || !block || !state || !target) return;
  auto* pen = static_cast<pen_header*>(pen_handle);
  auto* pict = static_cast<picture*>(target);
  SpanContext c;
  start_frame(c, pict, state, pictures);
  brush->update_clone_offsets(where, false);
  brush->update_grain_offsets();
  Rect r{};
  brush->get_pen_rect(pen, where, &r);
  short height = 0, width = 0;
  pictures->GetPictureSize(pict, &height, &width);
  // The rectangle is cut to the picture: a dab from column -5 to 20 is filtered from 0 to 20.
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min(r.bottom, height);
  r.right = std::min(r.right, width);
  uint32_t* buffer1 = nullptr;
  uint32_t* buffer2 = nullptr;
  short rows = 0, columns = 0, columns2 = 0;
  brush->get_brush_buffers(&buffer1, &rows, &columns, &buffer2, &columns2);
  c.result = buffer1;
  c.read_row = buffer2;
  // The second buffer is shared: its first columns2 pixels hold the row being blended and the mask
  // row follows them.
  c.mask_buffer = buffer2 ? buffer2 + columns2 : nullptr;
  if (!buffer1 || !buffer2 || misses_picture(r, height, width)) return;
  if (r.bottom <= r.top || r.right <= r.left) return;
  // A dab wider than the buffers were made for grows them; one that cannot have them is not laid.
  if (!st.suites.sMemory || !EnsureRows(block, *st.suites.sMemory, r.right - r.left + 2)) return;
  pictures->TouchCanvas();
  pictures->TouchRect(&r, pict, 0);
  // Read only now, because EnsureRows may just have replaced the row pointers.
  Globals const g = read_globals<Globals>(block);
  uint32_t* buffers[3] = {g.row1, g.row2, g.row3};
  if (comb) {
    // Opposite directions lie eight sectors apart and share a set, so a stroke and its reverse
    // comb alike.
    CombSet const& set = kComb[comb_sector(brush->get_stroke_direction()) % 8];
    FilterRect(r, pict, height, width, buffer1, buffers, c.write_mask, [&](Neighbours const& n, bool) {
      uint32_t out = n.at[n.x] & 0xFF000000;
      for (int s = 0; s <= 16; s += 8) {
        // With a centre of 100, added neighbours of 120 and 120 and subtracted ones of 90 and 90,
        // the channel becomes 100 + 240 - 180 = 160.
        int v = n.p(s);
        for (int k = 0; k < set.count; ++k)
          v += Chan(Pick(n, set.added[k]), s) - Chan(Pick(n, set.subtracted[k]), s);
        out |= Limit(v) << s;
      }
      return out;
    });
  } else {
    FilterRect(r, pict, height, width, buffer1, buffers, c.write_mask, filter);
  }
  Rect clip{0, 0, height, width};
  brush->for_all_pen_spans(pen, where, &clip, static_cast<SpanFrame*>(&c), frame_rectproc, rowproc,
                           storespan);
}

}  // namespace

void xget_picture(picture* p, short, short height, short width, short row, short column, short count,
                  uint32_t* pixels) {
  PictureSuite* pictures = locked().suites.sPicture;
  // On these early returns `pixels` is left untouched.
  if (!pictures || count <= 0 || height <= 0 || width <= 0) return;
  row = std::clamp<short>(row, 0, short(height - 1));
  int const first = std::max<int>(column, 0), last = std::min<int>(column + count, width);  // [first, last)
  if (last <= first) {
    // The whole segment lies beyond one edge: it repeats that edge's pixel.
    uint32_t edge = 0;
    pictures->GetPictureRow(p, PictureLayerType(0), row, short(column < 0 ? 0 : width - 1), 1, &edge);
    std::fill(pixels, pixels + count, edge);
    return;
  }
  // Reading 12 pixels from column -1 of a picture 100 wide fetches columns 0 to 10 into pixels[1]
  // onwards, and pixels[0] then repeats column 0. The right edge is filled likewise from the last
  // pixel read.
  uint32_t* inside = pixels + (first - column);
  pictures->GetPictureRow(p, PictureLayerType(0), row, short(first), short(last - first), inside);
  std::fill(pixels, inside, inside[0]);
  std::fill(inside + (last - first), pixels + count, inside[last - first - 1]);
}

int comb_sector(int32_t theta) {
  // Takes 411776 as a full turn and turns theta into 65536ths of one. A quarter, 102944, gives
  // 16384 and then sector 4. The final mask wraps a value that rounds up to 16 back to 0 and
  // brings negative angles into 0 to 15.
  int64_t const turns = int64_t(std::trunc(double(theta) / 411776.0 * 65536.0));
  return int(((turns * 16 + 32768) >> 16) & 15);
}

void blur_store(void* pen, Point where, void*, void* target, BrushStateRec* state) {
  FilterStore(pen, where, state, target, false, Blur);
}
void comb_store(void* pen, Point where, void*, void* target, BrushStateRec* state) {
  // With `comb` true FilterStore runs its own lambda, so the Relief passed here does not affect
  // the result.
  FilterStore(pen, where, state, target, true, Relief);
}
void relief_store(void* pen, Point where, void*, void* target, BrushStateRec* state) {
  FilterStore(pen, where, state, target, false, Relief);
}
void sharpen_store(void* pen, Point where, void*, void* target, BrushStateRec* state) {
  FilterStore(pen, where, state, target, false, Sharpen);
}

void grain_noise_vector(VectorBrushMessage* m, BrushStateRec* s) {
  int const mode = m->flags & kMaskModeBits;
  auto* pixels = static_cast<uint32_t*>(m->dest);
  for (int i = 0; i < m->count; ++i) {
    int32_t const c = m->pen[i];
    if (!c) continue;
    // One draw serves twice: its low bits dither the grain product and the bits from 12 up dither
    // the rounding of the opacity product. Pixels without pen coverage draw nothing.
    int32_t const S = rnd();
    int32_t const g = m->grain ? m->grain[i] : 128;
    int32_t const e = ((g - 128) * c + (S % 512) - 256) >> 8;
    // Computed unsigned so that an overflow wraps instead of being undefined. With e = 32, opacity
    // 65536 and a random part of 32768, `whole` is 32.
    int32_t const u = int32_t(uint32_t(e) * uint32_t(s->opacity) + uint32_t((S >> 12) % 65536) - 32768u);
    int32_t const whole = u >> 16;  // floor(u / 65536)
    uint32_t const p = pixels[i];
    // Without a selection row, the picture's own top byte serves as the mask.
    int32_t const mask = int32_t((m->selection ? m->selection[i] : p) >> 24);
    int32_t d;
    if (mode == 1) d = whole;
    else if (mode == 2) d = (whole * mask) >> 8;
    else if (mode == 3) d = (whole * (255 - mask)) >> 8;
    else continue;
    uint32_t out = p & 0xFF000000;
    for (int shift = 0; shift <= 16; shift += 8) out |= Limit(Chan(p, shift) + d) << shift;
    pixels[i] = out;
  }
}

int row_capacity() { return locked().capacity; }

int32_t LockBrush(AIPluginMessage* message) {
  State& st = locked();
  if (!lock_globals<Globals>(message, st.suites)) return kPluginBadParameter;
  long const reference = brush_reference(message);
  if (reference < 1 || reference > kBrushCount) return kPluginOK;
  // The grain noise works on the pen row it is given and needs no row buffers, so it is installed
  // before any are made.
  if (reference == 1) return st.suites.sBrush->set_vector_proc(grain_noise_vector, kBrushProcPenGrain);
  void* const kept = st.suites.g;
  if (!kept || !st.suites.sMemory) return kPluginBadParameter;
  // Room for the widest dab the engine's buffers hold, one pixel more on each side.
  uint32_t* buffer1 = nullptr;
  uint32_t* buffer2 = nullptr;
  short rows = 0, columns = 0, columns2 = 0;
  st.suites.sBrush->get_brush_buffers(&buffer1, &rows, &columns, &buffer2, &columns2);
  if (!EnsureRows(kept, *st.suites.sMemory, std::max<int>(columns, 1) + 2)) {
    // Some of the three blocks may have been made before the failure; they are released here.
    FreeRows(kept, st.suites.sMemory);
    return kPluginNoMemory;
  }
  return st.suites.sBrush->set_store_proc(kStores[reference - 1]);
}

namespace {

// The globals block of the last start-up.
void*& started_block() {
  static void* block = nullptr;
  return block;
}

int32_t Startup(AIPluginMessage* message) {
  SuitePointers suites;
  void* block = nullptr;
  if (int32_t e = start_globals(message, true, sizeof(Globals), started_block(), suites, &block, FreeRows))
    return e;
  // The row pointers must start null, because EnsureRows and FreeRows dispose of any that are not.
  write_globals(
      block, Globals{suites.block, suites.brush, suites.picture, kStartSeed, nullptr, nullptr, nullptr, 1});
  return register_brushes(suites.brush, kBrushes, kBrushCount);
}

// The rows kept for the engine's buffers, freed from the message's globals block, else the
// locked one.
void FreeLockedRows(AIPluginMessage* words) {
  State& st = locked();
  void* const block = words ? reinterpret_cast<void*>(words->globals) : nullptr;
  FreeRows(block ? block : st.suites.g, st.suites.sMemory);
}

}  // namespace

int32_t Entry(const char* selector, void* message) {
  // The rows go with every unlock; unloaded code keeps nothing, and the next lock starts from its
  // globals block.
  return brush_plugin_entry(selector, message,
                            {&Startup, &LockBrush,
                             [](AIPluginMessage* words) {
                               // Freeing comes first: it needs the memory suite, and perhaps the
                               // block, held in the state that the next line clears.
                               FreeLockedRows(words);
                               locked() = State{};
                             },
                             &FreeLockedRows});
}

}  // namespace ReliefBrush
