/*
 * Warps the picture under a dab by having each covered pixel take its colour from another place. A
 * lock installs one of the store procedures, all of which run Store with their own span procedure
 * and flags. Store works out the centre, radius and push in a SpanContext, then walks the dab
 * twice: Span fills the result buffer from the picture, and storespan writes the buffer back. Each
 * brush's character lies in its sampler, which turns a pixel's position and weight into the
 * position to read.
 */
#include "builtins/brushes/LiquidBrush.h"

#include <cstring>

#include "brushengine/core/PenSpans.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginResults.h"
#include "raster/RandomStreams.h"
#include "raster/math/FixedMath.h"

namespace LiquidBrush {

namespace {

using namespace builtin_brushes;

// Store reads its suites from here, so a dab painted before any successful lock does nothing.
LockedSuites& locked() {
  static LockedSuites state;
  return state;
}

// Kept in step with kStores, which the lock indexes by the brush's number less one.
constexpr BrushEntry kBrushes[kBrushCount] = {
    {U"Bulge", "jot.bulge"},
    {U"Deep Well", "jot.deep-well"},
    {U"Diffuse Motion", "jot.diffuse-motion"},
    {U"Diffuse Pull", "jot.diffuse-pull"},
    {U"Horizontal Crease", "jot.horizontal-crease"},
    {U"Left Twirl", "jot.left-twirl"},
    {U"Liquid", "jot.liquid"},
    {U"Pinch", "jot.pinch"},
    {U"Right Twirl", "jot.right-twirl"},
    {U"Simple Diffuse", "jot.simple-diffuse"},
    {U"Vertical Crease", "jot.vertical-crease"},
};
constexpr StoreProc kStores[kBrushCount] = {
    bulge_store,           deep_well_store, diffuse_motion_store, diffuse_pull_store, horizontal_crease_store,
    left_twirl_store,      liquid_store,    pinch_store,          right_twirl_store,  simple_diffuse_store,
    vertical_crease_store,
};

// The pointer must have been made from a SpanFrame pointer, as Store does: the shared frame
// procedures cast it to SpanFrame, and this steps down to the derived context.
SpanContext& Ctx(void* context) { return *static_cast<SpanContext*>(static_cast<SpanFrame*>(context)); }

// trunc(a * b / 65536), towards zero.
int64_t Mul(int64_t a, int64_t b) { return a * b / 65536; }

void rowproc(short pen_row, void* context) {
  // Has to come first, because it sets the row used below. Row 10 then gives 10.5 in 16.16, the
  // middle of the pixel.
  frame_rowproc(pen_row, context);
  SpanContext& c = Ctx(context);
  c.row_centre = (int32_t(c.row) << 16) + 32768;
}

// Writes the whole span, uncovered pixels included. That leaves them unchanged because Span first
// read them into the same buffer.
void storespan(uint8_t*, short count, short pen_column, short, void* context) {
  SpanContext& c = Ctx(context);
  short const x0 = short(c.dab_origin.h + pen_column);
  c.pictures->PutPictureRow(c.target, PictureLayerType(0), c.row, x0, count,
                            c.result_row + span_index(c, pen_column));
}

// Weight without the opacity (the liquid push) and with it (every other brush).
int64_t PlainWeight(uint32_t c, uint32_t m, int mode) {
  // Full coverage gives 65280 in mode 1, and 65025 in modes 2 and 3 where the mask lets everything
  // through. Store divides the push by these same numbers.
  return mode == 1 ? c * 256 : mode == 2 ? c * m : c * (255 - m);
}
// About 65536 at full strength: with opacity_x257 at 257 and coverage 255, mode 1 gives 65535 and
// mode 2 under a full mask gives 65279.
int64_t Weight(SpanContext const& x, uint32_t c, uint32_t m, int mode) {
  int64_t const o = x.state->opacity_x257;
  return mode == 1 ? c * o : mode == 2 ? (c * m * o) >> 8 : (c * (255 - m) * o) >> 8;
}

// Where one covered pixel samples: from its coverage, mask byte, draw mode and centre (X, Y).
using Sampler = void (*)(SpanContext& c, uint32_t cov, uint32_t m, int mode, int64_t X, int64_t Y,
                         int64_t& sx, int64_t& sy);

// The frame of every span procedure: read the span as it is, then for each covered pixel that
// passes the mask test take the interpolated sample where the brush says.
void Span(uint8_t* coverage, short count, short pen_column, void* context, Sampler sample, bool mixes) {
  SpanContext& c = Ctx(context);
  short const x0 = short(c.dab_origin.h + pen_column);
  int const at = span_index(c, pen_column);
  uint32_t* out = c.result_row + at;
  uint32_t const* mask = c.mask_row + at;
  // Must precede the loop: skipped pixels keep what is read here, and the mask may be this very
  // row. Each mask byte is therefore taken before its pixel is replaced.
  c.pictures->GetPictureRow(c.target, PictureLayerType(0), c.row, x0, count, out);
  int mode = draw_mode(*c.state);
  // Mode 0 leaves the span as read, so the second pass writes the picture back unchanged.
  if (mode == 0) return;
  if (mode > 3) mode = 3;
  // Positions are pixel centres in 16.16. The step sits in the loop header, so skipped pixels
  // advance it too.
  int64_t X = (int64_t(x0) << 16) + 32768;
  int64_t const Y = c.row_centre;
  for (int j = 0; j < count; ++j, X += 65536) {
    uint32_t const cov = coverage[j];
    if (!cov) continue;
    uint32_t const m = mask[j] >> 24;
    // The mask would make the weight zero. Skipping here also means that the diffuse brushes draw
    // no random number for such a pixel.
    if ((mode == 2 && m == 0) || (mode == 3 && m == 255)) continue;
    int64_t sx = X, sy = Y;
    sample(c, cov, m, mode, X, Y, sx, sy);
    uint32_t s = 0;
    c.pictures->GetPicturePixelInterp(c.target, PictureLayerType(0), &s, int32_t(sx), int32_t(sy));
    // The mixing strength uses coverage and opacity but not the mask, which has already shortened
    // the push.
    if (mixes && c.state->opacity_x257)
      s = (s & 0xFF000000) | (mix_colors(s, c.state->cur_color, cov * c.state->opacity_x257) & 0x00FFFFFF);
    // Without leave to write the mask byte, only the colour comes from the sample and the pixel
    // keeps its own top byte.
    out[j] = (out[j] & ~c.write_bits) | (s & c.write_bits);
  }
}

// Reads from behind the pixel, against the push, so that the colour seems carried along the
// stroke.
void LiquidSample(SpanContext& c, uint32_t cov, uint32_t m, int mode, int64_t X, int64_t Y, int64_t& sx,
                  int64_t& sy) {
  int64_t const w = PlainWeight(cov, m, mode);
  sx = X - Mul(c.push_x, w);
  sy = Y - Mul(c.push_y, w);
}
// About the centre: Sx = Cx + (X - Cx) * fx / 65536, the same for y.
void AboutCentre(SpanContext const& c, int64_t X, int64_t Y, int64_t fx, int64_t fy, int64_t& sx,
                 int64_t& sy) {
  sx = c.centre_x + Mul(X - c.centre_x, fx);
  sy = c.centre_y + Mul(Y - c.centre_y, fy);
}
// Reads nearer the centre, which enlarges what lies there: a pixel 10 to the right at half weight
// reads 5 to the right, and at full weight the centre itself.
void BulgeSample(SpanContext& c, uint32_t cov, uint32_t m, int mode, int64_t X, int64_t Y, int64_t& sx,
                 int64_t& sy) {
  int64_t const w = Weight(c, cov, m, mode);
  AboutCentre(c, X, Y, 65536 - w, 65536 - w, sx, sy);
}
// Reads beyond the pixel, furthest where the weight is small: 10 from the centre at weight 16384
// reads at 17.5, while full weight reads the pixel's own place.
void DeepWellSample(SpanContext& c, uint32_t cov, uint32_t m, int mode, int64_t X, int64_t Y, int64_t& sx,
                    int64_t& sy) {
  int64_t const w = Weight(c, cov, m, mode);
  sx = X + Mul(X - c.centre_x, 65536 - w);
  sy = Y + Mul(Y - c.centre_y, 65536 - w);
}
// Reads nearer the centre across and further from it down, so the image is stretched sideways and
// squeezed in height.
void HorizontalCreaseSample(SpanContext& c, uint32_t cov, uint32_t m, int mode, int64_t X, int64_t Y,
                            int64_t& sx, int64_t& sy) {
  int64_t const w = Weight(c, cov, m, mode);
  AboutCentre(c, X, Y, 65536 - w, 65536 + w, sx, sy);
}
// The same with the axes exchanged: squeezed sideways, stretched in height.
void VerticalCreaseSample(SpanContext& c, uint32_t cov, uint32_t m, int mode, int64_t X, int64_t Y,
                          int64_t& sx, int64_t& sy) {
  int64_t const w = Weight(c, cov, m, mode);
  AboutCentre(c, X, Y, 65536 + w, 65536 - w, sx, sy);
}
// Adds the offset from the centre, turned a quarter and scaled by the weight. At full weight an
// offset of (10, 0) reads (10, 10), so the sample moves outwards a little as it turns.
void LeftTwirlSample(SpanContext& c, uint32_t cov, uint32_t m, int mode, int64_t X, int64_t Y, int64_t& sx,
                     int64_t& sy) {
  int64_t const w = Weight(c, cov, m, mode);
  sx = X - Mul(Y - c.centre_y, w);
  sy = Y + Mul(X - c.centre_x, w);
}
// The opposite turn: (10, 0) reads (10, -10) at full weight.
void RightTwirlSample(SpanContext& c, uint32_t cov, uint32_t m, int mode, int64_t X, int64_t Y, int64_t& sx,
                      int64_t& sy) {
  int64_t const w = Weight(c, cov, m, mode);
  sx = X + Mul(Y - c.centre_y, w);
  sy = Y - Mul(X - c.centre_x, w);
}
// Reads further from the centre, which shrinks the image, then adds the push. The push is weighed
// by coverage alone (255 * 257 = 65535), so neither the mask nor opacity lessens it.
void PinchSample(SpanContext& c, uint32_t cov, uint32_t m, int mode, int64_t X, int64_t Y, int64_t& sx,
                 int64_t& sy) {
  int64_t const w = Weight(c, cov, m, mode), u = int64_t(cov) * 257;
  AboutCentre(c, X, Y, 65536 + w, 65536 + w, sx, sy);
  sx -= Mul(c.push_x, u);
  sy -= Mul(c.push_y, u);
}
void Scatter(SpanContext const& c, int64_t q, int64_t X, int64_t Y, int64_t& sx, int64_t& sy) {
  sx = X + Mul(c.push_x, q);
  sy = Y + Mul(c.push_y, q);
}
void DiffuseMotionSample(SpanContext& c, uint32_t cov, uint32_t m, int mode, int64_t X, int64_t Y,
                         int64_t& sx, int64_t& sy) {
  int64_t const w = Weight(c, cov, m, mode);
  // Turns a random 0 to 65535 into about -1 to 1. One draw serves both axes, so the samples
  // scatter along the line of the stroke and not around it.
  int64_t const r = 2 * int64_t(FixRand()) - 65536;
  Scatter(c, Mul(r, w), X, Y, sx, sy);
}
void DiffusePullSample(SpanContext& c, uint32_t cov, uint32_t m, int mode, int64_t X, int64_t Y, int64_t& sx,
                       int64_t& sy) {
  int64_t const w = Weight(c, cov, m, mode);
  int64_t q;
  if (mode == 1) q = -Mul(FixRand(), w);  // behind the pixel only
  else q = Mul(2 * int64_t(FixRand()) - 65536, w);
  Scatter(c, q, X, Y, sx, sy);
}
void SimpleDiffuseSample(SpanContext& c, uint32_t cov, uint32_t m, int mode, int64_t X, int64_t Y,
                         int64_t& sx, int64_t& sy) {
  int64_t const w = Weight(c, cov, m, mode);
  // Each axis has its own draw, up to half the radius either way. The x draw comes before the y
  // draw, and exchanging them would change how a given seed paints.
  int64_t const dx = Mul(int64_t(FixRand()) - 32768, c.radius);
  sx = X + Mul(dx, w);
  int64_t const dy = Mul(int64_t(FixRand()) - 32768, c.radius);
  sy = Y + Mul(dy, w);
}

// The engine takes a plain function pointer with no room for a sampler, so each brush needs a
// named procedure that passes its own to Span.
#define LIQUID_SPAN(name, sampler, mixes)                                             \
  void name(uint8_t* coverage, short count, short pen_column, short, void* context) { \
    Span(coverage, count, pen_column, context, sampler, mixes);                       \
  }
// Only this brush blends the current colour into what it moves.
LIQUID_SPAN(liquid_spanproc, LiquidSample, true)
LIQUID_SPAN(bulge_spanproc, BulgeSample, false)
LIQUID_SPAN(deep_well_spanproc, DeepWellSample, false)
LIQUID_SPAN(horizontal_crease_spanproc, HorizontalCreaseSample, false)
LIQUID_SPAN(vertical_crease_spanproc, VerticalCreaseSample, false)
LIQUID_SPAN(left_twirl_spanproc, LeftTwirlSample, false)
LIQUID_SPAN(right_twirl_spanproc, RightTwirlSample, false)
LIQUID_SPAN(pinch_spanproc, PinchSample, false)
LIQUID_SPAN(diffuse_motion_spanproc, DiffuseMotionSample, false)
LIQUID_SPAN(diffuse_pull_spanproc, DiffusePullSample, false)
LIQUID_SPAN(simple_diffuse_spanproc, SimpleDiffuseSample, false)
#undef LIQUID_SPAN

// How a store differs from the common frame.
enum StoreKind : unsigned { kCentre = 1, kRadius = 2, kPushByRadius = 4 };

void Store(void* pen_handle, Point where, void* position, void* target, BrushStateRec* state,
           PenSpanProc span, unsigned kind) {
  LockedSuites const& st = locked();
  AIBrushSuite* brush = st.sBrush;
  PictureSuite* pictures = st.sPicture;
  if (!brush || !pictures || !state || !target) return;
  auto* pen = static_cast<pen_header*>(pen_handle);
  auto* pict = static_cast<picture*>(target);
  SpanContext c;
  start_frame(c, pict, state, pictures);
  c.write_bits = c.write_mask ? 0xFFFFFFFFu : 0x00FFFFFFu;
  if (kind & kCentre) {
    // The position, when given, holds x then y in 16.16; otherwise the dab's own position is the
    // centre.
    auto const* pos = static_cast<long const*>(position);
    c.centre_x = pos ? int32_t(pos[0]) : state->dab_x;
    c.centre_y = pos ? int32_t(pos[1]) : state->dab_y;
  }
  if (kind & kRadius) c.radius = brush->get_brush_radius();

  int32_t const theta = brush->get_stroke_direction();
  // Leaves before anything is updated or touched, and applies to every brush here, even those
  // whose samplers use no push.
  if (theta == kNoDirection) return;  // the stroke's first dab has no direction to push along

  // Runs ahead of the test against the picture's edges, so a dab lying outside it still updates
  // these offsets.
  brush->update_clone_offsets(where, false);
  brush->update_grain_offsets();
  Rect rect{};
  brush->get_pen_rect(pen, where, &rect);
  short height = 0, width = 0;
  pictures->GetPictureSize(pict, &height, &width);
  uint32_t* buffer1 = nullptr;
  uint32_t* buffer2 = nullptr;
  short rows = 0, columns = 0, columns2 = 0;
  brush->get_brush_buffers(&buffer1, &rows, &columns, &buffer2, &columns2);
  c.result = buffer1;
  c.mask_buffer = buffer2;
  // Tested before the touch calls, so a dab that cannot paint marks nothing.
  if (!buffer1 || misses_picture(rect, height, width)) return;
  pictures->TouchCanvas();
  pictures->TouchRect(&rect, pict, 0);

  int64_t const r = brush->get_brush_radius();
  // The sine and cosine have 30 fraction bits; dropping 14 leaves 16.16, where 1.0 is 65536.
  int64_t const sine = FracSin(theta) >> 14, cosine = FracCos(theta) >> 14;
  // The full weights of PlainWeight: 255 * 256 in mode 1, 255 * 255 in the others.
  double const div = draw_mode(*state) == 1 ? 65280.0 : 65025.0;
  // The push reaches the whole radius for the brushes flagged so, otherwise the grain's share of
  // it: grain 32768 and radius 20.0 give 10.0.
  int64_t const t = (kind & kPushByRadius) ? r : int64_t(double(state->grain) * double(r) / 65536.0);
  // Enlarges the push to make up for a full weight short of 65536. A push of 10.0 in mode 1
  // becomes about 10.04, and times 65280 / 65536 it is 10 again.
  auto push = [&](int64_t along) {
    int64_t const step = int64_t(double(along) * double(t) / 65536.0);
    return int32_t(double(step) / div * 65536.0);
  };
  c.push_y = push(sine);
  c.push_x = push(cosine);

  Rect clip{0, 0, height, width};
  // Converted to the base before it becomes void*, since the frame procedures cast it straight
  // back to SpanFrame.
  void* context = static_cast<SpanFrame*>(&c);
  // The whole dab is computed before any of it is stored. Writing in one pass would let later
  // pixels sample ones already moved, smearing the result.
  brush->for_all_pen_spans(pen, where, &clip, context, frame_rectproc, rowproc, span);
  brush->for_all_pen_spans(pen, where, &clip, context, frame_rectproc, rowproc, storespan);
}

}  // namespace

// Moves each colour from a to b by t / 65536, with t from 0 to 65535. The added 16384 rounds to
// nearest, so going from 0 to 255 at t = 65535 reaches 255. The top byte comes back 0, and the
// caller supplies its own.
uint32_t mix_colors(uint32_t a, uint32_t b, uint32_t t) {
  int32_t const u = int32_t(t >> 1);
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int32_t const ca = int32_t((a >> shift) & 0xFF), cb = int32_t((b >> shift) & 0xFF);
    int32_t const v = ca + ((u * (cb - ca) + 16384) >> 15);
    out |= uint32_t(v & 0xFF) << shift;
  }
  return out;
}

