/*
 * Draws the palette from three cached pictures and answers hit tests from outlines made to match
 * them. `onDraw` lets `dirty` release what is out of date; each draw method then makes its picture
 * if the pointer is null and lays it down. The body's outline can also be made without drawing,
 * when `getClientRect` is asked. The pictures and outlines are owned here until `release`.
 */
#include "framework/macwindows/MacTemporalPalette.h"

#include <numbers>

#include "framework/windows/CustomWindow.h"
#include "framework/macwindows/PaletteDrawing.h"
#include "platform/surfaces/ShadowBlur.h"

namespace Vonti::Tessary::Framework::Mac {

TemporalPalette::~TemporalPalette() { release(); }

// The null pointers left behind are what tells the draw methods and `updateContentRegion` to build
// anew, so a picture and its outline have to go together.
void TemporalPalette::release() {
  for (cairo_surface_t** image : {&ringImage, &closeImage, &pinImage}) {
    if (*image) cairo_surface_destroy(*image);
    *image = nullptr;
  }
  for (ShapePath** path : {&closePath, &pinPath, &contentPath}) {
    delete *path;
    *path = nullptr;
  }
  clientRect = {};
}

bool TemporalPalette::dirty(bool force) {
  const bool changed = Framework::TemporalPalette::dirty(force);
  if (changed) release();
  return changed;
}

Rect TemporalPalette::getResizeBounds() {
  const Rect b = owner_->getDrawingBounds();
  const float s = float(b.height);
  const long side = long(0.8f * s - ringWidth);
  return Rect(long(float(b.x) + 0.1f * s), long(float(b.y) + 0.148f * s), side, side);
}

WindowPart TemporalPalette::hitTest(const Point& p) {
  const PointF at = p;
  // The buttons are tested before the body because they may overlap it. An outline that has not
  // been made yet is passed over.
  if (closePath && closePath->contains(at)) return WindowParts::kClose;
  if (pinPath && pinPath->contains(at)) return WindowParts::kPin;
  if (contentPath && contentPath->contains(at)) return WindowParts::kMove;
  return findLocation(p);
}

Rect TemporalPalette::getClientRect() {
  updateContentRegion();
  return Rect(clientRect);
}

void TemporalPalette::updateContentRegion() {
  const Rect b = owner_->getDrawingBounds();
  if (contentPath && b == contentBounds && ringWidth == contentRing) return;
  delete contentPath;
  contentBounds = b;
  contentRing = ringWidth;
  const double s = double(b.height);
  // For a height of 500 and a rim of 10, the disc is 400 wide and the box shrinks by 10 on each
  // side to 380. The shift of 0.048 has to match the one in `drawBackground`, or the outline would
  // miss the picture.
  RectF box{0.1 * s + b.x, 0.1 * s + b.y + 0.048 * s, 0.8 * s, 0.8 * s};
  box.x += ringWidth;
  box.y += ringWidth;
  box.width -= 2.0 * ringWidth;
  box.height -= 2.0 * ringWidth;
  clientRect = box;
  contentPath = ShapePath::ellipseIn(clientRect);
}

// The caller owns the returned surface. A radius of 0.4 s leaves a tenth of the picture free on
// each side for the shadow and for the outer half of the rim, since the stroke is centred on the
// circle.
cairo_surface_t* TemporalPalette::drawRing(double s, double width, double offset) {
  cairo_surface_t* image = CreateBitmapContext(s, s);
  cairo_t* cr = cairo_create(image);
  const double radius = 0.4 * s;
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.5 * s, 0.5 * s, radius, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  platform::paintPathShadow(cr, 0, offset, width, 0, 0, 0, 0.5);
  cairo_set_source_rgba(cr, 0.85, 0.85, 0.85, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.25, 0.25, 0.25, 1);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_destroy(cr);
  return image;
}

void TemporalPalette::drawBackground(cairo_t* cr, const Rect& b) {
  const double s = double(b.height);
  if (!ringImage) {
    ringImage = drawRing(s, ringWidth, 2.0 * ringWidth);
    updateContentRegion();
  }
  DrawImage(cr, ringImage, {double(b.x), double(b.y) + 0.048 * s, s, s});
}

void TemporalPalette::drawClose(cairo_t* cr, const RectF& r) {
  const double s = r.height;
  const RectF box{r.x + 0.7 * s, r.y + 1.36 * s, s, s};
  if (!closeImage) {
    closeImage = drawRing(s, 0.06 * s, 0.075 * s);
    cairo_t* c = cairo_create(closeImage);
    const double a = 0.32 * s, d = 0.3535 * s;
    cairo_set_source_rgba(c, 0.25, 0.25, 0.25, 1);
    cairo_set_line_width(c, 0.1 * s);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(c, a, a);
    cairo_line_to(c, a + d, a + d);
    cairo_move_to(c, a + d, a);
    cairo_line_to(c, a, a + d);
    cairo_stroke(c);
    cairo_destroy(c);
    delete closePath;
    // This circle of 0.8 s is the disc that `drawRing` makes with its radius of 0.4 s, so the
    // shadow around it takes no clicks.
    closePath = ShapePath::ellipseIn({box.x + 0.1 * s, box.y + 0.1 * s, 0.8 * s, 0.8 * s});
  }
  DrawImage(cr, closeImage, box, closeAlpha);
}

void TemporalPalette::drawPin(cairo_t* cr, const RectF& r) {
  const double s = r.height;
  const double w = double(owner_->getDrawingWidth());
  const RectF box{r.x + (w - s) / 2, r.y + 0.05 * s, s, s};
  if (!pinImage) {
    pinImage = drawRing(s, 0.06 * s, 0.075 * s);
    cairo_t* c = cairo_create(pinImage);
    cairo_set_source_rgba(c, 0.25, 0.25, 0.25, 1);
    cairo_set_line_width(c, 0.1 * s);
    // The mark is part of the cached picture, so a change of `pinned` shows only once the picture
    // has been released; the opacity is applied at each draw.
    if (pinned) {
      cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(c, 0.5 * s, 0.275 * s);
      cairo_line_to(c, 0.5 * s, 0.725 * s);
    } else {
      cairo_new_sub_path(c);
      cairo_arc(c, 0.5 * s, 0.5 * s, 0.5 * s - 0.275 * s, 0, 2 * std::numbers::pi);
    }
    cairo_stroke(c);
    cairo_destroy(c);
    delete pinPath;
    pinPath = ShapePath::ellipseIn({box.x + 0.1 * s, box.y + 0.1 * s, 0.8 * s, 0.8 * s});
  }
  DrawImage(cr, pinImage, box, pinAlpha);
}

void TemporalPalette::onDraw(cairo_t* cr) {
  dirty(false);
  const Size m = getMaximumSize();
  ClearAll(cr, double(m.width), double(m.height));
  drawBackground(cr, lastBounds);
  Rect r = lastBounds;
  r.scale(double(0.12f));
  drawClose(cr, r);
  drawPin(cr, r);
}

}  // namespace Vonti::Tessary::Framework::Mac
