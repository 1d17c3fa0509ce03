/*
 * Renders a hue ring with a saturation and lightness triangle inside it, and turns pointer
 * positions back into a packed colour. Rendering passes pixels to the output hooks and also stores
 * the radii, centre and corners that the pointer methods test against, so the geometry must have
 * been computed before a hit can be judged. A picked colour goes to the bound source when there is
 * one, and the source's notice then brings the redraw; without a source the wheel keeps the colour
 * itself.
 */
#include "framework/controls/ColorWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/AttributeText.h"
#include "framework/controls/DrawingTraits.h"
#include "raster/colour/ColourModel.h"

namespace Vonti::Tessary::Framework {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Hue sits in the top byte, then saturation, then lightness, and the lowest byte stays zero. The
// masks wrap instead of clamping (256 becomes 0), so callers must pass 0 to 255.
uint32_t Packed(int hue, int saturation, int lightness) {
  return uint32_t(hue & 0xFF) << 24 | uint32_t(saturation & 0xFF) << 16 | uint32_t(lightness & 0xFF) << 8;
}

// The ring's hue byte at an offset from the centre: 0 straight down, growing clockwise.
int RingHue(double dx, double dy) {
  double f = std::atan2(dx, dy) / kTwoPi;
  // The right half of the ring has a negative dx and so a negative angle; adding a turn brings it
  // into range. Straight left gives 0.25 and hue 64, straight right gives -0.25, then 0.75 and hue
  // 191.
  if (f < 0) f += 1.0;
  return int(f * 255 + 0.5);
}

}  // namespace

ColorWheel::ColorWheel(IFrameworkObject* parent) : Object(parent) {
  // Thirty degrees is half the angle of the equilateral triangle's right-hand corner, so the
  // tangent is the slope of both slanting edges.
  triAngle = std::numbers::pi / 6.0;
  triCos = std::cos(triAngle);
  triSin = std::sin(triAngle);
  triTan = std::tan(triAngle);
}

void ColorWheel::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  ReadNumber(Attribute(attributes, "thickness"), thickness);
  ReadNumber(Attribute(attributes, "alpha-width"), alphaWidth);
  ReadNumber(Attribute(attributes, "angle-width"), angleWidth);
  ReadNumber(Attribute(attributes, "crosshair-radius"), crosshairRadius);
  ReadNumber(Attribute(attributes, "pen-width"), penWidth);
  ReadNumber(Attribute(attributes, "pen-red"), penRed);
  ReadNumber(Attribute(attributes, "pen-green"), penGreen);
  ReadNumber(Attribute(attributes, "pen-blue"), penBlue);
}

void ColorWheel::create() {
  Object::create();
  // A wheel whose "enabled" names no source is as the attribute says (enabled when it has none):
  // it shows its colours at once, not only while the pointer is over it.
  if (!enabledBinding.hasDataSource()) wheelEnabled = enabled;
  if (drawingTraits) drawingTraits->getColor(backgroundColour, IDrawingTraits::kBackground);
}

void ColorWheel::onActivate() {
  Object::onActivate();
  invalidate();
}

void ColorWheel::onDeactivate() {
  Object::onDeactivate();
  invalidate();
}

void ColorWheel::onSourceChanged(const IDataSource* source) {
  const auto* packed = dynamic_cast<const DataSource<unsigned long>*>(source);
  if (!packed) return;
  currentColour.Put(uint32_t(packed->getValue()));
  invalidate();
}

// A source that is not Boolean leaves the wheel's own flag alone. The change reaches beyond this
// control, because the parent's minimum alpha is switched with it.
void ColorWheel::onEnabledChanged(const IDataSource* source) {
  Object::onEnabledChanged(source);
  const auto* flag = dynamic_cast<const DataSource<bool>*>(source);
  if (!flag) return;
  if (flag->getValue()) {
    wheelEnabled = true;
    if (parent) parent->setMinAlpha(enabledParentAlpha);
  } else {
    if (parent) parent->setMinAlpha(disabledParentAlpha);
    wheelEnabled = false;
  }
  invalidate();
}

DataSource<unsigned long>* ColorWheel::colourSource() const {
  return dynamic_cast<DataSource<unsigned long>*>(getDataSource());
}

// The bound source wins over the local copy, which counts only while no source of this type is
// bound.
CPixel ColorWheel::shownColour() const {
  if (const DataSource<unsigned long>* source = colourSource()) return CPixel{uint32_t(source->getValue())};
  return currentColour;
}

void ColorWheel::publishColour() {
  if (DataSource<unsigned long>* source = colourSource()) *source = currentColour.Get();
  else invalidate();
}

// --- geometry and colours ---

