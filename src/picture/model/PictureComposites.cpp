/*
 * Builds the visible colour by starting from a base (the document's own pixels, white or the paper
 * colour) and combining items over it. Where several items take part, walk_layers visits them
 * bottom first, and a visitor picks the path by kind: shapes, text, kinds with their own sampler,
 * or plain pictures. The combine calls that do the blending are not handed the layer, so the
 * matching setup has to run immediately before each of them. Single-pixel functions work in whole
 * pixels, the neighbourhood functions in 16.16.
 */
#include "picture/model/PictureComposites.h"

#include <algorithm>

#include "picture/model/CruiserIterator.h"
#include "picture/records/DigitalWet.h"
#include "picture/model/LayerCombineSetup.h"
#include "picture/records/RunAccess.h"
#include "picture/model/Shape.h"
#include "picture/records/ShapeHitTestHooks.h"
#include "picture/model/TextCruiser.h"
#include "picture/model/TextKind.h"
#include "raster/RIP.h"

namespace {

constexpr uint32_t kColourBits = 0x00FFFFFF;

// Must be called anew for every picture, because run_combine and combine_pairs work with whatever
// setup came last.
void setup_combine(picture* p) {
  if (auto* l = dynamic_cast<layer*>(p)) float_combine_setup(l, false);
  else RIP_float_combine_setup(65535, p->view_mask, 0, false, false, false, false, false);
}

// Both parts are needed: callers dereference digital_wet and then read the wet plane on the
// strength of this one test.
bool has_wet(const picture* p) { return p->digital_wet && p->plane_valid(kWetPlane); }

// Half-open on both axes: with left 10 and right 20, columns 10 to 19 are inside and 20 is not.
bool holds(const Rect& b, int x, int y) { return y >= b.top && y < b.bottom && x >= b.left && x < b.right; }

// The document's walk of its layers in stacking order, bottom first; groups come back too, so
// that a group given as `stop` ends the walk where it stands.
template <typename Visit>
void walk_layers(cruiser_group* list, cruiser* stop, Visit visit) {
  if (!list->has_members()) return;
  CruiserIterator it(&list->members, true, true);
  // The stop test comes before the skip below, so a hidden layer or a group still ends the walk
  // when it is `stop`. A null `stop`, or one that is not met, lets the walk run to the end of the
  // list.
  for (cruiser* item = it.next_item(); item && item != stop; item = it.next_item()) {
    if (item->is_hidden() || kind_of(item).group) continue;
    visit(item);
  }
}

// A shape's part over one pixel: its raster's pixel when it has one, else its colour where the
// hit test holds. `replace` puts the colour in place of the pixel instead of combining it.
void shape_part(shape* s, bool stroke, int docX, int docY, uint32_t& acc, bool replace) {
  // A raster takes precedence over the flat colour: the stroke and fill flags, the hit test and
  // `replace` are not consulted once there is one.
  if (layer* raster = stroke ? s->stroke_floater : s->fill_floater) {
    // The raster's origin is in document coordinates, so subtracting it gives the raster's own
    // pixel: document column 45 with origin 40 reads column 5.
    uint32_t px = load_pixel(raster, short(docX - raster->origin_h), short(docY - raster->origin_v));
    pixel_combine(raster, &acc, &px);
    return;
  }
  const bool on = stroke ? s->stroked() && s->stroke_on : s->filled() && s->fill_on;
  if (!on) return;
  // The hit tests get the position in 16.16, horizontal first: column 3 is passed as 196608.
  const int32_t point[2] = {int32_t(docX) << 16, int32_t(docY) << 16};
  if (!(stroke ? pt_in_outline(point, s) : pt_in_shape(point, s))) return;
  uint32_t colour = stroke ? s->stroke_color : s->fill_color;
  if (replace) acc = colour;
  else pixel_combine_shape(s, &acc, &colour, stroke);
}

// The single-pixel composite of the layers below `stop` over `acc`; `render_text` draws text
// layers, which are otherwise left out.
void composite_pixel(canvas* doc, cruiser* stop, short x, short y, bool render_text, uint32_t& acc) {
  walk_layers(doc, stop, [&](cruiser* item) {
    // Item bounds are in document coordinates, so the position is tested before any origin is
    // subtracted.
    if (!holds(item->bounds, x, y)) return;
    LayerKind const& kind = kind_of(item);
    if (kind.shape_item) {
      auto* s = static_cast<shape*>(item);
      // Fill goes first so that the stroke is combined on top of it.
      shape_part(s, false, x, y, acc, false);
      shape_part(s, true, x, y, acc, false);
      return;
    }
    if (kind.text_item) {
      // A run of one pixel at row y, column x, drawn straight into the accumulator. The return
      // below applies even when text is left out, so a text layer never reaches the picture path.
      if (render_text) render_text_run(static_cast<text_cruiser*>(item), RunGeometry{false, y, x, 1}, &acc);
      return;
    }
    auto* pic = dynamic_cast<picture*>(item);
    if (!pic) return;
    // Wet paint is merged into the layer's own colour before the layer is combined. The column is
    // held at 0 or more, so x 5 with origin 8 reads column 0.
    uint32_t px =
        load_pixel_wet_combined(pic, short(std::max(0, x - item->origin_h)), short(y - item->origin_v));
    pixel_combine(pic, &acc, &px);
  });
}

// Lays the picture's wet paint over a neighbourhood, two pixels at a time.
void wet_neighbourhood(picture* p, long x, long y, uint32_t* top, uint32_t* bottom) {
  if (!has_wet(p)) return;
  uint32_t wetTop[2], wetBottom[2];
  // No weights are asked for: the caller passes the position it used for the colour plane and
  // keeps the weights from there.
  pb_get_tmap_neighborhood(p, kWetPlane, x, y, wetTop, wetBottom, nullptr, nullptr);
  // A document and a layer take wet paint through different procedures; load_pixel_wet_combined
  // makes the same choice and has to stay in step.
  if (p->is_document) {
    p->digital_wet->ApplyWetPaint(top, wetTop, 2, global_wet_fringe);
    p->digital_wet->ApplyWetPaint(bottom, wetBottom, 2, global_wet_fringe);
  } else {
    p->digital_wet->ApplyWetPaintLayer(top, wetTop, 2, global_wet_fringe);
    p->digital_wet->ApplyWetPaintLayer(bottom, wetBottom, 2, global_wet_fringe);
  }
}

}  // namespace

