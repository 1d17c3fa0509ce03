#pragma once
// The colour wheel: a hue ring with a saturation-lightness triangle inside it, bound to a source
// that holds one packed colour (hue << 24 | saturation << 16 | lightness << 8, the form
// `hsv2rgb` reads). The portable part owns the geometry for a rendered square, the mapping
// between positions and colours both ways, the pixel-by-pixel rendering of the ring and the
// triangle (in colour and in grey, each pixel handed to the twin), the pointer and the
// attributes. The window-system twin (`Mac::ColorWheel`, what the element "colorwheel" makes)
// keeps the rendered images and draws them with the swatch and the two marks.
//
// Local pixel space: x to the right, y downwards, (0, 0) the top-left pixel of the square. The
// ring's hue 0 lies straight below the centre and grows clockwise on the screen. A wheel without
// a `DataSource<unsigned long>` renders and picks from its own current colour and writes nowhere.

#include <map>
#include <string>

#include "framework/FrameworkObject.h"
#include "raster/Pixel.h"

namespace Vonti::Tessary::Framework {

class ColorWheel : public Object {
 public:
  // The parent's least opacity while the wheel is disabled, and while it is enabled.
  static constexpr float kDisabledParentAlpha = 0.375f;
  static constexpr float kEnabledParentAlpha = 1.0f;

  explicit ColorWheel(IFrameworkObject* parent);

  // Binds, then takes the palette's background colour; without an enabled source the wheel is
  // enabled as its attribute says.
  void create() override;
  // "thickness", "alpha-width", "angle-width", "crosshair-radius", "pen-width", "pen-red",
  // "pen-green", "pen-blue"; an empty or unreadable text keeps the field.
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  void onActivate() override;
  void onDeactivate() override;
  // A `DataSource<unsigned long>` becomes the current colour; other sources are ignored.
  void onSourceChanged(const IDataSource* source) override;
  long getDefaultNormalWidth() const override { return 100; }
  long getDefaultNormalHeight() const override { return 100; }
  // A Boolean source enables the wheel (the parent's least opacity 1) or disables it (0.375).
  void onEnabledChanged(const IDataSource* source) override;

  // One ring or triangle pixel: coverage 0..255, colour not premultiplied; `colour` false for
  // the grey rendering.
  virtual void OutputRingPixel(int x, int y, int alpha, int red, int green, int blue, bool colour) = 0;
  virtual void OutputTrianglePixel(int x, int y, int alpha, int red, int green, int blue, bool colour) = 0;

  // Rendering into a square of `size` pixels; thickness and alpha width below 1 count as 1.
  void RenderRing(int size, double thickness, double alphaWidth, bool colour);
  void RenderGrayRing(int size, double thickness, double alphaWidth) {
    RenderRing(size, thickness, alphaWidth, false);
  }
  void RenderTriangle(int size, double thickness, double alphaWidth, bool colour);
  void RenderGrayTriangle(int size, double thickness, double alphaWidth) {
    RenderTriangle(size, thickness, alphaWidth, false);
  }
  void UpdateTrianglePoints(int size, double thickness);

  // Point tests; a point on an edge counts as left of it and inside.
  static bool IsLeftOf(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (px - ax) * (by - ay) >= -1e-6f;
  }
  bool IsInTriangle(float x, float y) const {
    return IsLeftOf(x2_, y2_, x1_, y1_, x, y) && IsLeftOf(x1_, y1_, x3_, y3_, x, y) &&
           IsLeftOf(x3_, y3_, x2_, y2_, x, y);
  }
  // Vertex 1 the lower-left corner, 2 the right one, 3 the upper-left; the edge formulas use the
  // wheel's own centre whatever triangle is passed.
  void ClampToTriangle(float& x, float& y, float x1, float y1, float x2, float y2, float x3, float y3) const;
  void ClampToTriangle(float& x, float& y) const { ClampToTriangle(x, y, x1_, y1_, x2_, y2_, x3_, y3_); }
  // s: 0 on the left edge, 1 on the slanted edges; l: 0 at the top corner's row, 1 at the bottom's.
  void MapXYToTriangle(double x, double y, double& s, double& l) const;

