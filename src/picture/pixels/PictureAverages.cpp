#include "picture/pixels/PictureAverages.h"

#include <array>

#include "picture/pixels/MaskReads.h"
#include "picture/records/CanvasRecords.h"
#include "picture/model/PictureComposites.h"
#include "picture/model/Sampling.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourRoutines.h"

namespace {

struct SamplePoint {
  short x, y;
};

// The five points in the order left, right, up, down, centre.
std::array<SamplePoint, 5> five_points(short x, short y, int d) {
  return {{{short(x - d), y}, {short(x + d), y}, {x, short(y - d)}, {x, short(y + d)}, {x, y}}};
}

template <typename Read>
uint32_t average_colour(short x, short y, long size, Read read) {
  if (size <= kLargestSinglePixelSize) return read(x, y);
  int sum[3] = {0, 0, 0};
  for (SamplePoint p : five_points(x, y, average_arm(size))) {
    const uint32_t v = read(p.x, p.y);
    sum[0] += int((v >> 16) & 0xFF);
    sum[1] += int((v >> 8) & 0xFF);
    sum[2] += int(v & 0xFF);
  }
  return uint32_t((sum[0] + 3) / 5) << 16 | uint32_t((sum[1] + 3) / 5) << 8 | uint32_t((sum[2] + 3) / 5);
}

ColourMixTables density_tables() {
  if (pBSR && pBSR->absorption_table && pBSR->density_table)
    return ColourMixTables{pBSR->absorption_table, pBSR->density_table};
  return RIP_colour_mix_tables();
}

uint32_t grey(uint32_t m) { return m << 16 | m << 8 | m; }

// How the brush reads one sample of the picture it paints into.
struct DyeReader {
  picture* p;
  PictureLayerType type;
  bool mask;     // the stroke paints into a mask: samples are its values as grey
  bool target;   // p is the brush's target picture
  bool pick_up;  // a layer picks up what lies below it where it is not opaque
  bool decode;   // the target's pixels carry the transparency coding

  uint32_t mask_grey(short x, short y) const {
    return grey(load_pixel_mask(p, main_drawing_mask ? main_drawing_mask->mask : nullptr, x, y) >> 24);
  }

  // The brush's reading of its target at a point: picked up from below, or decoded.
  uint32_t brush_sample(short x, short y) const {
    uint32_t v = load_pixel_layer(p, type, x, y);
    if (pick_up) {
      if (v >> 24) {
        uint32_t under = load_pixel_composited_below_floater(main_drawing_buffer, p, short(x + p->origin_h),
                                                             short(y + p->origin_v));
        pixel_combine(p, &under, &v);
        v = under;
      }
    } else if (decode) {
      short a, r, g, b;
      trans_mask_decode(v, a, r, g, b);
      v = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
    return v;
  }

  uint32_t read(short x, short y) const {
    if (mask) return mask_grey(x, y);
    if (type != kColourPlane || !target) return load_pixel_layer(p, type, x, y);
    return brush_sample(x, y);
  }
};

}  // namespace

uint32_t load_averaged_pixel(picture* p, short x, short y, long size) {
  return average_colour(x, y, size, [p](short px, short py) { return load_pixel(p, px, py); });
}

uint32_t load_averaged_pixel_composited(canvas* doc, short x, short y, long size) {
  return average_colour(x, y, size, [doc](short px, short py) { return load_pixel_composited(doc, px, py); });
}

uint32_t load_averaged_pixel_depth(picture* p, short x, short y, long size) {
  if (size <= kLargestSinglePixelSize) return load_pixel_layer(p, kDepthPlane, x, y);
  uint32_t sum = 0;
  for (SamplePoint pt : five_points(x, y, average_arm(size)))
    sum += load_pixel_layer(p, kDepthPlane, pt.x, pt.y) & 0xFFFF;
  return sum / 5;
}

uint32_t load_median_dye_pixel(picture* p, PictureLayerType type, short x, short y, long size) {
  if (!p) return 0;
  const bool target = p == main_drawing_picture;
  // Picking up needs a layer over a document to pick up from.
  const bool pick_up =
      pBSR && pBSR->pick_up_underlying && main_drawing_buffer && p != main_drawing_buffer && !p->is_document;
  const DyeReader reader{p,      type,    painting_into_mask(),
                         target, pick_up, target && pBSR && pBSR->layer_alpha_write != 0};
  if (size <= kLargestSinglePixelSize) return reader.read(x, y);

  const ColourMixTables tables = density_tables();
  int32_t sum[3] = {0, 0, 0};
  int32_t count = 0;
  auto add = [&](uint32_t v) {
    sum[0] += RIP_absorption_at(tables, long((v >> 16) & 0xFF));
    sum[1] += RIP_absorption_at(tables, long((v >> 8) & 0xFF));
    sum[2] += RIP_absorption_at(tables, long(v & 0xFF));
    ++count;
  };
  const auto points = five_points(x, y, average_arm(size));
  canvas* doc = main_drawing_buffer;
  const bool transparent_canvas = target && doc && doc->current_use_mask;
  if (!transparent_canvas) {
    for (SamplePoint pt : points) add(reader.read(pt.x, pt.y));
  } else {
    // Only points that are not transparent count: the document's pixel decides for a layer and
    // for a stroke into a mask, the sample itself on the document.
    const uint32_t clear = doc->current_mask_inverted ? 255u : 0u;
    const bool on_document = p == doc;
    for (size_t i = 0; i < points.size(); ++i) {
      const SamplePoint pt = points[i];
      const uint32_t v = reader.mask   ? reader.mask_grey(pt.x, pt.y)
                         : on_document ? load_pixel_layer(p, type, pt.x, pt.y)
                                       : reader.brush_sample(pt.x, pt.y);
      const uint32_t decider = reader.mask || !on_document
                                   ? load_pixel(doc, short(pt.x + p->origin_h), short(pt.y + p->origin_v))
                                   : v;
      const bool centre = i == points.size() - 1;
      if ((decider >> 24) != clear || (centre && count == 0)) add(v);
    }
  }
  auto mean = [&](int32_t s) { return transparent_canvas ? (s + (count + 1) / 2) / count : (s + 3) / 5; };
  return uint32_t(RIP_density_at(tables, mean(sum[0]))) << 16 |
         uint32_t(RIP_density_at(tables, mean(sum[1]))) << 8 | uint32_t(RIP_density_at(tables, mean(sum[2])));
}
