/*
 * Paints a hue ring with a saturation and lightness triangle through cairo, and passes mouse input
 * on to the base class for picking. A draw event leads to OnDraw, which refreshes the bounds, then
 * the cached images, then paints; each step relies on the one before. The base class's renderers
 * hand their pixels back through the two Output methods, which store them with put. Mouse events
 * come from the window rather than the pane, so windowEventHandler filters them and toLocal
 * converts their coordinates.
 */
#include "framework/mac/MacColorWheel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "platform/controls/View.h"
#include "platform/events/ViewDispatch.h"
#include "raster/colour/ColourModel.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

const EventTypeList kWheelWindowEvents = {
    {platform::kClassMouse, platform::kMouseDown},
    {platform::kClassMouse, platform::kMouseUp},
    {platform::kClassMouse, platform::kMouseDragged},
};

// (int)(component * alpha / 255 + 0.5) in whole numbers: the quotient never lies on a half, so
// the two agree exactly.
int Premultiplied(int component, int alpha) { return (2 * component * alpha + 255) / 510; }

// Takes colour that is not premultiplied, as cairo expects here: 0x80FF0000 becomes red 1.0 with
// alpha 128/255, about 0.5.
void SetSource(cairo_t* cr, std::uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0);
}

// A circle's path in the box (x, y, d, d).
void Disc(cairo_t* cr, double x, double y, double d) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + d / 2, y + d / 2, d / 2, 0, kTwoPi);
  cairo_close_path(cr);
}

