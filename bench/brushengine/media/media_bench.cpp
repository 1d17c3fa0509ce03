// The media stores on a 1024 x 1024 picture through the engine's own host records, undo off: a
// GrainDrop dab of radius 20 (both passes, interpolated reads), a directional-grain dab of
// radius 20 (grain convolved, real vector method), an upright 64 x 64 nozzle item, a liquid-ink
// metaball of radius 8 (amount and colour), and a bent 256 x 256 quad through the warp with a
// bilinear pixel procedure. Compare with baselines/: libmypaint's round dab of the same radius,
// pixman's bilinear affine composite of the same area.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <vector>

#include "brushengine/ImageHose.h"
#include "brushengine/core/BrushBuffers.h"
#include "brushengine/core/EngineQueries.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/core/PenSet.h"
#include "brushengine/core/PenSpans.h"
#include "brushengine/stores/BilinearWarp.h"
#include "brushengine/stores/DirectionalGrain.h"
#include "brushengine/stores/DropStores.h"
#include "brushengine/stores/PenTypes.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerCombineSetup.h"
#include "picture/model/UndoSave.h"
#include "plugins/PictureAccess.h"
#include "raster/BrushState.h"
#include "raster/RIP.h"
#include "strokes/MediaLayers.h"

namespace {

constexpr short kSide = 1024;
// One in 16.16 fixed point, so a radius of 20 is written 20 * kOne = 1310720.
constexpr int32_t kOne = 0x10000;

// The sine and cosine product lies between -1 and 1, so the texel stays between 28 and 228 and the
// cast to a byte cannot wrap. PaperAt(0, 0) is 128.
uint8_t PaperAt(int x, int y) { return uint8_t(128 + 100 * std::sin(x * 0.7) * std::cos(y * 0.45)); }

// The paper's grain_get: a wrapped copy from a 64 x 64 paper, as the art materials' one is.
void PaperRow(short row, short column, short count, uint8_t* out) {
  // Built on the first call and kept, so later calls pay for the copy and not for the sines.
  static const std::vector<uint8_t> paper = [] {
    std::vector<uint8_t> texels(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) texels[size_t(y * 64 + x)] = PaperAt(x, y);
    return texels;
  }();
  const uint8_t* line = &paper[size_t((row & 63) * 64)];
  // The wrap is taken texel by texel, so a run may cross the paper's edge: column 62 with count 4
  // reads columns 62, 63, 0 and 1. The caller's buffer must hold count bytes.
  for (int i = 0; i < count; ++i) out[i] = line[(column + i) & 63];
}

// The engine's host: a document of a busy pattern, the picture access of the plug-in host, the
// layer combine procedures, a paper of 64 x 64 texels, and the brush buffers.
struct MediaHost {
  // Fills the two records that BEInit receives. The context mostly takes addresses of this
  // object's own members, so the host must neither move nor be destroyed while the engine uses it,
  // and the vectors must not be resized after their data pointers are taken.
  MediaHost() {
    RIP_init();
    doc = new canvas();
    doc->is_document = true;
    doc->height = doc->width = kSide;
    doc->bounds = {0, 0, kSide, kSide};
    make_picture_plane(doc, kColourPlane, 0, kTileDataColour);
    std::vector<uint32_t> row(kSide);
    for (int y = 0; y < kSide; ++y) {
      // The multiplication wraps modulo 2^32 and is done before the shift, which leaves 24 bits of
      // noise with the top byte 0.
      for (int x = 0; x < kSide; ++x) row[size_t(x)] = uint32_t(x * 7 + y * 13) * 2654435761u >> 8;
      doc->color_db->pb_put(short(y), 0, kSide, row.data());
    }
    // 64 rows with a stride of 264 bytes, which is the paper_stride given as grain_x_ncols. The
    // 200 extra columns continue the formula of PaperAt, whereas PaperRow wraps at 64.
    paper.resize(size_t(kPaper) * (kPaper + 200));
    for (int y = 0; y < kPaper; ++y)
      for (int x = 0; x < kPaper + 200; ++x) paper[size_t(y) * (kPaper + 200) + size_t(x)] = PaperAt(x, y);
    body = paper.data();
    buffer.resize(size_t(kBuffer) * kBuffer);
    buffer2.resize(size_t(kBuffer) * kBuffer);
    composite.resize(kBuffer);
    bordered.resize(size_t(kBuffer + 2) * (kBuffer + 2));
    convolved.resize(size_t(kBuffer) * kBuffer);
    clone_buf = buffer.data();
    clone_buf2 = buffer2.data();
    clone_composite_buf = composite.data();
    grain_buf_1 = bordered.data();
    grain_buf_2 = convolved.data();

    TessaryGlobalContext& c = context;
    // Many context fields share the one short named zero, here and in the clone settings below. A
    // write through one of these pointers would show in all of them, so a field that needs a value
    // of its own needs a member of its own.
    c.grain_x_offset = &zero, c.grain_y_offset = &zero, c.grain_row_org = &zero, c.grain_col_org = &zero;
    c.grain_ncols = &paper_side, c.grain_nrows = &paper_side, c.grain_x_ncols = &paper_stride;
    c.grain_body = &body;
    c.clone_buf_height = &buffer_side, c.clone_buf_width = &buffer_side;
    c.n_rad_steps = &one, c.n_ang_steps = &one, c.n_squeeze_steps = &one, c.nvector = &zero;
    c.cur_radius = &cur_radius, c.stroke_direc = &stroke_direc;
    c.storeproc = &storeproc;
    // The eight points are split in two: entries 0 to 3 are the sources and 4 to 7 the
    // destinations.
    c.clone_src = clone_points, c.clone_dest = clone_points + 4;
    c.clone_awaiting = &zero, c.clone_delta_h = &zero, c.clone_delta_v = &zero;
    c.master_clone_delta_h = &zero, c.master_clone_delta_v = &zero, c.clone_cnt = &zero, c.clone_max = &zero;
    c.clone_following = &no;
    c.wellbuf_rect = &well_rect;
    c.fore_rgb_color = &fore, c.last_dab_color = &fore;
    c.pen_vector = &pens;
    c.clone_source = &source;
    // The context holds the address of the pointer, not its value, so BM_Metaball8 can redirect
    // drawing by assigning h.drawing.
    c.main_drawing_picture = &drawing;
    c.main_drawing_buffer = &document;
    c.main_buffer = &document;
    c.main_drawing_mask = &mask;
    c.BSR = &bsr;
    c.bdef = &bdef;
    c.built_bdef = &bdef;
    c.vpower = &vpower, c.vscale = &vscale;
    c.main_drawing_undo = &undo;
    TessaryGlobalFunctions& f = functions;
    f.kdwGetPictureSize = kdwGetPictureSize;
    f.kdwTouchRect = kdwTouchRect;
    f.kdwGetPicturePixel = kdwGetPicturePixel;
    f.kdwGetPicturePixelInterp = kdwGetPicturePixelInterp;
    f.kdwGetPictureRow = kdwGetPictureRow;
    f.kdwPutPictureRow = kdwPutPictureRow;
    f.fc_max_mask_flat = fc_max_mask_flat;
    f.fc_opacity_mask_flat = fc_opacity_mask_flat;
    f.touch_tile = touch_tile;
    f.grain_get = PaperRow;
    drawing = doc;
    document = doc;
    canvas::main_buffer = doc;
    bsr.selection_mode = 1;
    bsr.grain = kOne;
    bdef.opacity = 1;
    bdef.grain = 1;
    bdef.max_grain = 1;
    // Comes last, when both records are complete.
    BEInit(context, functions);
  }

