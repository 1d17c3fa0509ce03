// The ring ghost's overlay window and its drawing: the ring lit from the upper left, the barrel
// rotation marker and the orientation bar, anti-aliased with cairo, at most once a tick.
#include <algorithm>
#include <cmath>

#include "base/Clock.h"
#include "brushlibrary/BrushDefinition.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/brushghost/EnhancedBrushGhost.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/OverlayWindow.h"

namespace {

// Channels run from 0 to 1 and are not premultiplied, which is how cairo takes colour stops.
struct Rgba {
  double r, g, b, a;
};
struct Gradient {
  Rgba light, dark;
};
constexpr Gradient kRingColours{{0.902, 0.902, 0.902, 1}, {0.663, 0.663, 0.663, 1}};
constexpr Gradient kMarkerColours{{1, 1, 1, 1}, {0.663, 0.663, 0.663, 1}};
// The light end has no alpha, so the bar fades in from nothing at the centre to nearly opaque grey
// at its tip.
constexpr Gradient kBarColours{{0, 0, 0, 0}, {0.5, 0.5, 0.5, 0.9}};

double radians(double degrees) { return degrees * M_PI / 180.0; }

platform::Backend* backend() { return window_object_hooks().backend; }

void addStops(cairo_pattern_t* pattern, Gradient const& g) {
  cairo_pattern_add_color_stop_rgba(pattern, 0, g.light.r, g.light.g, g.light.b, g.light.a);
  cairo_pattern_add_color_stop_rgba(pattern, 1, g.dark.r, g.dark.g, g.dark.b, g.dark.a);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
}

// Takes over the pattern and destroys it. It paints everything inside the current clip, so the
// caller must set the clip first.
void fillWith(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_paint(cr);
  cairo_pattern_destroy(pattern);
}

// An ellipse in the rectangle (x, y, w, h); one of no width or height adds nothing.
void addEllipse(cairo_t* cr, double x, double y, double w, double h) {
  // A scale of zero would put the cairo context into an error state, and nothing drawn after it
  // would show.
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  // Without a new sub-path, cairo_arc would draw a line from the previous ellipse to this one.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// The smallest rectangle holding every pixel of `s` that is not clear (empty when none is).
platform::Rect paintedBounds(platform::Surface const& s) {
  // The edges start inside out, so the first painted row sets them all. Right and bottom are
  // exclusive: pixels 3 to 5 of a row give left 3, right 6, width 3.
  int left = s.width(), top = s.height(), right = 0, bottom = 0;
  for (int y = 0; y < s.height(); ++y) {
    std::uint32_t const* row = s.row(y);
    int x0 = 0;
    while (x0 < s.width() && row[x0] == 0) ++x0;
    if (x0 == s.width()) continue;
    // This scan needs no lower bound, since the pixel at x0 is known to be painted and stops it.
    int x1 = s.width();
    while (row[x1 - 1] == 0) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
    top = std::min(top, y);
    bottom = y + 1;
  }
  if (left >= right) return platform::Rect{};
  return platform::Rect{left, top, right - left, bottom - top};
}

}  // namespace

CMacEnhancedBrushGhost::CMacEnhancedBrushGhost(TsryEditArea* a) : CEnhancedBrushGhost(a) {}

CMacEnhancedBrushGhost::~CMacEnhancedBrushGhost() { CMacEnhancedBrushGhost::dispose(); }

// The orientation bar's length at a tilt of 65; drawWindow scales it in proportion. Radii of 20
// and 10 give 44, unless the minimum is larger.
float CMacEnhancedBrushGhost::getMaxIndicatorLength() {
  return std::max(kMinOrientationLength, 2.2f * std::max(radiusX, radiusY));
}

bool CMacEnhancedBrushGhost::createWindow() {
  platform::Backend* b = backend();
  if (!b) return false;
  initRadius();
  estimateWindowSize(windowWidth, windowHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return false;
  try {
    window_ = std::make_unique<platform::OverlayWindow>(b->screen(), int(windowWidth), int(windowHeight));
  } catch (std::exception const&) {
    window_.reset();
    return false;
  }
  painted_ = platform::Rect{};
  window_->show(true);
  updateRadius();
  lastDrawTick_ = 0;
  // Lets the drawing below through even if the previous window was drawn in this same tick.
  drewOnce_ = false;
  drawWindow();
  return true;
}

// The rectangle is taken while the window still exists, and presented once it is gone so that the
// ring leaves the screen. A second call does nothing.
void CMacEnhancedBrushGhost::dispose() {
  if (!window_) return;
  const platform::Rect was = paintedOnScreen();
  window_.reset();
  if (platform::Backend* b = backend()) b->present(was);
}

platform::Rect CMacEnhancedBrushGhost::paintedOnScreen() const {
  if (!window_) return platform::Rect{};
  const platform::Rect b = window_->bounds();
  return platform::Rect{b.x + painted_.x, b.y + painted_.y, painted_.width, painted_.height};
}

// Takes a point in the document window's content and centres the overlay on it in screen
// coordinates. The picture is not redrawn, only moved.
void CMacEnhancedBrushGhost::move(WinPoint p) {
  if (!window_ || !area || !area->GetWindow()) return;
  BrushDefinition const& brush = BrushSubstitution::instance().getCurrentBrush();
  double x = p.x, y = p.y;
  if (brush.is_deformable_brush()) {
    x = bristleOffsetX + p.x;
    y = p.y - bristleOffsetY;
  } else if (brush.is_palette_knife_brush()) {
    x = std::trunc(p.x - radiusX);
  }
  platform::Window const& doc = *area->GetWindow();
  const platform::Point origin = platform::contentOrigin(doc);
  x += doc.bounds().x + origin.x;
  y += doc.bounds().y + origin.y;
  // The rest of the window is clear: only the ring's old and new places change on the screen.
  const platform::Rect was = paintedOnScreen();
  // Read before the window is shown below: a hidden window has left nothing to wipe at its old
  // place.
  const bool wasShown = window_->shown();
  window_->moveTo(platform::Point{int(x - windowWidth * 0.5), int(y - windowHeight * 0.5)});
  window_->show(true);
  if (platform::Backend* b = backend()) {
    if (wasShown) b->present(was);
    b->present(paintedOnScreen());
  }
}

void CMacEnhancedBrushGhost::hideWindow() {
  // The painted rectangle is kept while hidden, so move can show the same picture again without a
  // drawing.
  if (!window_ || !window_->shown()) return;
  window_->show(false);
  if (platform::Backend* b = backend()) b->present(paintedOnScreen());
}

void CMacEnhancedBrushGhost::redrawWindow() {
  if (window_) drawWindow();
}

bool CMacEnhancedBrushGhost::drawWindow() {
  const std::uint64_t now = platform::clock().ticks();
  // A second request within a tick is dropped, not queued. drewOnce_ is needed because
  // lastDrawTick_ starts at 0, which would otherwise refuse a first drawing at tick 0.
  if (!window_ || (drewOnce_ && now <= lastDrawTick_)) return false;
  platform::Surface& surface = window_->surface();
  {
    // The context lives only in this block, so it is gone before paintedBounds reads the pixels.
    platform::CairoContext context(surface);
    cairo_t* cr = context;
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    // The origin at the window's centre, y pointing up.
    cairo_translate(cr, windowWidth * 0.5, windowHeight * 0.5);
    cairo_scale(cr, 1, -1);
    const bool squeezed = ghost_brush_squeezed(BrushSubstitution::instance().getCurrentBrush());

    const float nib = getNibRotation();
    cairo_save(cr);
    // With y pointing up, a positive cairo rotation runs anticlockwise on the screen; the minus
    // makes these angles clockwise.
    if (shouldRotateNib(nib)) cairo_rotate(cr, -radians(nib));
    // The ring: between the footprint's ellipse and the same inset by the ring's thickness.
    cairo_save(cr);
    if (squeezed) cairo_rotate(cr, -radians(bearing));
    cairo_new_path(cr);
    addEllipse(cr, -radiusX, -radiusY, 2 * radiusX, 2 * radiusY);
    addEllipse(cr, -radiusX + kRingThickness, -radiusY + kRingThickness, 2 * (radiusX - kRingThickness),
               2 * (radiusY - kRingThickness));
    // Both ellipses run the same way, so the winding rule would fill the hole too. When the
    // footprint is too small for the inset, addEllipse skips it and the ring becomes a solid
    // ellipse.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // The clip keeps its shape once set, so turning back here affects only the gradient: the light
    // does not follow the bearing, though it still follows the nib rotation.
    if (squeezed) cairo_rotate(cr, radians(bearing));
    // Lit from the upper left.
    cairo_pattern_t* ring = cairo_pattern_create_linear(-radiusX, radiusY, radiusX, -radiusY);
    addStops(ring, kRingColours);
    fillWith(cr, ring);
    cairo_restore(cr);
    if (shouldDisplayMarker() && shouldRotateNib(rotation)) {
      cairo_save(cr);
      // The middle of the ring's thickness at the top of the ellipse, inside the nib rotation, so
      // the marker travels round with it.
      cairo_translate(cr, 0, radiusY - kRingThickness / 2);
      cairo_new_path(cr);
      cairo_arc(cr, 0, 0, kMarkerDiameter / 2, 0, 2 * M_PI);
      cairo_clip(cr);
      // The gradient's outer circle has twice the dot's radius, so the dot's edge stops short of
      // the darkest grey.
      cairo_pattern_t* marker = cairo_pattern_create_radial(-1.5, 1.2, 0, 0, 0, kMarkerDiameter);
      addStops(marker, kMarkerColours);
      fillWith(cr, marker);
      cairo_restore(cr);
    }
    cairo_restore(cr);

    if (shouldDisplayOrientation()) {
      const double half = kOrientationBarWidth / 2;
      // With a maximum of 44, a tilt of 32.5 gives 22. The bar is never shorter than it is wide,
      // so an upright pen still gets a round dot.
      const double length = std::max(double(kOrientationBarWidth), getMaxIndicatorLength() * tilt / 65.0);
      cairo_save(cr);
      cairo_rotate(cr, -radians(bearing));
      cairo_new_path(cr);
      // The round caps overlap the rectangle; under the even-odd rule left by the ring's style of
      // fill, the overlaps would be holes.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      cairo_rectangle(cr, -half, -half, length, kOrientationBarWidth);
      cairo_new_sub_path(cr);
      cairo_arc(cr, -half, 0, half, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, length - half, 0, half, 0, 2 * M_PI);
      cairo_clip(cr);
      cairo_pattern_t* bar = cairo_pattern_create_linear(0, 0, length, 0);
      addStops(bar, kBarColours);
      fillWith(cr, bar);
      cairo_restore(cr);
    }
  }
  window_->drawn();
  lastDrawTick_ = now;
  drewOnce_ = true;
  ++drawings_;
  // What the last drawing painted goes as well as what this one paints.
  const platform::Rect was = paintedOnScreen();
  // Must follow the reading of the old rectangle, which is worked out from painted_.
  painted_ = paintedBounds(surface);
  if (platform::Backend* b = backend()) {
    if (window_->shown()) b->present(was);
    b->present(paintedOnScreen());
  }
  return true;
}
