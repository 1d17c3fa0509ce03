#include "shapes/ShapeRender.h"

#include <algorithm>

#include "picture/model/Shape.h"
#include "picture/records/OffsetAffine2D.h"
#include "raster/Pixel.h"
#include "raster/ScanComposite.h"
#include "shapes/ShapeProcs.h"
#include "text/outline/OutlineState.h"

namespace {

// One rendering at a time: the walk feeds the converter through these.
struct fill_pass {
  CScanConverterBase* converter = nullptr;
  COffsetAffine2D const* xf = nullptr;  // document to buffer, 16.16
  int32_t prev[2] = {0, 0};
  int32_t first[2] = {0, 0};
  // What the spans write.
  uint32_t* buffer = nullptr;
  long columns = 0;
  Rect clip{0, 0, 0, 0};  // buffer coordinates
  short method = 0;
  int32_t opacity = 0;
  uint32_t colour = 0;
};
fill_pass pass;

void to_buffer(int32_t const* p, int32_t* out) {
  out[0] = p[0];
  out[1] = p[1];
  pass.xf->Transform(out);
}

void edge_to(int32_t const* q) {
  // An edge wholly above or below the buffer is refused: it covers nothing there.
  (void)pass.converter->AddEdge(pass.prev[0], pass.prev[1], q[0], q[1]);
  pass.prev[0] = q[0];
  pass.prev[1] = q[1];
}

// Each outline (the shape's and each sub-shape's) closes back to its first point.
void begin_outline(shape*) { pass.prev[0] = pass.prev[1] = INT32_MIN; }

short first_point(int32_t* p, control_point*) {
  to_buffer(p, pass.first);
  pass.prev[0] = pass.first[0];
  pass.prev[1] = pass.first[1];
  return 0;
}

short next_point(int32_t* p, control_point*) {
  int32_t q[2];
  to_buffer(p, q);
  edge_to(q);
  return 0;
}

short close_outline(shape*) {
  if (pass.prev[0] != INT32_MIN) edge_to(pass.first);
  return 0;
}

void span(void*, long row, long x, long count, int32_t* coverage) {
  if (row < pass.clip.top || row >= pass.clip.bottom) return;
  long const from = std::max<long>(x, pass.clip.left), to = std::min<long>(x + count, pass.clip.right);
  // Coverage may stray a little outside 0 .. 1.0; the compositor takes it clamped, a piece at a time.
  int32_t cover[256];
  for (long start = from; start < to;) {
    short const n = short(std::min<long>(to - start, 256));
    for (short k = 0; k < n; ++k) cover[k] = std::clamp(coverage[start - x + k], 0, 65536);
    auto* dst = reinterpret_cast<CPixel*>(pass.buffer + row * pass.columns + start);
    composite_flat_color(pass.method, pass.opacity, dst, CPixel{pass.colour}, cover, n);
    start += n;
  }
}

void fill(shape* s, COffsetAffine2D const& xf, uint32_t* buffer, short rows, short columns,
          Rect const& clip) {
  CScanConverterBase* converter = the_scan_converter;
  if (!s || !buffer || !converter || !s->filled() || !s->has_points() || s->fill_opacity == 0) return;
  if (rows <= 0 || columns <= 0) return;
  pass = fill_pass{};
  pass.converter = converter;
  pass.xf = &xf;
  pass.buffer = buffer;
  pass.columns = columns;
  pass.clip = Rect{std::max<short>(clip.top, 0), std::max<short>(clip.left, 0), std::min(clip.bottom, rows),
                   std::min(clip.right, columns)};
  pass.method = scan_method_for_layer_method(s->fill_method());
  pass.opacity = int32_t((int64_t(s->fill_opacity) * 65536 + 32767) / 65535);
  pass.colour = s->fill_color;
  if (!converter->StartRender(!s->even_odd(), columns, rows)) return;
  shape_procs procs;
  std_shape_procs(&procs, kProcsOutlinePoints | kProcsDocumentPoints);
  procs.start = begin_outline;
  procs.fp = first_point;
  procs.np = next_point;
  procs.last = close_outline;
  process_shape(s, &procs);
  converter->Render(nullptr, span);
}

}  // namespace

void render_shape_fill(shape* s, Rect* area, short, uint32_t* buffer, short rows, short columns, Rect* clip,
                       bool stroke, bool, bool depth) {
  if (stroke || depth || !area) return;
  COffsetAffine2D xf;
  int32_t const corner[2] = {-(int32_t(area->left) << 16), -(int32_t(area->top) << 16)};
  xf.Translate(corner);
  Rect band{0, 0, rows, columns};
  if (clip)
    band = Rect{short(clip->top - area->top), short(clip->left - area->left), short(clip->bottom - area->top),
                short(clip->right - area->left)};
  fill(s, xf, buffer, rows, columns, band);
}

void screen_render_shape_fill(shape* s, COffsetAffine2D const& xf, uint32_t* buffer, short rows,
                              short columns, Rect const& clip, bool stroke, bool depth) {
  if (stroke || depth) return;
  fill(s, xf, buffer, rows, columns, clip);
}
