#include "picture/display/DrawPicture.h"

#include <algorithm>

#include "picture/display/BandImaging.h"
#include "picture/display/CompositionOverlay.h"
#include "picture/model/Canvas.h"
#include "picture/display/DisplayArea.h"
#include "picture/display/DisplayBands.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/DisplayChanges.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/records/RectOps.h"
#include "picture/display/TileRasterizer.h"

namespace {

bool Empty(Rect const& r) { return r.top >= r.bottom || r.left >= r.right; }

// Depth is gathered in picture coordinates.
CanvasTransforms identity_view() {
  static CanvasTransforms const view = [] {
    CanvasTransforms t;
    int32_t const centre[2] = {0, 0};
    int32_t const matrix[4] = {0x10000, 0, 0, 0x10000};
    t.Init(centre, centre, 0x10000, matrix);
    return t;
  }();
  return view;
}

// The window rectangle a redraw covers.
Rect window_area(DisplayArea const& area, Rect const* picture_rect) {
  Rect const image = area.GetImageRect();
  if (!picture_rect) return image;
  int32_t corners[8];
  area.GetTransforms().picture_rect_to_window_rect4(picture_rect, corners);
  Rect bounds;
  Rect4Bounds(corners, &bounds);
  Rect out{0, 0, 0, 0};
  if (!sect_rect(bounds, image, &out)) return Rect{0, 0, 0, 0};
  return out;
}

// Shades `band` by the slope of the document's impasto depth. The depth of the band's picture
// area, one pixel wider on the top and left so that every pixel has its upper and left neighbour,
// is gathered in slices that overlap by one row.
bool shade_impasto(canvas* doc, CanvasTransforms const& view, Rect const& band, uint32_t* buffer,
                   BandPlan const& plan, bool aborted, PixelRegion* undrawn) {
  Rect picture_area;
  view.window_rect_to_picture_rect(&band, &picture_area);
  if (!sect_rect(picture_area, Rect{0, 0, doc->height, doc->width}, &picture_area)) return aborted;
  picture_area.top -= 1;
  picture_area.left -= 1;
  int32_t const w1 = picture_area.right - picture_area.left;
  int32_t const slice_rows = plan.depth_capacity / w1;
  if (slice_rows < 2) return aborted;  // too wide for the depth buffer at this zoom
  uint32_t* depth = buffer + plan.depth_offset;
  uint32_t* rowbuf = display_row_buffer(band.right - band.left);
  if (!rowbuf) return aborted;
  CanvasTransforms const flat = identity_view();
  for (int32_t top = picture_area.top;; top += slice_rows - 1) {
    Rect const slice{short(top), picture_area.left,
                     short(std::min<int32_t>(top + slice_rows, picture_area.bottom)), picture_area.right};
    if (doc->ImageDepth(depth, slice, flat, aborted, undrawn, doc)) aborted = true;
    Rect const inner{short(slice.top + 1), short(slice.left + 1), slice.bottom, slice.right};
    Rect window, dest;
    view.picture_rect_to_window_rect(&inner, &window);
    if (!aborted && !Empty(inner) && sect_rect(window, band, &dest)) {
      Point const corner{dest.top, dest.left};
      int32_t origin[2];
      view.window_pixel_to_picture_sample(&corner, origin);
      Rect const bounds{0, 0, short(inner.bottom - inner.top), short(inner.right - inner.left)};
      RasterizeTile(kRasterImpasto, view.window_to_picture, dest, origin, depth + w1 + 1, inner, short(w1),
                    bounds, buffer, band, rowbuf, RasterExtra{nullptr, doc->impasto}, nullptr, 0x10000);
    }
    if (slice.bottom >= picture_area.bottom) break;
  }
  return aborted;
}

}  // namespace

picture* tracing_paper_source(DisplayArea const& area) {
  canvas* doc = area.GetCanvas();
  DisplayHooks const& host = display_hooks();
  picture* source = doc->embedded_clone_source ? doc->embedded_clone_source : clone_source;
  if (!source || source == doc) return nullptr;
  if (!picture_hooks().clone_tracing || !picture_hooks().clone_tracing()) return nullptr;
  int const type = host.clone_type ? host.clone_type() : 0;
  int32_t dh = 0, dv = 0;
  if (host.clone_offset) host.clone_offset(&dh, &dv);
  if (!(type == 0 || (type == 1 && dh == 0 && dv == 0))) return nullptr;
  if (!area.IsBrushLab() && (source->height != doc->height || source->width != doc->width)) return nullptr;
  if (host.current_pattern && host.current_pattern() == source) return nullptr;
  return source;
}

