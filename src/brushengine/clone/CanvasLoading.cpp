/*
 * Copies the picture under the brush into caller-owned pixel rows, as colour or as depth. Both row
 * readers clip the wanted rectangle to the picture, read what is left and then copy the end pixels
 * outwards, so a row that is read at all comes out filled to its full width. The well loader
 * shifts its rectangle to the brush position and calls the colour reader once for each row.
 */
#include "brushengine/clone/CanvasLoading.h"

#include <algorithm>

#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/HostRecords.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/MaskReads.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/combine/CompositeMethods.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RIP.h"

Point multicol_source{0, 0};
uint8_t multicol_source_valid = 0;

namespace {

canvas* Document() { return glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr; }

bool Size(picture* p, short* rows, short* columns) {
  *rows = *columns = 0;
  // The size call reports success as 0, and an empty picture counts as a failure.
  return p && glbFunc.kdwGetPictureSize && glbFunc.kdwGetPictureSize(p, rows, columns) == 0 && *rows > 0 &&
         *columns > 0;
}

// Where the readable part of d's row lies: picture columns x0 to x0 + n, at out[pad].
struct Readable {
  int x0, n, pad, width, row;
};

bool Clip(picture* p, const Rect& d, int y, Readable* r) {
  short rows, columns;
  if (!Size(p, &rows, &columns)) return false;
  // For d from -3 to 7 on a picture 5 columns wide, x0 is 0, n is 5, pad is 3 and width is 10.
  r->x0 = std::max<int>(d.left, 0);
  const int x1 = std::min<int>(d.right, columns);
  r->n = x1 - r->x0;
  r->pad = r->x0 - d.left;
  r->width = d.right - d.left;
  r->row = std::clamp<int>(y, 0, rows - 1);
  return r->n > 0;
}

// Needs n of at least 1, which Clip guarantees. With pad 3, n 5 and width 10, pixels 0 to 2 copy
// pixel 3, and pixels 8 and 9 copy pixel 7.
void PadEdges(const Readable& r, uint32_t* out) {
  std::fill(out, out + r.pad, out[r.pad]);
  std::fill(out + r.pad + r.n, out + r.width, out[r.pad + r.n - 1]);
}

// What lies below the layer, with the layer combined over it as the document shows it.
void ReadBelowAndCombine(layer* l, const Readable& r, uint32_t* out, uint32_t* layer_row) {
  // The composite below is asked for in document coordinates, hence the added origin, while the
  // layer's own plane is read in layer coordinates.
  const Point org = drawing_layer_origin();
  // The host's run length stands where a last column might.
  glbFunc.pb_get_composited_below_floater(Document(), l, short(r.row + org.v), short(r.x0 + org.h),
                                          short(r.n), out);
  if (IPictureDatabase* colour = l->plane(kColourPlane)) RIP_pb_get(colour, r.row, r.x0, r.n, layer_row);
  if (glbFunc.float_combine_setup) glbFunc.float_combine_setup(l, false);
  IRIP* rip = RIP_instance();
  rip->SetCombineCoordinates(r.x0, r.row);
  if (FloatCombineProc combine = rip->GetFloatCombineProc()) combine(out, layer_row, short(r.n));
}

void DecodeTransparency(uint32_t* px, int n) {
  for (int i = 0; i < n; ++i) {
    short a, red, green, blue;
    trans_mask_decode(px[i], a, red, green, blue);
    px[i] = uint32_t(a) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
  }
}

}  // namespace

void multi_color_loading_setup(Point pt) {
  multicol_source = pt;
  multicol_source_valid = 1;
}

void read_row_under_brush(picture* p, const Rect& d, int y, uint32_t* out, uint32_t* layer_row) {
  Readable r;
  if (!out || !Clip(p, d, y, &r)) return;
  uint32_t* dst = out + r.pad;
  layer* l = p != Document() ? dynamic_cast<layer*>(p) : nullptr;
  if (pBSR && pBSR->pick_up_underlying && l && layer_row && glbFunc.pb_get_composited_below_floater) {
    ReadBelowAndCombine(l, r, dst, layer_row + r.pad);
  } else {
    IPictureDatabase* colour = p->plane(kColourPlane);
    if (!colour) return;
    RIP_pb_get(colour, r.row, r.x0, r.n, dst);
    if (pBSR && pBSR->layer_alpha_write) DecodeTransparency(dst, r.n);
  }
  // Padding comes last so that the copied edge pixels are already combined or decoded. The early
  // returns above leave out as it was.
  PadEdges(r, out);
}

void read_depth_row_under_brush(picture* p, const Rect& d, int y, uint32_t* out) {
  Readable r;
  if (!out || !Clip(p, d, y, &r)) return;
  IPictureDatabase* depth = p->plane(kDepthPlane);
  if (!depth) return;
  RIP_pb_get(depth, r.row, r.x0, r.n, out + r.pad);
  PadEdges(r, out);
}

void load_buffer_with_canvas_data(Point pt, uint32_t* well, uint32_t* second, const Rect* well_rect,
                                  Rect* last) {
  if (!well_rect) return;
  // Recorded before the checks below, so it is updated even when no pixel is read.
  if (last) *last = *well_rect;
  const Rect d{short(well_rect->top + pt.v), short(well_rect->left + pt.h), short(well_rect->bottom + pt.v),
               short(well_rect->right + pt.h)};
  picture* p = glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
  short rows, columns;
  if (!well || !second || !Size(p, &rows, &columns)) return;
  if (d.right <= 0 || d.left >= columns || d.top >= rows || d.bottom <= 0) return;
  const int width = d.right - d.left;
  for (int y = d.top; y < d.bottom; ++y) {
    const size_t at = size_t(y - d.top) * size_t(width);
    // The scratch buffer advances with the well, so it must be as large as the well, not just one
    // row.
    read_row_under_brush(p, d, y, well + at, second + at);
  }
}