// cairo borrows the pixels without copying them. Destroying the surface drops only this reference;
// the context's source still holds another, so the pixels must stay alive until another source is
// set, which OnDraw does before it returns.
void DrawImage(cairo_t* cr, std::uint32_t* pixels, int size, double x, double y) {
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                 CAIRO_FORMAT_ARGB32, size, size, size * 4);
  cairo_set_source_surface(cr, surface, x, y);
  cairo_paint(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

ColorWheel::~ColorWheel() { CleanUp(); }

platform::Control* ColorWheel::getControlRef() const { return pane.get(); }

void ColorWheel::create() {
  UpdateBounds();
  auto made = std::make_unique<platform::ThemeButton>(platform::ThemeButton::Kind::Pane,
                                                      toPlatformRect(Rect(left, top, width, height)));
  if (platform::ThemeButton* view = pane.make(getWindowRef(), std::move(made))) {
    view->setShown(true);
    view->setRefCon(this);
    installControlEventHandler(Mac_ControlDrawEvents);
    installWindowEventHandler(kWheelWindowEvents);
  }
  onParentSizeChanged();
  Framework::ColorWheel::create();
}

void ColorWheel::onParentSizeChanged() {
  Object::onParentSizeChanged();
  UpdateBounds();
  if (pane) {
    pane->setBounds(toPlatformRect(Rect(left, top, width, height)));
    invalidate();
  }
}

void ColorWheel::UpdateBounds() {
  const IFrameworkObject* owner = getParentPtr();
  // Without a parent the last bounds stay in force. Otherwise x and y are zero because the wheel
  // fills the parent, while left and top hold the offset used for the pane and for mouse points.
  if (!owner) return;
  const Rect client = owner->getClientRect();
  const Point offset = owner->getChildOffset();
  x = 0;
  y = 0;
  width = client.width;
  height = client.height;
  left = offset.x;
  top = offset.y;
}

Point ColorWheel::squareOffset() const {
  // A 300 by 200 wheel has a side of 200 and starts 50 pixels in from the left and 0 from the top.
  const long side = std::min(width, height);
  return {(width - side) / 2, (height - side) / 2};
}

void ColorWheel::invalidate() {
  if (!pane) return;
  if (platform::Window* window = pane->window(); window && window->visible())
    platform::invalidateControl(*pane.get());
}

void ColorWheel::CleanUp() {
  for (auto& image : images) image.reset();
}

void ColorWheel::put(Image which, int px, int py, int alpha, int red, int green, int blue) {
  std::uint32_t* pixels = images[which].get();
  // Pixels outside the square, or for an image that is not allocated, are dropped, so a buffer
  // must exist before its renderer runs.
  if (!pixels || px < 0 || py < 0 || px >= renderSize || py >= renderSize) return;
  // Colour is scaled by alpha before packing: red 200 at alpha 128 gives (51200 + 255) / 510,
  // which is 100.
  pixels[py * renderSize + px] = std::uint32_t(alpha & 0xFF) << 24 |
                                 std::uint32_t(Premultiplied(red, alpha) & 0xFF) << 16 |
                                 std::uint32_t(Premultiplied(green, alpha) & 0xFF) << 8 |
                                 std::uint32_t(Premultiplied(blue, alpha) & 0xFF);
}

void ColorWheel::OutputRingPixel(int px, int py, int alpha, int red, int green, int blue, bool colour) {
  put(colour ? kColourRing : kGreyRing, px, py, alpha, red, green, blue);
}

void ColorWheel::OutputTrianglePixel(int px, int py, int alpha, int red, int green, int blue, bool colour) {
  put(colour ? kColourTriangle : kGreyTriangle, px, py, alpha, red, green, blue);
}

void ColorWheel::PrepareImages() {
  const long side = std::max(0L, std::min(width, height));
  if (side != renderSize) {
    renderSize = int(side);
    CleanUp();
  }
  const int hue = int(currentColour.Get() >> 24);
  if (hue != triangleHue) {
    triangleHue = hue;
    images[kColourTriangle].reset();
  }
  if (renderSize <= 0) return;
  const std::size_t count = std::size_t(renderSize) * std::size_t(renderSize);
  // Returns true only when it has just allocated the image, so a renderer runs once per image. The
  // buffer starts zeroed, leaving unwritten pixels transparent; a failed allocation leaves null
  // and is tried again at the next draw.
  auto build = [&](Image which) {
    if (images[which]) return false;
    images[which].reset(new (std::nothrow) std::uint32_t[count]());
    return images[which] != nullptr;
  };
  if (build(kColourRing)) RenderRing(renderSize, thickness, alphaWidth, true);
  if (build(kGreyRing)) RenderGrayRing(renderSize, thickness, alphaWidth);
  if (build(kColourTriangle)) RenderTriangle(renderSize, thickness, alphaWidth, true);
  if (build(kGreyTriangle)) RenderGrayTriangle(renderSize, thickness, alphaWidth);
}

void ColorWheel::OnDraw(cairo_t* cr) {
  // The parent's layout may have moved the wheel since: it fills the client area again.
  UpdateBounds();
  PrepareImages();
  if (!cr || !images[kColourRing] || !images[kColourTriangle]) return;
  // Being active or having the wheel enabled is enough for colour; grey needs both to be false.
  const bool grey = !isActive() && !wheelEnabled;
  std::uint32_t swatch;
  if (grey) {
    // The grey swatch repeats the lightness byte: 0x80FF4000 has lightness 0x40 and gives
    // 0xFF404040.
    const std::uint32_t l = (currentColour.Get() >> 8) & 0xFF;
    swatch = 0xFF000000u | l << 16 | l << 8 | l;
  } else {
    swatch = 0xFF000000u | (hsv2rgb(currentColour).Get() & 0x00FFFFFFu);
  }
  const Point offset = squareOffset();
  const double s = renderSize;
  const double ox = double(offset.x), oy = double(offset.y);

  cairo_save(cr);
  SetSource(cr, std::uint32_t(backgroundColour));
  Disc(cr, ox, oy, s);
  cairo_fill(cr);
  DrawImage(cr, images[grey ? kGreyRing : kColourRing].get(), renderSize, ox, oy);
  DrawImage(cr, images[grey ? kGreyTriangle : kColourTriangle].get(), renderSize, ox, oy);

  // The swatch sits left of the triangle, in the band between the ring and the left edge. Its
  // box's lower edge, with y upwards, is c - D/2: mirrored, its top is s - c - D/2.
  const double t = thickness;
  // With thickness 20 and x1_ 60 the band is 40 wide, so the disc is 30 across and starts at ox +
  // 26. A ring that leaves no band gives no swatch.
  const double d = x1_ - t;
  const double diameter = 0.75 * d;
  if (diameter > 0) {
    const double sx = ox + t + d * 0.5 - diameter * 0.5 + 1.0;
    const double sy = oy + s - (triCentre + diameter * 0.5);
    Disc(cr, sx, sy, diameter);
    SetSource(cr, swatch);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.25, 0.25, 0.25, 1.0);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
  }
  DrawSelection(cr, ox, oy);
  cairo_restore(cr);
}