void pixel_combine(picture* p, uint32_t* dst, uint32_t* src) {
  if (!p) return;
  setup_combine(p);
  run_combine(dst, src, 1);
}

void pixel_combine_shape(shape* s, uint32_t* dst, uint32_t* src, bool stroke) {
  if (!s) return;
  float_combine_setup_shapes(s, stroke);
  run_combine(dst, src, 1);
}

uint32_t load_pixel_wet_combined(picture* p, short x, short y) {
  uint32_t c = load_pixel_layer(p, kColourPlane, x, y);
  if (!p || !has_wet(p)) return c;
  uint32_t w = load_pixel_layer(p, kWetPlane, x, y);
  if (p->is_document) p->digital_wet->ApplyWetPaint(&c, &w, 1, global_wet_fringe);
  else p->digital_wet->ApplyWetPaintLayer(&c, &w, 1, global_wet_fringe);
  return c;
}

uint32_t load_pixel_composited(canvas* doc, short x, short y) {
  if (!doc) return 0;
  uint32_t acc = load_pixel_wet_combined(doc, x, y);
  if (!doc->has_members()) return acc;
  // A null stop takes in the whole list, and text layers are drawn.
  composite_pixel(doc, nullptr, x, y, true, acc);
  return acc & kColourBits;
}

uint32_t load_pixel_composited_below_floater(canvas* doc, cruiser* stop, short x, short y) {
  if (!doc) return 0;
  // Changes the local x and y, so the layers are tested at the folded or clamped position too. In
  // an unwrapped document 100 pixels wide, x 120 becomes 99 for the document and for every layer.
  wrap_coord(doc, x, y);
  uint32_t acc = load_pixel_wet_combined(doc, x, y);
  composite_pixel(doc, stop, x, y, false, acc);
  return acc & kColourBits;
}

uint32_t load_pixel_composited_group(cruiser_group* group, short x, short y) {
  uint32_t acc = 0xFFFFFFFF;
  if (!group || !group->has_members()) return acc;
  // Children keep document coordinates, so the group-relative position is moved by the group's
  // origin: x 3 in a group at 40 tests column 43.
  const int docX = group->origin_h + x, docY = group->origin_v + y;
  walk_layers(group, nullptr, [&](cruiser* item) {
    if (!holds(item->bounds, docX, docY)) return;
    LayerKind const& kind = kind_of(item);
    if (kind.shape_item) {
      auto* s = static_cast<shape*>(item);
      // With `replace` set, a shape without a raster overwrites what lies below it instead of
      // being combined with it.
      shape_part(s, false, docX, docY, acc, true);
      shape_part(s, true, docX, docY, acc, true);
      return;
    }
    if (kind.text_item) return;
    auto* pic = dynamic_cast<picture*>(item);
    if (!pic) return;
    uint32_t px = load_pixel(pic, short(docX - item->origin_h), short(docY - item->origin_v));
    pixel_combine(pic, &acc, &px);
  });
  return acc & kColourBits;
}

