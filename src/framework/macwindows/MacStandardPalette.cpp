/*
 * Computes the layout of a docked palette and paints its panel, shadow and border into a cached
 * image. updateContentRegion derives the frame, the client area and the two end strips from the
 * owner's bounds and dock style, and hitTest reads the results. When dirty reports a change,
 * release drops the image and the content path, and the next drawBackground builds them again.
 */
#include "framework/macwindows/MacStandardPalette.h"

#include <numbers>

#include "framework/windows/CustomWindow.h"
#include "framework/macwindows/PaletteDrawing.h"
#include "platform/surfaces/ShadowBlur.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

// Left and top edges inside, right and bottom outside; an empty rectangle holds nothing.
bool Holds(const RectF& r, const PointF& p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Shrinks on both sides: 100 by 50 inset by 10 and 5 gives 80 by 40. Nothing is clamped, so a
// large inset makes a negative size, which Holds then treats as empty.
RectF Inset(const RectF& r, double dx, double dy) {
  return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

}  // namespace

StandardPalette::~StandardPalette() { release(); }

// Can be called repeatedly, as each pointer is cleared once freed; both the destructor and dirty
// rely on it.
void StandardPalette::release() {
  if (frameImage) cairo_surface_destroy(frameImage);
  frameImage = nullptr;
  delete contentPath;
  contentPath = nullptr;
  clientRect = {};
}

bool StandardPalette::dirty(bool force) {
  const bool changed = Framework::StandardPalette::dirty(force);
  if (changed) release();
  return changed;
}

Rect StandardPalette::getResizeBounds() {
  Rect b = owner_->getDrawingBounds();
  // A negative inflate shrinks the rectangle; the cast drops a fraction of the frame width first.
  b.inflate(-long(frameWidth), -long(frameWidth));
  return b;
}

WindowPart StandardPalette::hitTest(const Point& p) {
  const PointF at = p;
  const bool horizontal = owner_->isDockedHorizontal();
  // The ends come before the body because their strips overlap the client area, and there the end
  // has to win.
  if (Holds(firstEnd, at)) return horizontal ? WindowParts::kLeft : WindowParts::kTop;
  if (Holds(secondEnd, at)) return horizontal ? WindowParts::kRight : WindowParts::kBottom;
  // The path is null after release, so the body is not hit until updateContentRegion has run
  // again.
  if (contentPath && contentPath->contains(at)) return WindowParts::kBody;
  return WindowParts::kNone;
}

Rect StandardPalette::getClientRect() {
  updateContentRegion();
  return Rect(clientRect);
}

// Pushes the frame towards the docked edge so that its border there falls outside the bounds.
// Docked left with bounds 0 to 100 and frameWidth 2, the inset gives x = 5 and width 90, and the
// shift of 6 moves x to -1: the border covers -2 to 0, and 11 units stay free on the right for the
// shadow. Any other dock style leaves the rectangles as they were.
void StandardPalette::updateContentRegion() {
  delete contentPath;
  contentPath = nullptr;
  const RectF b = owner_->getDrawingBounds();
  const double f = frameWidth;
  switch (owner_->getDockStyle()) {
    case Object::kDockRight:
      frameRect = Inset(b, 5, 10);
      frameRect.x += 0.5 * f + 5;
      clientRect = Inset(frameRect, f, f);
      clientRect.x += f;
      firstEnd = {frameRect.x, frameRect.y, frameRect.width, 10};
      secondEnd = {frameRect.x, frameRect.y + frameRect.height - 10, frameRect.width, 10};
      break;
    case Object::kDockLeft:
      frameRect = Inset(b, 5, 10);
      frameRect.x -= 0.5 * f + 5;
      clientRect = Inset(frameRect, f, f);
      clientRect.x = 0;
      firstEnd = {frameRect.x, frameRect.y, frameRect.width, 10};
      secondEnd = {frameRect.x, frameRect.y + frameRect.height - 10, frameRect.width, 10};
      break;
    case Object::kDockTop:
      frameRect = Inset(b, 10, 5);
      frameRect.y -= 0.5 * f + 5;
      clientRect = Inset(frameRect, 2.5 * f, 2.5 * f);
      firstEnd = {frameRect.x, frameRect.y, 10, frameRect.height};
      secondEnd = {frameRect.x + frameRect.width - 10, frameRect.y, 10, frameRect.height};
      break;
    default:
      break;
  }
  contentPath = ShapePath::rect(clientRect);
}

// Rounds only the corners away from the docked edge. Cairo joins the end of one arc to the start
// of the next with a straight line, so the sides between them need no call of their own.
void StandardPalette::DrawRoundRectIntoContext(cairo_t* cr, const RectF& f) const {
  const double r = getCornerRadius();
  const double minX = f.x, minY = f.y, maxX = f.x + f.width, maxY = f.y + f.height;
  constexpr double pi = std::numbers::pi;
  cairo_new_path(cr);
  switch (owner_->getDockStyle()) {
    case Object::kDockLeft:
      cairo_move_to(cr, minX, minY);
      cairo_arc(cr, maxX - r, minY + r, r, 3 * pi / 2, 0);
      cairo_arc(cr, maxX - r, maxY - r, r, 0, pi / 2);
      cairo_line_to(cr, minX, maxY);
      break;
    case Object::kDockRight:
      cairo_move_to(cr, maxX, minY);
      cairo_line_to(cr, maxX, maxY);
      cairo_arc(cr, minX + r, maxY - r, r, pi / 2, pi);
      cairo_arc(cr, minX + r, minY + r, r, pi, 3 * pi / 2);
      break;
    case Object::kDockTop:
      cairo_move_to(cr, minX, minY);
      cairo_line_to(cr, maxX, minY);
      cairo_arc(cr, maxX - r, maxY - r, r, 0, pi / 2);
      cairo_arc(cr, minX + r, maxY - r, r, pi / 2, pi);
      break;
    default:
      break;
  }
  cairo_close_path(cr);
}

// The caller owns the returned surface; here it becomes frameImage, which release destroys.
cairo_surface_t* StandardPalette::DrawPaletteFrame(const RectF& bounds) {
  cairo_surface_t* image = CreateBitmapContext(bounds.width, bounds.height);
  cairo_t* cr = cairo_create(image);
  const double f = frameWidth;
  RectF panel = frameRect;
  // frameRect is in the owner's coordinates, while the image starts at its own 0, 0.
  panel.x -= bounds.x;
  panel.y -= bounds.y;
  DrawRoundRectIntoContext(cr, panel);
  // The shadow goes first, so the fill covers the part of it under the panel; the same path then
  // serves the fill and, through fill_preserve, the border.
  platform::paintPathShadow(cr, 0, 2 * f, f, 0, 0, 0, 0.5);
  cairo_set_source_rgba(cr, 0.85, 0.85, 0.85, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.25, 0.25, 0.25, 1);
  cairo_set_line_width(cr, f);
  cairo_stroke(cr);
  cairo_destroy(cr);
  return image;
}

void StandardPalette::drawBackground(cairo_t* cr, const Rect& b) {
  if (!frameImage) {
    // Must run before DrawPaletteFrame, which reads the frameRect set here.
    updateContentRegion();
    frameImage = DrawPaletteFrame(b);
  }
  DrawImage(cr, frameImage, b);
}

void StandardPalette::onDraw(cairo_t* cr) {
  // Checked before painting, so that an outdated image is dropped and drawBackground makes a new
  // one in this same pass.
  dirty(false);
  const Size m = getMaximumSize();
  ClearAll(cr, double(m.width), double(m.height));
  drawBackground(cr, lastBounds);
}

}  // namespace Vonti::Tessary::Framework::Mac