void ColorWheel::DrawSelection(cairo_t* cr, double ox, double oy) {
  const double s = renderSize;
  cairo_set_source_rgba(cr, penRed / 255.0, penGreen / 255.0, penBlue / 255.0, 1.0);
  cairo_set_line_width(cr, penWidth);

  // The hue marker: a piece of the ring between radii a and b, angle-width long across.
  const double a = innerRadius + 1.0;
  const double b = outerRadius - 2.0;
  const int hue = int(currentColour.Get() >> 24);
  // Hue 0 gives 3/2 pi and hue 255 gives -pi/2, the same direction, so both ends of the range meet
  // at the bottom of the ring.
  const double theta = (1.0 - hue / 255.0) * kTwoPi - std::numbers::pi / 2;
  const double m = (2 * a + 2 * b) * 0.5;
  // Law of cosines for two sides of length m with angleWidth opposite: with m 100 and angleWidth
  // 10 the cosine is 0.995 and alpha about 0.1 radians. The clamp below keeps acos from returning
  // NaN when angleWidth exceeds 2 * m.
  const double chord = m != 0 ? (angleWidth * angleWidth - 2 * m * m) / (-2 * m * m) : 1.0;
  const double alpha = std::acos(std::clamp(chord, -1.0, 1.0));
  const double theta1 = theta - alpha / 2, theta2 = theta + alpha / 2;
  // y upwards: the centre row mirrored, and every angle turned the other way.
  const double cx = ox + centreColumn, cy = oy + s - centreRow;
  cairo_new_path(cr);
  cairo_move_to(cr, cx + a * std::cos(theta1), cy - a * std::sin(theta1));
  cairo_line_to(cr, cx + b * std::cos(theta1), cy - b * std::sin(theta1));
  // Negated angles fall from -theta1 to -theta2, hence the negative arc; the inner edge runs back
  // the other way to close the shape. An arc whose radius is not positive is left out.
  if (b > 0) cairo_arc_negative(cr, cx, cy, b, -theta1, -theta2);
  cairo_line_to(cr, cx + a * std::cos(theta2), cy - a * std::sin(theta2));
  if (a > 0) cairo_arc(cr, cx, cy, a, -theta2, -theta1);
  cairo_close_path(cr);
  cairo_stroke(cr);

  // The crosshair at the saturation and lightness, kept alpha-width inside the corners.
  const int saturation = int((currentColour.Get() >> 16) & 0xFF);
  const int lightness = int((currentColour.Get() >> 8) & 0xFF);
  const double h = triH;
  float py = float(y1_ - (1.0 - lightness / 255.0) * 2 * h);
  // The triangle's width at this row shrinks to nothing at the top and bottom corners: with h 50,
  // a row 25 from triCentre and triTan 0.5 the row is 50 wide, and saturation 51 puts the point 10
  // right of x3_.
  float px = float(((h - std::fabs(triCentre - py)) / triTan) * (saturation / 255.0) + x3_);
  const float w = float(alphaWidth);
  ClampToTriangle(px, py, x1_, y1_ - w, x2_ - w, y2_, x3_, y3_ + w);
  const double pxd = ox + px, pyd = oy + s - py;
  const double r = crosshairRadius;
  cairo_new_path(cr);
  cairo_rectangle(cr, pxd - r, pyd - r, 2 * r, 2 * r);
  cairo_move_to(cr, pxd - 3 * r, pyd);
  cairo_line_to(cr, pxd - r, pyd);
  cairo_move_to(cr, pxd, pyd + 3 * r);
  cairo_line_to(cr, pxd, pyd + r);
  cairo_move_to(cr, pxd + r, pyd);
  cairo_line_to(cr, pxd + 3 * r, pyd);
  cairo_move_to(cr, pxd, pyd - r);
  cairo_line_to(cr, pxd, pyd - 3 * r);
  cairo_stroke(cr);
}

Point ColorWheel::toLocal(long px, long py) const {
  const Point offset = squareOffset();
  // A press at 170 with left 20, offset 50 and crosshair radius 4 becomes 96. The row still counts
  // downwards here.
  return {long(double(px - left - offset.x) - crosshairRadius),
          long(double(py - top - offset.y) - crosshairRadius)};
}

int ColorWheel::OnButtonDown(long px, long py) {
  const Point at = toLocal(px, py);
  return MouseDown(int(at.x), int(at.y)) ? platform::kEventHandled : platform::kEventNotHandled;
}

int ColorWheel::OnDrag(long px, long py) {
  const Point at = toLocal(px, py);
  return MouseDrag(int(at.x), int(at.y)) ? platform::kEventHandled : platform::kEventNotHandled;
}

int ColorWheel::OnButtonUp() {
  MouseUp();
  return platform::kEventHandled;
}

int ColorWheel::controlEventHandler(platform::UiEvent& event) {
  if (event.type.eventClass != platform::kClassControl || event.type.kind != platform::kControlDraw)
    return platform::kEventNotHandled;
  OnDraw(event.context);
  return platform::kEventHandled;
}

int ColorWheel::windowEventHandler(platform::UiEvent& event) {
  if (!pane || !pane->shown() || event.type.eventClass != platform::kClassMouse || !event.hasLocation)
    return platform::kEventNotHandled;
  const long px = event.location.x, py = event.location.y;
  switch (event.type.kind) {
    case platform::kMouseDown:
      return OnButtonDown(px, py);
    case platform::kMouseDragged:
      // Without tracking, a drag or release does not belong to the wheel and is left for others to
      // handle.
      return tracking ? OnDrag(px, py) : platform::kEventNotHandled;
    case platform::kMouseUp:
      return tracking ? OnButtonUp() : platform::kEventNotHandled;
    default:
      return platform::kEventNotHandled;
  }
}

}  // namespace Vonti::Tessary::Framework::Mac