// Here x and y are the item's own pixel coordinates; no origin is subtracted. A null item, or one
// that is not a picture, leaves just the paper colour.
uint32_t load_pixel_with_paper(canvas* doc, cruiser* item, short x, short y) {
  if (!doc) return 0;
  uint32_t acc = doc->paper_color;
  if (auto* pic = dynamic_cast<picture*>(item)) {
    uint32_t px = load_pixel(pic, x, y);
    pixel_combine(pic, &acc, &px);
  }
  return acc & kColourBits;
}

void composite_neighborhood(canvas* doc, long x, long y, uint32_t* top, uint32_t* bottom, unsigned short* fx,
                            unsigned short* fy, const NeighbourhoodComposite& how) {
  // Returns without writing the pixels or the weights, so a caller that reads them afterwards has
  // to initialise them.
  if (!doc || !doc->plane_valid(kColourPlane)) return;
  unsigned short weightX = 0, weightY = 0;
  pb_get_tmap_neighborhood(doc, kColourPlane, x, y, top, bottom, &weightX, &weightY, how.bounds, how.shift);
  // Showing the mask excludes wet paint on the document itself, though layers still get theirs
  // below. A top byte of 0x40 turns the pixel into 0x00404040.
  if (how.mask_as_grey && doc->view_mask) {
    // The document's mask shown as grey: the transparency byte in every channel.
    for (uint32_t* px : {top, top + 1, bottom, bottom + 1}) *px = (*px >> 24) * 0x010101u;
  } else if (how.wet_paint) {
    wet_neighbourhood(doc, x, y, top, bottom);
  }
  walk_layers(doc, how.stop, [&](cruiser* item) {
    const LayerKind& kind = kind_of(item);
    // A vector item is sampled only through rasters of its own.
    if (kind.vector && !kind.sample) return;
    const Rect& b = item->bounds;
    // The half-open bounds test again, in 16.16: a left edge of 10 lets in positions from 655360
    // on.
    if (x < (long(b.left) << 16) || x >= (long(b.right) << 16) || y < (long(b.top) << 16) ||
        y >= (long(b.bottom) << 16)) {
      return;
    }
    if (kind.sample) {
      kind.sample(item, x, y, top, bottom);
      return;
    }
    auto* pic = dynamic_cast<picture*>(item);
    if (!pic || !pic->plane_valid(kColourPlane)) return;
    // Subtracting a whole-pixel origin keeps the fraction, which is why the document's weights can
    // serve for the layers' pixels as well.
    const long ix = std::max(0L, x - (long(item->origin_h) << 16)), iy = y - (long(item->origin_v) << 16);
    uint32_t itemTop[2], itemBottom[2];
    pb_get_tmap_neighborhood(pic, kColourPlane, ix, iy, itemTop, itemBottom, nullptr, nullptr);
    // Has to come before the combine, since the wet paint belongs to this layer's colour and not
    // to the result so far.
    if (how.wet_paint) wet_neighbourhood(pic, ix, iy, itemTop, itemBottom);
    setup_combine(pic);
    combine_pairs(top, bottom, itemTop, itemBottom, whole_pixel(ix), whole_pixel(iy));
  });
  if (fx) *fx = weightX;
  if (fy) *fy = weightY;
}

void pb_get_tmap_composited_neighborhood(canvas* doc, long x, long y, uint32_t* top, uint32_t* bottom,
                                         unsigned short* fx, unsigned short* fy, const FixRect* bounds,
                                         long shift) {
  composite_neighborhood(doc, x, y, top, bottom, fx, fy, {.bounds = bounds, .shift = shift});
}

void pb_get_tmap_composited_neighborhood_below_floater(canvas* doc, cruiser* stop, long x, long y,
                                                       uint32_t* top, uint32_t* bottom, unsigned short* fx,
                                                       unsigned short* fy, const FixRect* bounds,
                                                       long shift) {
  composite_neighborhood(doc, x, y, top, bottom, fx, fy, {.stop = stop, .bounds = bounds, .shift = shift});
}

uint32_t pb_get_tmap_composited(canvas* doc, long x, long y) {
  return pb_get_tmap_composited_below_floater(doc, nullptr, x, y);
}

uint32_t pb_get_tmap_composited_below_floater(canvas* doc, cruiser* stop, long x, long y) {
  // The zeros matter: when the composite returns early, they are what gets blended, and the result
  // is 0.
  uint32_t top[2] = {0, 0}, bottom[2] = {0, 0};
  unsigned short fx = 0, fy = 0;
  pb_get_tmap_composited_neighborhood_below_floater(doc, stop, x, y, top, bottom, &fx, &fy, nullptr, 0);
  return interpolate_neighborhood(top, bottom, fx, fy) & kColourBits;
}