#define LIQUID_STORE(name, span, kind)                                                    \
  void name(void* pen, Point where, void* position, void* target, BrushStateRec* state) { \
    Store(pen, where, position, target, state, span, kind);                               \
  }
// The flags must cover what the sampler reads: those measuring from the centre need kCentre, and
// simple diffuse needs kRadius. Liquid passes 0 because its sampler uses only the push.
LIQUID_STORE(bulge_store, bulge_spanproc, kCentre)
LIQUID_STORE(deep_well_store, deep_well_spanproc, kCentre)
LIQUID_STORE(diffuse_motion_store, diffuse_motion_spanproc, kCentre | kRadius | kPushByRadius)
LIQUID_STORE(diffuse_pull_store, diffuse_pull_spanproc, kCentre | kRadius | kPushByRadius)
LIQUID_STORE(horizontal_crease_store, horizontal_crease_spanproc, kCentre)
LIQUID_STORE(left_twirl_store, left_twirl_spanproc, kCentre)
LIQUID_STORE(liquid_store, liquid_spanproc, 0)
LIQUID_STORE(pinch_store, pinch_spanproc, kCentre)
LIQUID_STORE(right_twirl_store, right_twirl_spanproc, kCentre)
LIQUID_STORE(simple_diffuse_store, simple_diffuse_spanproc, kCentre | kRadius)
LIQUID_STORE(vertical_crease_store, vertical_crease_spanproc, kCentre)
#undef LIQUID_STORE

