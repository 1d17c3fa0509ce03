#pragma once
// The window-system twin of `ColorWheel`, and what the element "colorwheel" makes. It keeps four
// rendered images (colour ring, grey ring, colour triangle, grey triangle: premultiplied ARGB32
// squares of the render size), built at the first draw, all dropped when the smaller side of the
// wheel changes and the colour triangle alone when the hue changes. It draws them over a
// background disc with the current-colour swatch, the hue marker and the triangle's crosshair,
// and turns the window's pointer events into the wheel's press, drag and release.
//
// The wheel fills its parent's client area; when that is not square the wheel is drawn square,
// as large as the smaller side, centred. Positions are worked out with y upwards, as the marks
// were designed, and mirrored once into the window's downward y, so the hue marker sits where a
// press picks its hue.

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "framework/controls/ColorWheel.h"
#include "framework/mac/MacControls.h"
#include "framework/mac/MacEventHandler.h"

namespace platform {
class ThemeButton;
}

namespace Vonti::Tessary::Framework::Mac {

class ColorWheel : public Framework::ColorWheel, public EventHandler {
 public:
  enum Image { kColourRing = 0, kColourTriangle = 1, kGreyRing = 2, kGreyTriangle = 3 };

  explicit ColorWheel(IFrameworkObject* parent) : Framework::ColorWheel(parent) {}
  ~ColorWheel() override;

  void create() override;
  void onParentSizeChanged() override;
  // Asks the window to draw the wheel at its next update.
  void invalidate() override;
  void OutputRingPixel(int x, int y, int alpha, int red, int green, int blue, bool colour) override;
  void OutputTrianglePixel(int x, int y, int alpha, int red, int green, int blue, bool colour) override;

  int controlEventHandler(platform::UiEvent& event) override;
  int windowEventHandler(platform::UiEvent& event) override;
  platform::Window* getWindowRef() override { return parentWindow(this); }
  platform::Control* getControlRef() const override;
  bool requiresEmbedding() const override { return false; }

  // The wheel's place in its window (the parent's client area).
  void UpdateBounds();
  void CleanUp();
  // Brings the images up to date: the render size, the hue, the missing images.
  void PrepareImages();
  // Draws into `cr`, whose origin is the wheel's top-left corner.
  void OnDraw(cairo_t* cr);
  void DrawSelection(cairo_t* cr, double left, double top);
  // Window content points; kEventHandled when the wheel took them.
  int OnButtonDown(long x, long y);
  int OnDrag(long x, long y);
  int OnButtonUp();

  // One image's pixels (render size squared words, 0xAARRGGBB premultiplied); null while it is
  // not built.
  const std::uint32_t* image(Image which) const { return images[which].get(); }
  // Where the drawn square starts inside the wheel's rectangle (centring a wheel that is not
  // square).
  Point squareOffset() const;
  Rect getWheelRect() const { return Rect(left, top, width, height); }

 private:
  void put(Image which, int x, int y, int alpha, int red, int green, int blue);
  // The window point in the wheel's local pixels.
  Point toLocal(long x, long y) const;

  ControlSlot<platform::ThemeButton> pane;
  std::unique_ptr<std::uint32_t[]> images[4];
  long left = 0;
  long top = 0;
};

}  // namespace Vonti::Tessary::Framework::Mac
