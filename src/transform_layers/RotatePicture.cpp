// Rotation by three shears: rows sideways, columns up or down, rows sideways again.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "colour/CurrentColors.h"
#include "framework/IndexString.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/records/DigitalWet.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RasterTypes.h"
#include "raster/tiles/Tile.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketTransform.h"
#include "selection/masks/MaskRotate.h"
#include "transform/ColumnBlocks.h"
#include "transform/ReferenceMapping.h"
#include "transform/Skew.h"
#include "transform/ThreeShear.h"
#include "transform_layers/LayerTransforms.h"

namespace {

// The planes a pass carries, each with its own background.
struct Planes {
  bool depth = false, wet = false;
  uint32_t colour_bg = 0, depth_bg = 0, wet_bg = 0;
};

void dispose(layer*& p) {
  if (p) dispose_picture(p);
  p = nullptr;
}

// A picture made for a pass, with the depth and wet planes the source has. Null (all freed) when a
// part cannot be made.
layer* with_planes(layer* p, picture const* source, Planes const& planes) {
  if (!p) return nullptr;
  if (planes.depth) {
    IPictureDatabase* d = source->plane(kDepthPlane);
    if (!transform_faults().Allow() ||
        !make_picture_plane(p, kDepthPlane, d->GetConstValue(), d->GetType())) {
      dispose_picture(p);
      return nullptr;
    }
  }
  if (planes.wet) {
    DigitalWet* wet = transform_faults().Allow() ? source->digital_wet->MakeFor(p, true) : nullptr;
    if (!wet) {
      dispose_picture(p);
      return nullptr;
    }
    p->digital_wet = wet;
  }
  return p;
}

layer* scrap(short rows, short columns, picture const* source, Planes const& planes) {
  layer* p = transform_faults().Allow() ? make_picture_scrap(rows, columns, 0) : nullptr;
  return with_planes(p, source, planes);
}

std::string progress_title() {
  unsigned char title[256] = {};
  GetIndexString(title, kRotateProgressList, 1);
  return std::string(reinterpret_cast<char const*>(title + 1), title[0]);
}

// Gives a scratch plane's tiles in columns tx0..tx1 - 1 and rows ty0..ty1 - 1 back to the tile
// store once a pass has read them for the last time, so that the picture the pass writes takes
// them rather than fresh memory; the positions read as the plane's value from then on.
void give_back_tiles(IPictureDatabase* d, int tx0, int tx1, int ty0, int ty1) {
  tx1 = std::min(tx1, int(d->GetXTiles()));
  ty1 = std::min(ty1, int(d->GetYTiles()));
  for (int ty = ty0; ty < ty1; ++ty)
    for (int tx = tx0; tx < tx1; ++tx) {
      ITileControl* c = d->ControlAt(tx, ty);
      c->cleanse_undo_tile();
      c->flags = kCtlConstant;
      c->constant = d->GetConstValue();
    }
}

// A column block's stride: room for the column and the word to spare, in whole cache lines and an
// odd number of them, so that the block's columns do not crowd into the same cache sets.
size_t column_stride(int n) {
  size_t lines = (size_t(n) + 16) / 16;
  return 16 * (lines | 1);
}

// Line buffers sized once for all passes, with one word to spare beyond the longest run, and the
// second pass's column blocks: a strip of columns read in, and the same strip shifted.
struct Lines {
  std::vector<uint32_t> source, dest, columns_in, columns_out;
  int strip = 0;
  size_t in_stride = 0, out_stride = 0;
  bool Make(size_t source_words, size_t dest_words, int W1, int H, int H3) {
    if (!transform_faults().Allow()) return false;
    strip = std::min(W1, kTileSide);
    in_stride = column_stride(H);
    out_stride = column_stride(H3);
    try {
      source.assign(source_words + 1, 0);
      dest.assign(dest_words + 1, 0);
      columns_in.resize(in_stride * size_t(strip));
      columns_out.resize(out_stride * size_t(strip));
    } catch (std::bad_alloc const&) {
      return false;
    }
    return true;
  }
};

}  // namespace

