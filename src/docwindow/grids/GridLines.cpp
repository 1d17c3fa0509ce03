/*
 * Turns the global grid definition into segments in 16.16 picture coordinates and draws them into
 * a band of the display. The enumerators know nothing of pixels: they pass each segment to a
 * GridSegmentProc with an opaque context. render_grid supplies a BandContext and a render
 * procedure that maps both ends to the window, shifts them to the band's origin and calls
 * band_line. A flat grid is enumerated over the picture area within the band, a perspective grid
 * over the whole visible area.
 */
#include "docwindow/grids/GridLines.h"

#include <algorithm>
#include <cmath>

#include "docwindow/grids/BandLines.h"
#include "picture/records/GridDefinition.h"
#include "docwindow/grids/PerspectiveGridLines.h"
#include "picture/display/DisplayArea.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasTransforms.h"
#include "picture/records/RectOps.h"

namespace {

constexpr int32_t kOnePixel = 0x10000;

// To 16.16, where adding a half rounds positions from zero up to the nearest step: 2.5 becomes
// 163840.
int32_t Fixed(float p) { return int32_t(p * 65536.0f + 0.5f); }

// The grid position at or before `edge`.
float FirstAt(int edge, float offset, float spacing) {
  // With edge 10, offset 3 and spacing 4, floor(7 / 4) is 1 and the result 7. The first line can
  // thus lie before the area, and the band's clipping removes it. The spacing must not be zero.
  return std::floor((float(edge) - offset) / spacing) * spacing + offset;
}

struct BandContext {
  CanvasTransforms const* view;
  BandPixels band;
  int32_t origin[2];  // the band's window origin, 16.16
};

void RenderLineProc(void* context, int32_t const* p1, int32_t const* p2, uint32_t colour, int32_t width) {
  auto const& c = *static_cast<BandContext*>(context);
  int32_t a[2], b[2];
  c.view->picture_fixed_to_window_fixed(p1, a);
  c.view->picture_fixed_to_window_fixed(p2, b);
  a[0] -= c.origin[0], a[1] -= c.origin[1], b[0] -= c.origin[0], b[1] -= c.origin[1];
  // band_line leaves out the far end, so a segment of no length would draw nothing; it is extended
  // to the right by its own width.
  if (a[0] == b[0] && a[1] == b[1]) b[0] += width;  // a dot is a pixel long
  band_line(c.band, a[0] / 65536.0, a[1] / 65536.0, b[0] / 65536.0, b[1] / 65536.0, width / 65536.0, colour);
}

// The same path in doubles, which keep fractions finer than a 16.16 step. The mapped values are
// still scaled by 65536, so the origin is subtracted directly and the division comes last.
void RenderLineProcReal(void* context, int32_t const* p1, int32_t const* p2, uint32_t colour, int32_t width) {
  auto const& c = *static_cast<BandContext*>(context);
  double a[2], b[2];
  c.view->picture_fixed_to_window_real64(p1, a);
  c.view->picture_fixed_to_window_real64(p2, b);
  a[0] -= c.origin[0], a[1] -= c.origin[1], b[0] -= c.origin[0], b[1] -= c.origin[1];
  if (a[0] == b[0] && a[1] == b[1]) b[0] += width;
  band_line(c.band, a[0] / 65536.0, a[1] / 65536.0, b[0] / 65536.0, b[1] / 65536.0, width / 65536.0, colour);
}

}  // namespace

void enumerate_rect_grid_lines(grid_def const& def, Rect const& area, void* context, GridSegmentProc proc) {
  // The loops below end only with a positive spacing, so they rely on this check.
  if (!proc || !grid_spacing_usable(def)) return;
  float const y0 = FirstAt(area.top, def.offsetY, def.spacingY);
  float const x0 = FirstAt(area.left, def.offsetX, def.spacingX);
  uint32_t const colour = def.lineColor;
  auto const rows = [&] {
    // The bottom edge is exclusive: from 0 to 100 with spacing 25 the rows are 0, 25, 50 and 75.
    for (float y = y0; y < float(area.bottom); y += def.spacingY) {
      int32_t const a[2] = {area.left * kOnePixel, Fixed(y)}, b[2] = {area.right * kOnePixel, Fixed(y)};
      proc(context, a, b, colour, kOnePixel);
    }
  };
  auto const columns = [&] {
    for (float x = x0; x < float(area.right); x += def.spacingX) {
      int32_t const a[2] = {Fixed(x), area.top * kOnePixel}, b[2] = {Fixed(x), area.bottom * kOnePixel};
      proc(context, a, b, colour, kOnePixel);
    }
  };
  switch (def.kind) {
    case kGridLines:
      rows();
      columns();
      break;
    case kGridVertical:
      columns();
      break;
    case kGridHorizontal:
      rows();
      break;
    case kGridDots:
      for (float y = y0; y < float(area.bottom); y += def.spacingY)
        for (float x = x0; x < float(area.right); x += def.spacingX) {
          // A dot is a segment with equal ends; the procedure receiving it must give it a length.
          int32_t const p[2] = {Fixed(x), Fixed(y)};
          proc(context, p, p, colour, kOnePixel);
        }
      break;
    default:
      break;
  }
}

// `area` bounds the flat grid only and `visible` the perspective grid only; each is ignored in the
// other case.
void enumerate_grid_lines(Rect const& area, Rect const& visible, int32_t picture_height,
                          int32_t picture_width, void* context, GridSegmentProc proc) {
  if (!grid_tracing) return;
  if (global_grid_definition.perspective) {
    enumerate_perspective_grid_lines(global_grid_definition, picture_height, picture_width, visible, context,
                                     proc);
    return;
  }
  enumerate_rect_grid_lines(global_grid_definition, area, context, proc);
}

void render_grid(DisplayArea const& area, uint32_t* buffer, long stride, Rect const& band) {
  canvas* doc = area.GetCanvas();
  if (!grid_tracing || !doc || !buffer) return;
  CanvasTransforms const& view = area.GetTransforms();
  Rect window = band, seen{0, 0, 0, 0};
  view.window_rect_to_picture_rect(&window, &seen);
  // Rect's order is top, left, bottom, right, so the height comes before the width.
  Rect const picture{0, 0, short(doc->height), short(doc->width)};
  Rect inside;
  // A band that shows no part of the picture draws nothing.
  if (!sect_rect(seen, picture, &inside)) return;
  BandContext context{&view,
                      {buffer, band.right - band.left, band.bottom - band.top, stride},
                      {band.left * kOnePixel, band.top * kOnePixel}};
  // The perspective grid gets the whole content area, not the band's slice, so each band
  // enumerates from the same rectangle and clipping leaves its own part.
  Rect content = area.GetContentRect(), visible{0, 0, 0, 0};
  view.window_rect_to_picture_rect(&content, &visible);
  if (global_grid_definition.perspective) {
    enumerate_perspective_grid_lines(global_grid_definition, doc->height, doc->width, visible, &context,
                                     RenderLineProcReal);
    return;
  }
  // Limited to `inside`, so flat lines stop at the picture's edges even where the band reaches
  // beyond them.
  enumerate_rect_grid_lines(global_grid_definition, inside, &context, RenderLineProc);
}