int32_t LockBrush(AIPluginMessage* message) {
  LockedSuites& st = locked();
  if (!lock_globals<Globals>(message, st)) return kPluginBadParameter;
  long const reference = brush_reference(message);
  if (reference < 1 || reference > kBrushCount) return kPluginOK;
  // Reference 1 picks the first store, bulge.
  return st.sBrush->set_store_proc(kStores[reference - 1]);
}

namespace {

// The globals block of the last start-up.
void*& started_block() {
  // Outlives a single start-up, so that a second one can find the earlier block and give it back.
  static void* block = nullptr;
  return block;
}

int32_t Startup(AIPluginMessage* message) {
  SuitePointers suites;
  void* block = nullptr;
  // Asks for the picture suite as well, since every store reads and writes picture rows through
  // it.
  if (int32_t e = start_globals(message, true, sizeof(Globals), started_block(), suites, &block)) return e;
  write_globals(block, Globals{suites.block, suites.brush, suites.picture, kStartSeed, 1});
  return register_brushes(suites.brush, kBrushes, kBrushCount);
}

}  // namespace

// No unlock step is given, so that selector simply answers OK.
int32_t Entry(const char* selector, void* message) {
  // Unloaded code keeps nothing: the next lock starts from its globals block.
  return brush_plugin_entry(selector, message,
                            {&Startup, &LockBrush, [](AIPluginMessage*) { locked() = LockedSuites{}; }});
}

}  // namespace LiquidBrush
