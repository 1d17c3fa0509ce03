#pragma once
// The temporal palette drawn with cairo: a grey disc with a dark rim and a soft shadow, a close
// button at its upper left and a pin at its top (a bar when pinned, a ring when not). The
// pictures and the hit outlines are made at the first draw and made anew when the size changes.

#include "framework/controls/DrawingTraits.h"
#include "framework/windows/TemporalPalette.h"

namespace Vonti::Tessary::Framework::Mac {

class TemporalPalette : public Framework::TemporalPalette, public PaletteDrawingTraits {
 public:
  explicit TemporalPalette(CustomWindow* owner) : Framework::TemporalPalette(owner) {}
  ~TemporalPalette() override;

  bool dirty(bool force) override;
  // Close, pin, body (move), else the rim by `findLocation`.
  WindowPart hitTest(const Point& p) override;
  Rect getResizeBounds() override;
  Rect getClientRect() override;
  void onDraw(cairo_t* context) override;
  const ShapePath* getContentRegion() override { return contentPath; }

  // A disc of `width`-wide rim inscribed in an s x s picture, its shadow `offset` below it.
  static cairo_surface_t* drawRing(double s, double width, double offset);

  // For tests.
  bool hasPictures() const { return ringImage || closeImage || pinImage; }
  int ringPictureSize() const { return ringImage ? cairo_image_surface_get_width(ringImage) : 0; }
  const ShapePath* getClosePath() const { return closePath; }
  const ShapePath* getPinPath() const { return pinPath; }

 private:
  void release();
  void updateContentRegion();
  void drawBackground(cairo_t* cr, const Rect& bounds);
  void drawClose(cairo_t* cr, const RectF& r);
  void drawPin(cairo_t* cr, const RectF& r);

  cairo_surface_t* ringImage = nullptr;
  cairo_surface_t* closeImage = nullptr;
  cairo_surface_t* pinImage = nullptr;
  ShapePath* closePath = nullptr;
  ShapePath* pinPath = nullptr;
  ShapePath* contentPath = nullptr;
  RectF clientRect;
  // What contentPath was made for: it is asked for many times while the palette is built.
  Rect contentBounds;
  float contentRing = 0;
};

}  // namespace Vonti::Tessary::Framework::Mac