  // dx = centre column - x, dy = y - centre row.
  CPixel GetRingRGBAtPosition(double dx, double dy) const;
  CPixel GetRingHSVAtPosition(double dx, double dy) const;
  CPixel GetTriangleHSVAtPosition(double x, double y) const;
  CPixel GetTriangleRGBAtPosition(double x, double y) const;
  // BT.601 weights, truncated, into all three channels.
  static CPixel RGB2Grayscale(CPixel rgb);

  // The pointer in local pixels; true when the press started tracking (or the move was taken).
  bool MouseDown(int x, int y);
  bool MouseDrag(int x, int y);
  bool MouseUp();

  // The packed colour shown: the bound source's value, or the wheel's own without one.
  CPixel shownColour() const;

  // State, for the twin and the tests.
  int getRenderSize() const { return renderSize; }
  double getThickness() const { return thickness; }
  double getAlphaWidth() const { return alphaWidth; }
  double getAngleWidth() const { return angleWidth; }
  double getCrosshairRadius() const { return crosshairRadius; }
  double getPenWidth() const { return penWidth; }
  int getPenRed() const { return penRed; }
  int getPenGreen() const { return penGreen; }
  int getPenBlue() const { return penBlue; }
  double getOuterRadius() const { return outerRadius; }
  double getInnerRadius() const { return innerRadius; }
  int getCentreColumn() const { return centreColumn; }
  int getCentreRow() const { return centreRow; }
  CPixel getCurrentColour() const { return currentColour; }
  bool isTracking() const { return tracking; }
  bool isDraggingRing() const { return draggingRing; }
  bool isDraggingTriangle() const { return draggingTriangle; }
  bool isWheelEnabled() const { return wheelEnabled; }
  unsigned long getBackgroundColour() const { return backgroundColour; }
  // Vertex n (1..3) of the triangle.
  float vertexX(int n) const { return n == 1 ? x1_ : n == 2 ? x2_ : x3_; }
  float vertexY(int n) const { return n == 1 ? y1_ : n == 2 ? y2_ : y3_; }
  double triangleCentre() const { return triCentre; }
  double triangleHeight() const { return triH; }
  double triangleTan() const { return triTan; }

 protected:
  // The source's packed colour when it is a `DataSource<unsigned long>`; null otherwise.
  DataSource<unsigned long>* colourSource() const;
  // The picked colour into the source, or, without one, onto the wheel at once.
  void publishColour();
  // The triangle's packed colour at a position, for a given hue.
  CPixel TriangleColourWithHue(int hue, double x, double y) const;

  int renderSize = 100;
  int triangleHue = -1;
  double thickness = 20.0;
  double alphaWidth = 2.0;
  double outerRadius = 0;
  double innerRadius = 0;
  double outerRadius2 = 0;
  double innerRadius2 = 0;
  double angleWidth = 15.0;
  double crosshairRadius = 2.0;
  double penWidth = 1.51;
  int centreColumn = 0;
  int centreRow = 0;
  int penRed = 0;
  int penGreen = 0;
  int penBlue = 0;
  CPixel currentColour{0};
  bool tracking = false;
  bool draggingRing = false;
  bool draggingTriangle = false;
  bool wheelEnabled = false;
  unsigned long backgroundColour = 0;
  float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, x3_ = 0, y3_ = 0;
  double triRadius = 0;
  double triCentre = 0;
  double triH = 0;
  double triK = 0;
  double triAngle;
  double triCos;
  double triSin;
  double triTan;
  float disabledParentAlpha = kDisabledParentAlpha;
  float enabledParentAlpha = kEnabledParentAlpha;
};

}  // namespace Vonti::Tessary::Framework