void ColorWheel::RenderRing(int size, double ringThickness, double antiAlias, bool colour) {
  const double t = std::max(1.0, ringThickness);
  const double w = std::max(1.0, antiAlias);
  // The margin of 2 keeps the ring off the bitmap's border. With size 200 and thickness 20 the
  // radii are 98 and 78.
  outerRadius = size * 0.5 - 2.0;
  innerRadius = outerRadius - t;
  outerRadius2 = outerRadius * outerRadius;
  innerRadius2 = innerRadius * innerRadius;
  centreColumn = centreRow = int(size * 0.5 + 0.5);
  const double mid = innerRadius + (outerRadius - innerRadius) * 0.5;
  const double half = t * 0.5;
  for (int x = 0; x < size; ++x) {
    for (int y = 0; y < size; ++y) {
      // dx grows to the left, as RingHue expects; MouseDown uses the same signs, so the hue picked
      // is the hue drawn.
      const double dx = centreColumn - x;
      const double dy = y - centreRow;
      const double d2 = dx * dx + dy * dy;
      if (!(innerRadius2 < d2 && d2 < outerRadius2)) continue;
      CPixel rgb = GetRingRGBAtPosition(dx, dy);
      if (!colour) rgb = RGB2Grayscale(rgb);
      // Distance to the nearer rim, which fades the edge. With radii 98 and 78 and a fade width of
      // 2, a pixel at distance 97 has 1 left and gets alpha 127.
      const double e = half - std::fabs(std::sqrt(d2) - mid);
      const int alpha = e >= w ? 255 : int(e / w * 255);
      OutputRingPixel(x, y, alpha, int(pixel_red(rgb.v)), int(pixel_green(rgb.v)), int(pixel_blue(rgb.v)),
                      colour);
    }
  }
}

void ColorWheel::UpdateTrianglePoints(int size, double ringThickness) {
  triCentre = size * 0.5;
  // Four pixels less than the ring's inner side leave the corners 2 pixels short of the ring. With
  // size 200 and thickness 20 the radius is 76, and the corners lie near (62, 166), (176, 100) and
  // (62, 34).
  triRadius = triCentre - ringThickness - 4.0;
  triH = triRadius * triCos;
  triK = triRadius * triSin;
  x1_ = float(triCentre - triK);
  y1_ = float(triCentre + triH);
  x2_ = float(triCentre + triRadius);
  y2_ = float(triCentre);
  x3_ = float(triCentre - triK);
  y3_ = float(triCentre - triH);
}

void ColorWheel::RenderTriangle(int size, double ringThickness, double antiAlias, bool colour) {
  const double w = std::max(1.0, antiAlias);
  const double t = std::max(1.0, ringThickness);
  UpdateTrianglePoints(size, t);
  // The source's hue, read once: looking the source up for every pixel would cost more than
  // the pixel's colour.
  const int hue = int(shownColour().Get() >> 24);
  // Only the triangle's box (a pixel wider each way) can hold pixels that pass the test.
  const int left = std::max(0, int(std::floor(std::min({x1_, x2_, x3_}))) - 1);
  const int right = std::min(size - 1, int(std::ceil(std::max({x1_, x2_, x3_}))) + 1);
  const int top = std::max(0, int(std::floor(std::min({y1_, y2_, y3_}))) - 1);
  const int bottom = std::min(size - 1, int(std::ceil(std::max({y1_, y2_, y3_}))) + 1);
  for (int x = left; x <= right; ++x) {
    for (int y = top; y <= bottom; ++y) {
      if (!IsInTriangle(float(x), float(y))) continue;
      // Vertical distance to the nearer slanting edge, used for the fade in the same way as the
      // ring's distance to its rim.
      const double e = (x2_ - x) * triTan - std::fabs(y - triCentre);
      const int alpha = e >= w ? 255 : int(e * (1 / w) * 255 + 0.5);
      CPixel rgb = hsv2rgb(TriangleColourWithHue(hue, x, y));
      if (!colour) rgb = RGB2Grayscale(rgb);
      OutputTrianglePixel(x, y, alpha, int(pixel_red(rgb.v)), int(pixel_green(rgb.v)), int(pixel_blue(rgb.v)),
                          colour);
    }
  }
}

// Expects the corners in the order lower left, right, upper left, and they must be those of the
// current triangle, since the edge formulas read the stored centre and slope.
void ColorWheel::ClampToTriangle(float& x, float& y, float x1, float y1, float x2, float y2, float x3,
                                 float y3) const {
  // Both side tests must see the point as given; after the box limits below have moved it, they
  // could answer differently.
  const bool belowLower = IsLeftOf(x1, y1, x2, y2, x, y);
  const bool aboveUpper = IsLeftOf(x2, y2, x3, y3, x, y);
  if (x < x1) x = x1;
  if (x > x2) x = x2;
  if (y < y3) y = y3;
  if (y > y1) y = y1;
  // Outside both slanting edges means beyond the right corner, so the point snaps there.
  if (belowLower && aboveUpper) {
    x = x2;
    y = y2;
  } else if (belowLower) {
    // Keeps the column and moves the point vertically onto the edge. With the right corner at
    // (176, 100), a point at (100, 200) ends near (100, 144).
    y = float((x2 - x) * triTan + triCentre);
  } else if (aboveUpper) {
    y = float(triCentre - (x2 - x) * triTan);
  }
}