bool draw_picture(DisplayArea const& area, Rect const* picture_rect, PixelRegion* undrawn) {
  canvas* doc = area.GetCanvas();
  // Lens layers waiting for the image under them render first; what they render is drawn too.
  Rect widened{0, 0, 0, 0};
  if (auto update_lens = canvas_hooks().pf_update_lens; update_lens && doc) {
    widened = picture_rect ? *picture_rect : Rect{0, 0, doc->height, doc->width};
    update_lens(doc, &widened, false);
    if (picture_rect) picture_rect = &widened;
  }
  CanvasTransforms const& view = area.GetTransforms();
  DisplayHooks const& host = display_hooks();
  bool const preview = display_settings().colour_managed_preview && host.output_preview;
  picture* const tracing = tracing_paper_source(area);
  bool const impasto = !tracing && doc->plane_valid(kDepthPlane) && doc->impasto && doc->show_impasto;

  Rect const window = window_area(area, picture_rect);
  if (Empty(window)) return false;
  uint32_t* buffer = display_band_buffer();
  if (!buffer) {
    // Nothing could be drawn: all of it waits for a later redraw.
    if (undrawn) undrawn->Add(window);
    return true;
  }
  int32_t const width = window.right - window.left;
  BandPlan const plan = plan_bands(width, window.bottom - window.top, impasto, tracing != nullptr);

  // Every window keeps its own surface: its whole content is visible. Without a window nothing is.
  PixelRegion const visible = area.HasWindow() ? PixelRegion(area.GetContentRect()) : PixelRegion();
  PixelRegion const* const saved_visible = pVisRgn;
  pVisRgn = &visible;
  Rect const clip = area.GetImageRect();
  bool aborted = false;
  // The composition guides go over each band as it reaches the window.
  CompositionOverlay const guides(*doc, view);
  // Bands of a view that the kept composite shows as it stands are sampled straight into the window.
  bool const overlays = host.overlays_shown && host.draw_overlays && host.overlays_shown(area);
  bool const straight = !impasto && !tracing && !preview && area.HasWindow();
  bool written = false;
  for (int32_t top = window.top; top < window.bottom; top += plan.rows) {
    Rect const band{short(top), window.left, short(std::min<int32_t>(top + plan.rows, window.bottom)),
                    window.right};
    int32_t const rows = band.bottom - band.top;
    Rect inside;
    WindowPixels pixels;
    if (straight && !aborted && sect_rect(band, clip, &inside) && area.StraightPixels(inside, &pixels)) {
      StraightRedraw const done = draw_kept_view(doc, view, band, pixels, undrawn);
      if (done == StraightRedraw::kDrawn) {
        if (overlays) host.draw_overlays(area, pixels.first, pixels.stride, pixels.writable);
        draw_text_selection(doc, view, pixels.writable, pixels.first, pixels.stride);
        written = true;
        if (!guides.empty()) guides.Draw(pixels.first, pixels.stride, pixels.writable);
        continue;
      }
      if (done == StraightRedraw::kStopped) {
        aborted = true;
        if (undrawn) undrawn->Add(inside);
        continue;
      }
    }
    if (doc->Image(buffer, band, view, aborted, undrawn, doc)) aborted = true;
    if (impasto) aborted = shade_impasto(doc, view, band, buffer, plan, aborted, undrawn);
    if (tracing) {
      uint32_t* paper = buffer + plan.tracing_offset;
      if (doc->Image(paper, band, view, aborted, undrawn, tracing)) aborted = true;
      blend_tracing_paper(buffer, paper, std::size_t(rows) * width, display_settings().tracing_opacity);
    }
    if (aborted) {
      // Nothing of this band reaches the window, also what was imaged before the stop.
      Rect left;
      if (undrawn && sect_rect(band, clip, &left)) undrawn->Add(left);
      continue;
    }
    if (overlays) host.draw_overlays(area, buffer, width, band);
    draw_text_selection(doc, view, band, buffer, width);
    if (preview) host.output_preview(buffer, width, Rect{0, 0, short(rows), short(width)});
    if (!guides.empty()) guides.Draw(buffer, width, band);
    if (area.HasWindow()) area.CopyBand(buffer, band, clip);
  }
  if (written) area.MarkWritten();
  pVisRgn = saved_visible;
  if (!(host.script_playing && host.script_playing())) area.Flush(window);
  return aborted;
}

bool draw_picture(canvas* doc, Rect const* picture_rect, PixelRegion* undrawn) {
  // A part drawn at once is a part just changed (a stroke's, a text's).
  if (picture_rect) note_display_change(doc, picture_rect);
  if (!doc || !doc->edit_area || !display_hooks().display_area) return false;
  DisplayArea* area = display_hooks().display_area(doc->edit_area);
  return area && draw_picture(*area, picture_rect, undrawn);
}

bool Tessary_draw_picture(canvas* doc, Rect const* picture_rect, PixelRegion* undrawn) {
  return draw_picture(doc, picture_rect, undrawn);
}