  static constexpr short kPaper = 64, kBuffer = 128;
  canvas* doc = nullptr;
  std::vector<uint8_t> paper, bordered, convolved;
  std::vector<uint32_t> buffer, buffer2, composite;
  uint8_t* body = nullptr;
  short zero = 0, one = 1, paper_side = kPaper, paper_stride = kPaper + 200, buffer_side = kBuffer;
  uint8_t no = 0, undo = 0;
  int32_t cur_radius = 0, stroke_direc = 0, vpower = kOne, vscale = 0x40000;
  uint32_t fore = 0x00336699;
  BrushProc storeproc = nullptr;
  ClonePoint clone_points[8];
  Rect well_rect{0, 0, 0, 0};
  aa_pen** pens = nullptr;
  picture* source = nullptr;
  picture* drawing = nullptr;
  canvas* document = nullptr;
  mask_entry* mask = nullptr;
  BrushStateRec bsr;
  BrushDefinition bdef;
  // The braces matter: the constructor sets part of the fields, and the rest must not start with
  // indeterminate values.
  TessaryGlobalContext context{};
  TessaryGlobalFunctions functions{};
};

// Makes the host on first use, never deletes it, and hands its records to the engine again on each
// call. Values that a benchmark writes into bdef and bsr stay there for the next one, so a
// benchmark must set the fields it depends on.
MediaHost& Host() {
  static MediaHost* host = new MediaHost();
  BEInit(host->context, host->functions);
  return *host;
}

// A round dab of `radius`, full coverage inside, one pixel of soft rim.
std::vector<uint8_t> RoundDab(int radius) {
  // An odd side gives the dab a true centre pixel: radius 20 makes 41 x 41, that is 1681 coverage
  // bytes behind the header.
  const int side = 2 * radius + 1;
  std::vector<uint8_t> bytes(sizeof(pen_header) + size_t(side) * side);
  pen_header h;
  h.nrows = h.ncols = int16_t(side);
  h.row_origin = h.col_origin = int16_t(radius);
  std::memcpy(bytes.data(), &h, sizeof h);
  uint8_t* cover = pen_coverage(reinterpret_cast<pen_header*>(bytes.data()));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double d = std::hypot(x - radius, y - radius);
      // Coverage falls from full to none between radius - 0.5 and radius + 0.5. For radius 20, a
      // distance of 19.5 gives 255, 20 gives 127.5 rounded to 128, and 20.5 or more gives 0.
      cover[y * side + x] = uint8_t(std::lround(255 * std::clamp(radius + 0.5 - d, 0.0, 1.0)));
    }
  return bytes;
}

