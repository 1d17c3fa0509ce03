/*
 * Draws mosaic tile outlines over the edit area in two ways. Coloured lines go through
 * with_image_pen, which prepares a clipped cairo context on the window's surface and hands it to a
 * callback. Inverted lines go to the window's overlay as polylines. Both take their points from
 * window_points, which maps a tile's fixed-point picture coordinates through the current view, so
 * marks must be drawn again after the view changes.
 */
#include "docwindow/view/MosaicMarks.h"

#include <cairo.h>

#include <vector>

#include "docwindow/view/TsryEditArea.h"
#include "mosaic/MosaicRecords.h"
#include "mosaic/MosaicSession.h"
#include "picture/model/Canvas.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

void with_image_pen(TsryEditArea& area, uint32_t rgb, std::function<void(cairo_t*)> const& draw) {
  platform::Window* window = area.GetWindow();
  if (!window) return;
  Rect clip{};
  clip_image_area(area, &clip);
  platform::Point const origin = platform::contentOrigin(*window);
  platform::CairoContext context(window->surface());
  cairo_t* cr = context;
  // The origin is moved to the content's corner before the clip is set, since both the clip and
  // the caller's points are relative to the content. The context lives only until `draw` returns,
  // so the callback must not keep it.
  cairo_translate(cr, origin.x, origin.y);
  cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  cairo_clip(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, (rgb >> 16 & 255) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0);
  draw(cr);
}

namespace {

constexpr uint32_t kSelectedRed = 0xFF0000;

// The window points of an outline's n + 1 points.
std::vector<Point> window_points(TsryEditArea const& area, tile_boundary const* b) {
  std::vector<Point> out;
  if (!b) return out;
  tile_point const* p = b->pts();
  // Runs up to and including n, so the boundary must hold n + 1 points. A null boundary gives an
  // empty list, which the callers pass over.
  for (int i = 0; i <= b->n; ++i) {
    int32_t at[2] = {p[i].x, p[i].y};
    Point w{};
    area.picture_fixed_to_window_point(at, &w);
    out.push_back(w);
  }
  return out;
}

// Outlines drawn with the normal pen, clipped to the image area.
template <class Each>
void draw_outlines(TsryEditArea& area, uint32_t rgb, Each each) {
  with_image_pen(area, rgb, [&](cairo_t* cr) {
    each([&](mosaic_tile const* t) {
      std::vector<Point> const pts = window_points(area, t->outline);
      if (pts.size() < 2) return;
      // The half pixel puts the line on pixel centres: at h 10 a line one pixel wide covers 10 to
      // 11 instead of straddling two columns.
      cairo_move_to(cr, pts[0].h + 0.5, pts[0].v + 0.5);
      for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].h + 0.5, pts[i].v + 0.5);
      cairo_stroke(cr);
    });
  });
}

// Every tile's outline or outset inverted in the overlay.
void invert_all(TsryEditArea& area, bool outsets) {
  platform::Window* window = area.GetWindow();
  canvas* doc = area.GetCanvas();
  if (!window || !doc) return;
  Rect image{};
  clip_image_area(area, &image);
  platform::Point const origin = platform::contentOrigin(*window);
  // The overlay works from the window's origin, not the content's, so the offset is added to the
  // clip here and to each point below.
  platform::Rect const clip{origin.x + image.left, origin.y + image.top, image.right - image.left,
                            image.bottom - image.top};
  queue* tiles = tile_list(doc);
  // The list is a ring whose head is not a tile; an empty list points back to the head and the
  // loop doesn't run.
  for (queue* q = tiles->next; q != tiles; q = q->next) {
    auto* t = static_cast<mosaic_tile*>(q);
    std::vector<platform::Point> line;
    for (Point p : window_points(area, outsets ? t->outset : t->outline))
      line.push_back({origin.x + p.h, origin.y + p.v});
    if (line.size() >= 2) window->overlay().drawPolyline(line, false, clip);
  }
}

}  // namespace

void show_selected_tiles(TsryEditArea& area) {
  canvas* doc = area.GetCanvas();
  if (!doc || !mosaic_session().doing_mosaic) return;
  queue* tiles = tile_list(doc);
  draw_outlines(area, kSelectedRed, [&](auto draw) {
    for (queue* q = tiles->next; q != tiles; q = q->next)
      if (auto* t = static_cast<mosaic_tile*>(q); t->flags & kTileSelected) draw(t);
  });
}

void show_single_tile(TsryEditArea& area, mosaic_tile const* t) {
  if (t) draw_outlines(area, kSelectedRed, [&](auto draw) { draw(t); });
}

void erase_single_tile(TsryEditArea& area, mosaic_tile const* t) {
  canvas* doc = area.GetCanvas();
  // Paints over the line in the paper colour instead of restoring what lay beneath it. The mask
  // keeps the three colour bytes and drops the top one.
  if (t && doc) draw_outlines(area, doc->paper_color & 0xFFFFFF, [&](auto draw) { draw(t); });
}

void show_outsets(TsryEditArea& area) { invert_all(area, true); }
void show_boundaries(TsryEditArea& area) { invert_all(area, false); }