layer* rotate_picture(picture* source, double angle) {
  if (!source || !std::isfinite(angle)) return nullptr;
  canvas* doc = canvas::main_buffer;
  bool const document = source->is_document;
  int const W = source->bounds.right - source->bounds.left, H = source->bounds.bottom - source->bounds.top;
  uint32_t const constant = source->color_db.valid() ? source->color_db->GetConstValue() : 0;
  if (W <= 0 || H <= 0) {
    if (!doc) return nullptr;
    Rect const whole{0, 0, doc->height, doc->width};
    layer* made = transform_faults().Allow() ? make_floating_picture(doc, &whole, constant) : nullptr;
    if (!made) host_stop_alert(kAlertTransformNoMemory);
    return made;
  }
  source->content_left = short(source->bounds.left - source->origin_h);
  source->content_top = short(source->bounds.top - source->origin_v);
  int const ch = source->content_left, cv = source->content_top;
  ThreeShear g;
  three_shear(angle, W, H, g);  // the angle is finite
  FrisketTransform& ft = frisket_transform;
  ft.oldcenter_x = ch * 65536 + W * 32768;
  ft.oldcenter_y = cv * 65536 + H * 32768;
  ft.xx = ft.yy = int32_t(std::trunc(std::cos(g.turn) * 65536 + 0.5));
  ft.yx = int32_t(std::trunc(std::sin(g.turn) * 65536 + 0.5));
  ft.xy = -ft.yx;
  bool const half_turn = g.half_turn;
  double const S = g.S, T = g.T;
  int const W1 = g.W1, W3 = g.W3, H3 = g.H3;
  if (W1 > kLargestSide || W3 > kLargestSide || H3 > kLargestSide) {
    host_stop_alert(kAlertTransformNoMemory);
    return nullptr;
  }
  Planes planes;
  // The base picture turns onto the current background colour, its mask byte cleared.
  planes.colour_bg = document ? back_rgb_color & 0x00FFFFFF : constant;
  planes.depth = source->plane_valid(kDepthPlane);
  planes.wet = source->plane_valid(kWetPlane) && source->digital_wet;
  if (planes.depth) planes.depth_bg = source->depth_db->GetConstValue();
  if (planes.wet) planes.wet_bg = source->wet_db->GetConstValue();

  layer* first = scrap(short(H), short(W1), source, planes);
  Lines lines;
  if (!first || !lines.Make(size_t(std::max({W, H, W1})), size_t(std::max({H3, W1, W3})), W1, H, H3)) {
    dispose(first);
    host_stop_alert(kAlertTransformNoMemory);
    return nullptr;
  }
  uint32_t* in = lines.source.data();
  uint32_t* out = lines.dest.data();
  // The planes in their order: colour, depth, wet paint; each with its skew.
  struct Plane {
    PictureLayerType type;
    uint32_t background;
  };
  std::vector<Plane> order{{kColourPlane, planes.colour_bg}};
  if (planes.depth) order.push_back({kDepthPlane, planes.depth_bg});
  if (planes.wet) order.push_back({kWetPlane, planes.wet_bg});
  auto shift = [](Plane const& p, uint32_t const* from, int from_count, uint32_t* to, int to_count,
                  double offset) {
    if (p.type == kDepthPlane)
      skew_depth(from, int16_t(from_count), int16_t(to_count), offset, to, p.background);
    else skew(from, int16_t(from_count), int16_t(to_count), offset, to, p.background, p.type == kWetPlane);
  };

  host_progress_start(progress_title().c_str());
  // Pass 1: the rows, each shifted sideways into the first scratch.
  double offset = g.first_offset(H);
  for (int y = 0; y < H; ++y) {
    for (Plane const& p : order) {
      int const row = half_turn ? cv + H - 1 - y : cv + y;
      source->plane(p.type)->pb_get(row, ch, W, in);
      if (half_turn) std::reverse(in, in + W);
      in[W] = p.background;
      shift(p, in, W, out, W1, offset);
      first->plane(p.type)->pb_put(y, 0, W1, out);
    }
    offset += T;
    if (host_progress_fraction(float(y * 65536 / (3 * H)) / 65536.0f)) {
      host_progress_done();
      dispose(first);
      return nullptr;
    }
  }
  layer* second = scrap(short(H3), short(W1), source, planes);
  if (!second) {
    host_progress_done();
    dispose(first);
    host_stop_alert(kAlertTransformNoMemory);
    return nullptr;
  }
  // Pass 2: the columns, each shifted up or down into the second scratch. They are taken a strip
  // a tile wide at a time: the strip's rows read as runs into a block of columns, each column
  // shifted into the second block, and that block written back as runs of rows.
  offset = g.second_offset(W, H);
  for (int x0 = 0; x0 < W1; x0 += lines.strip) {
    int const k = std::min(lines.strip, W1 - x0);
    uint32_t* const columns_in = lines.columns_in.data();
    uint32_t* const columns_out = lines.columns_out.data();
    size_t const in_stride = lines.in_stride, out_stride = lines.out_stride;
    for (Plane const& p : order) {
      IPictureDatabase* from = first->plane(p.type);
      read_column_block(from, x0, k, H, columns_in, in_stride);
      double column_offset = offset;
      for (int c = 0; c < k; ++c) {
        uint32_t* column = columns_in + size_t(c) * in_stride;
        column[H] = p.background;
        shift(p, column, H, columns_out + size_t(c) * out_stride, H3, column_offset);
        column_offset -= S;
      }
      give_back_tiles(from, x0 / kTileSide, x0 / kTileSide + 1, 0, from->GetYTiles());
      write_column_block(second->plane(p.type), x0, k, H3, columns_out, out_stride);
    }
    for (int x = x0; x < x0 + k; ++x) {
      offset -= S;
      host_progress_fraction(float(21845 + x * 65536 / (3 * W1)) / 65536.0f);
    }
  }
  dispose(first);
  Rect const place{short((source->bounds.top + source->bounds.bottom) / 2 - H3 / 2),
                   short((source->bounds.left + source->bounds.right) / 2 - W3 / 2), 0, 0};
  Rect area{place.top, place.left, short(place.top + H3), short(place.left + W3)};
  layer* made = nullptr;
  if (transform_faults().Allow())
    made = make_floating_picture(document ? nullptr : doc, &area, planes.colour_bg);
  if (made && document) made->content_left = made->content_top = 0;
  made = with_planes(made, source, planes);
  if (!made) {
    host_progress_done();
    dispose(second);
    host_stop_alert(kAlertTransformNoMemory);
    return nullptr;
  }
  int const h2 = made->content_left, v2 = made->content_top;
  // Pass 3: the rows again, sideways into the new picture.
  offset = g.third_offset(W);
  for (int y = 0; y < H3; ++y) {
    for (Plane const& p : order) {
      IPictureDatabase* from = second->plane(p.type);
      from->pb_get(y, 0, W1, in);
      if ((y + 1) % kTileSide == 0 || y + 1 == H3)
        give_back_tiles(from, 0, from->GetXTiles(), y / kTileSide, y / kTileSide + 1);
      in[W1] = p.background;
      shift(p, in, W1, out, W3, offset);
      made->plane(p.type)->pb_put(v2 + y, h2, W3, out);
    }
    offset += T;
    host_progress_fraction(float(43690 + y * 65536 / (3 * H3)) / 65536.0f);
  }
  dispose(second);
  host_progress_done();
  ft.center_x = h2 * 65536 + W3 * 32768;
  ft.center_y = v2 * 65536 + H3 * 32768;
  Rect const result{short(v2), short(h2), short(v2 + H3), short(h2 + W3)};
  if (!emptyqueue(&source->friskets) && copy_frisket_queue(&made->friskets, &source->friskets)) {
    rotate_frisket_queue(&made->friskets);
    frisket_bounds_queue(&made->friskets, false);
  }
  made->feathered = source->feathered;
  made->feather = source->feather;
  made->selection_rendered = 1;
  made->mask_selection = 0;
  made->selection_bounds = result;
  made->origin_h = made->origin_v = 0;
  made->bounds = result;
  if (!document) recompute_mask_bounds(made, false);
  if (source->layer_mask && doc && copy_layer_mask(source, made, Rect{0, 0, doc->height, doc->width})) {
    layer_mask* mask = made->layer_mask;
    Rect turned = mask->extent;
    if (rotate_user_mask(*mask, angle, turned, 255)) mask->extent = turned;
  }
  // The channels belong to the document: they turn about its rectangle with the picture.
  if (doc)
    for (queue* q = source->user_masks.next; q && q != &source->user_masks; q = q->next) {
      Rect whole{0, 0, doc->height, doc->width};
      rotate_user_mask(*static_cast<user_mask*>(q), angle, whole, 0);
    }
  return made;
}