// Positions that move over the picture as the mypaint baseline's do.
Point Place(int i) { return Point{short(300 + ((i >> 3) & 255)), short(200 + (i & 511))}; }

void BM_GrainDropDab(benchmark::State& state) {
  MediaHost& h = Host();
  h.bdef.pen_type = 25;
  // Must agree with the radius of the dab built below, here in fixed point.
  h.cur_radius = 20 * kOne;
  h.stroke_direc = 30000;  // about a quarter turn less a little
  std::vector<uint8_t> dab = RoundDab(20);
  int i = 0;
  // The dab is built before the loop, so the store is what gets timed. Place keeps one coordinate
  // within 300 to 555 and the other within 200 to 711, so a dab of radius 20 never reaches the
  // picture's edge.
  for (auto _ : state) drop_store(dab.data(), Place(i++), nullptr, h.doc, &h.bsr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GrainDropDab)->Unit(benchmark::kNanosecond);

void BM_DirectionalGrainDab(benchmark::State& state) {
  MediaHost& h = Host();
  h.bdef.pen_type = 2;
  // Called after bdef.pen_type is written, so that the choice is made from the new type.
  set_pen_type();
  stroke_direction = 0.7f;
  stroke_pressure = kOne;
  h.bsr.grain = kOne / 2;
  h.bsr.opacity = kOne / 2;
  std::vector<uint8_t> dab = RoundDab(20);
  int i = 0;
  for (auto _ : state) dirgrain_store(dab.data(), Place(i++), nullptr, h.doc, &h.bsr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectionalGrainDab)->Unit(benchmark::kNanosecond);

void BM_NozzleItem64(benchmark::State& state) {
  MediaHost& h = Host();
  h.bdef.opacity_animator = kAnimatorNone;
  h.bdef.grain_animator = kAnimatorNone;
  h.bsr.opacity_clamped = 65535;
  h.bsr.grain_clamped = 65535;
  // Four 64 x 64 items side by side in one scrap, matching cols and rank_1_items below. The scrap
  // is made once, though its pixels are written again whenever the benchmark function is entered.
  static layer* nozzle = make_picture_scrap(64, 4 * 64, 0);
  std::vector<uint32_t> row(4 * 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 4 * 64; ++x) row[size_t(x)] = uint32_t(x * 31 + y * 17) & 0x00FFFFFFu;
    nozzle->color_db->pb_put(short(y), 0, 4 * 64, row.data());
  }
  // Declared outside the loop and passed by address, so whatever the store leaves in them carries
  // over to the next iteration.
  short width = 0, last[3] = {0, 0, 0};
  uint32_t *b1 = nullptr, *b2 = nullptr, *b3 = nullptr;
  StructuredCloneParams params;
  params.cols = 4;
  params.item_width = params.item_height = 64;
  params.rank_1_items = 4;
  params.index_rank = 1;
  params.buffer_width = &width;
  params.buf = &b1, params.buf_2 = &b2, params.buf_3 = &b3;
  params.last_rank1 = &last[0], params.last_rank2 = &last[1], params.last_rank3 = &last[2];
  params.source = nozzle;
  int i = 0;
  Rect laid;
  for (auto _ : state) {
    const Point p = Place(i++);
    // Horizontal first, then vertical, in 16.16: 300 becomes 19660800.
    long pos[2] = {long(p.h) * kOne, long(p.v) * kOne};
    structured_clone_store(h.doc, pos, kSequentialRank, 0, 0, 0, kOne, &laid, true, params);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NozzleItem64)->Unit(benchmark::kNanosecond);

void BM_Metaball8(benchmark::State& state) {
  MediaHost& h = Host();
  static liquid_ink_layer* ink = liquid_ink_layer::Create(kSide, kSide, 0x00FFFFFF);
  // Static because the layer class keeps raw pointers to these buffers after the function returns.
  // gSoftenBufSize must stay equal to the length of soften.
  static std::vector<uint32_t> row(kSide + 1), scan(kSide + 1), soften(30000);
  liquid_ink_layer::gRowVal1 = row.data();
  liquid_ink_layer::gScanBuf = scan.data();
  liquid_ink_layer::gSoftenBuf = soften.data();
  liquid_ink_layer::gSoftenBufSize = 30000;
  h.drawing = ink;
  h.bdef.liquid_ink_type = 1;  // amount and colour
  h.bdef.smoothness = 0.5f;
  h.bdef.volume = 0.5f;
  int i = 0;
  Rect changed;
  for (auto _ : state) {
    const Point p = Place(i++);
    ink->RenderLiquidInk(p.h, p.v, 8, 0x00336699, 0.5f, changed);
  }
  // The host is shared, so the drawing picture is put back for the benchmarks that run later.
  h.drawing = h.doc;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Metaball8)->Unit(benchmark::kNanosecond);

// The warp's pixel procedure: a bilinear read of a 512 x 512 source.
struct Source {
  Source() : pixels(512 * 512) {
    for (int i = 0; i < 512 * 512; ++i) pixels[size_t(i)] = uint32_t(i * 2654435761u >> 8);
  }
  std::vector<uint32_t> pixels;
};
// Two 8-bit channels at once, in the lanes of 0x00FF00FF: each lane stays below 65536.
inline uint32_t LerpLanes(uint32_t a, uint32_t b, uint32_t f) {
  // The weights sum to 256, so a lane reaches at most 255 * 256 = 65280 and cannot carry into its
  // neighbour. With 10, 20 and f = 64 a lane gives (1920 + 1280) >> 8 = 12. The mask removes the
  // upper lane's fraction bits, which the shift moves down above the lower lane.
  return ((a * (256 - f) + b * f) >> 8) & 0x00FF00FFu;
}
void BilinearPixel(void* data, uint32_t* pixel, float u, float v, short, short, short, short, picture*) {
  const auto& s = static_cast<Source*>(data)->pixels;
  // Stops at 510 because the texels at x + 1 and y + 1 are read too.
  const int x = std::clamp(int(u), 0, 510), y = std::clamp(int(v), 0, 510);
  // Weights run from 0 to 256 inclusive: u = 3.25 gives 64. Clamping the fraction handles
  // positions outside the source: u = 511.5 gives x = 510 and weight 256, which is texel 511
  // alone, and a negative u gives texel 0.
  const uint32_t fx = uint32_t(std::clamp(u - float(x), 0.0f, 1.0f) * 256),
                 fy = uint32_t(std::clamp(v - float(y), 0.0f, 1.0f) * 256);
  const uint32_t* p = &s[size_t(y) * 512 + size_t(x)];
  constexpr uint32_t kLanes = 0x00FF00FFu;
  const uint32_t rb = LerpLanes(LerpLanes(p[0] & kLanes, p[1] & kLanes, fx),
                                LerpLanes(p[512] & kLanes, p[513] & kLanes, fx), fy);
  // The shift binds tighter than the mask, so this brings the two odd bytes down into the lanes.
  // They are shifted back up when the pixel is joined.
  const uint32_t ag = LerpLanes(LerpLanes(p[0] >> 8 & kLanes, p[1] >> 8 & kLanes, fx),
                                LerpLanes(p[512] >> 8 & kLanes, p[513] >> 8 & kLanes, fx), fy);
  *pixel = rb | ag << 8;
}
// Does nothing; it fills the 8-bit place that SetPixelProc takes beside the 32-bit procedure.
void BilinearPixel8(void*, uint8_t*, float, float, short, short, short, short, picture*) {}

void BM_BentQuadWarp256(benchmark::State& state) {
  MediaHost& h = Host();
  static Source source;
  CBilinearWarpRenderer renderer;
  renderer.SetContext(h.doc, h.doc, nullptr, 0.5f);
  renderer.SetPixelProc(&source, BilinearPixel, BilinearPixel8);
  // Opposite corners sum to (850, 856) and (852, 870). A parallelogram would have equal sums, so
  // no affine map fits this quad and the warp is truly bilinear.
  CPoint2D dst[4] = {{300, 300}, {556, 310}, {550, 556}, {296, 560}};
  CPoint2D src[4] = {{0, 0}, {400, 20}, {420, 430}, {10, 380}};
  CRect changed;
  for (auto _ : state) renderer.Render(dst, src, changed);
  // Items are a nominal 65536 pixels per render, close to the quad's real area of 64530.
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_BentQuadWarp256)->Unit(benchmark::kMicrosecond);

}  // namespace