void ColorWheel::MapXYToTriangle(double x, double y, double& s, double& l) const {
  // At a corner's row the triangle has no width (and a triangle of no height no rows): the colour
  // there is the corner's whatever the saturation, so 0 stands for the quotient of nothing (or
  // of the vertices' rounding to floats).
  constexpr double kNoWidth = 1e-3;
  // The triangle's width at this row: full height at the middle row, shrinking to nothing at the
  // upper and lower corners. Saturation is the share of that width from the left edge, and l runs
  // from 0 at the top to 1 at the bottom.
  const double span = (triH - std::fabs(triCentre - y)) / triTan;
  s = span > kNoWidth ? (x - (triCentre - triK)) / span : 0.0;
  l = triH > 0 ? (y - (triCentre - triH)) / (2 * triH) : 0.0;
}

// Full saturation and middle lightness show the pure hue, whatever colour is currently chosen.
CPixel ColorWheel::GetRingRGBAtPosition(double dx, double dy) const {
  return hsv2rgb(CPixel{Packed(RingHue(dx, dy), 255, 128)});
}

CPixel ColorWheel::GetRingHSVAtPosition(double dx, double dy) const {
  // Turning the hue must not disturb the chosen saturation and lightness, so both bytes are
  // carried over.
  const uint32_t kept = shownColour().Get() & 0x00FFFF00u;
  return CPixel{kept | uint32_t(RingHue(dx, dy) & 0xFF) << 24};
}

CPixel ColorWheel::GetTriangleHSVAtPosition(double x, double y) const {
  return TriangleColourWithHue(int(shownColour().Get() >> 24), x, y);
}

CPixel ColorWheel::TriangleColourWithHue(int hue, double x, double y) const {
  double s = 0, l = 0;
  MapXYToTriangle(x, y, s, l);
  // Lightness is flipped so that the top is light. The right corner gives saturation 255 and
  // lightness 128, the same pure hue as the ring.
  return CPixel{Packed(hue, int(s * 255 + 0.5), int(255 - 255 * l + 0.5))};
}

CPixel ColorWheel::GetTriangleRGBAtPosition(double x, double y) const {
  return hsv2rgb(GetTriangleHSVAtPosition(x, y));
}

// Weights the channels by perceived brightness and drops the fraction: pure red becomes 76.
CPixel ColorWheel::RGB2Grayscale(CPixel rgb) {
  const int g = int(0.299 * pixel_red(rgb.v) + 0.587 * pixel_green(rgb.v) + 0.114 * pixel_blue(rgb.v));
  CPixel grey;
  grey.Init(0, short(g), short(g), short(g));
  return grey;
}

// --- pointer ---

bool ColorWheel::MouseDown(int x, int y) {
  // Whatever an earlier press left behind is cleared first, so a press outside both shapes returns
  // false and changes no colour.
  tracking = draggingRing = draggingTriangle = false;
  const double dx = centreColumn - x;
  const double dy = y - centreRow;
  const double d2 = dx * dx + dy * dy;
  if (innerRadius2 < d2 && d2 < outerRadius2) {
    currentColour = GetRingHSVAtPosition(dx, dy);
    draggingRing = true;
  } else if (IsInTriangle(float(x), float(y))) {
    currentColour = GetTriangleHSVAtPosition(x, y);
    draggingTriangle = true;
  }
  tracking = draggingRing || draggingTriangle;
  if (tracking) publishColour();
  return tracking;
}

bool ColorWheel::MouseDrag(int x, int y) {
  // The shape hit on the press keeps the drag until release. On the ring only the angle counts, so
  // the pointer may leave the band; in the triangle an outside point is first brought back to the
  // edge.
  if (draggingRing) {
    currentColour = GetRingHSVAtPosition(centreColumn - x, y - centreRow);
  } else if (draggingTriangle) {
    float fx = float(x), fy = float(y);
    if (!IsInTriangle(fx, fy)) ClampToTriangle(fx, fy);
    currentColour = GetTriangleHSVAtPosition(fx, fy);
  } else {
    return false;
  }
  publishColour();
  return true;
}

// Nothing is published here, because the press and each drag step have already done so.
bool ColorWheel::MouseUp() {
  tracking = draggingRing = draggingTriangle = false;
  return true;
}

}  // namespace Vonti::Tessary::Framework
