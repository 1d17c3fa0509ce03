/*
 * Paints the grid, then the guides, then the origin marker over one band of a redraw, so that
 * later lines cover earlier ones. Guide and origin positions start as 16.16 picture points, pass
 * through the area's transforms to 16.16 window points and end as pixels counted from the band's
 * top left corner. The guide and marker tests run again before drawing, because the drawing
 * helpers follow the guides and rulers pointers unchecked.
 */
#include "docwindow/grids/ViewOverlays.h"

#include "docwindow/grids/BandLines.h"
#include "picture/records/GridDefinition.h"
#include "docwindow/grids/GridLines.h"
#include "picture/display/DisplayArea.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/CanvasTransforms.h"

namespace {

// One pointer for the whole program, so at most one document has the marker at a time.
canvas*& MarkerDocument() {
  static canvas* doc = nullptr;
  return doc;
}

bool GuidesShown(canvas const* doc) {
  guide_record const* g = doc ? doc->guides : nullptr;
  // Each list is a ring closed by its head: a head whose next is itself holds no guides.
  return g && g->shown && (g->vertical.next != &g->vertical || g->horizontal.next != &g->horizontal);
}

// A line between two picture points, in the band's window pixels.
void PictureLine(CanvasTransforms const& view, BandPixels const& band, Rect const& window, int32_t const* a,
                 int32_t const* b, uint32_t colour) {
  double wa[2], wb[2];
  // With a window x of 6586368 in 16.16, which is 100.5, and a band starting at 64, the line gets
  // 36.5.
  view.picture_fixed_to_window_real64(a, wa);
  view.picture_fixed_to_window_real64(b, wb);
  band_line(band, wa[0] / 65536.0 - window.left, wa[1] / 65536.0 - window.top, wb[0] / 65536.0 - window.left,
            wb[1] / 65536.0 - window.top, 1.0, colour);
}

void DrawGuides(canvas const& doc, CanvasTransforms const& view, BandPixels const& band, Rect const& window) {
  // The far ends of the guides in 16.16; a size above 32767 would not fit.
  int32_t const w = int32_t(doc.width) * 65536, h = int32_t(doc.height) * 65536;
  for (queue const* e = doc.guides->vertical.next; e != &doc.guides->vertical; e = e->next) {
    // The loop stops at the head before this cast, since the head is only a link.
    auto const* g = static_cast<one_guide_rec const*>(e);
    int32_t const a[2] = {g->position, 0}, b[2] = {g->position, h};
    PictureLine(view, band, window, a, b, g->color);
  }
  for (queue const* e = doc.guides->horizontal.next; e != &doc.guides->horizontal; e = e->next) {
    auto const* g = static_cast<one_guide_rec const*>(e);
    int32_t const a[2] = {0, g->position}, b[2] = {w, g->position};
    PictureLine(view, band, window, a, b, g->color);
  }
}

// Two lines through the origin across the whole image area, in a colour that shows on white.
void DrawOrigin(DisplayArea const& area, canvas const& doc, BandPixels const& band, Rect const& window) {
  int32_t const o[2] = {doc.rulers->origin_h, doc.rulers->origin_v};
  double w[2];
  area.GetTransforms().picture_fixed_to_window_real64(o, w);
  double const x = w[0] / 65536.0 - window.left, y = w[1] / 65536.0 - window.top;
  Rect const image = area.GetImageRect();
  constexpr uint32_t kMarker = 0x00000000u;
  band_line(band, x, image.top - window.top, x, image.bottom - window.top, 1.0, kMarker);
  band_line(band, image.left - window.left, y, image.right - window.left, y, 1.0, kMarker);
}

}  // namespace

// Only stores the pointer; the marker appears or goes with the area's next redraw.
void show_origin_marker(canvas* doc) { MarkerDocument() = doc; }
canvas* origin_marker_document() { return MarkerDocument(); }

bool view_overlays_shown(DisplayArea const& area) {
  canvas const* doc = area.GetCanvas();
  return doc && (grid_tracing || GuidesShown(doc) || (doc == MarkerDocument() && doc->rulers));
}

void draw_view_overlays(DisplayArea const& area, uint32_t* buffer, long stride, Rect const& band) {
  canvas const* doc = area.GetCanvas();
  if (!doc || !buffer) return;
  render_grid(area, buffer, stride, band);
  BandPixels const pixels{buffer, band.right - band.left, band.bottom - band.top, stride};
  if (GuidesShown(doc)) DrawGuides(*doc, area.GetTransforms(), pixels, band);
  if (doc == MarkerDocument() && doc->rulers) DrawOrigin(area, *doc, pixels, band);
}
