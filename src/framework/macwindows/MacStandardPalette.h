#pragma once
// The standard palette drawn with cairo: a light grey panel against its docked edge, the two
// corners away from the edge rounded, with a soft shadow; 10-pixel strips at its two ends resize
// it. The picture and the outlines are made at the first draw and made anew when the size
// changes.

#include "framework/controls/DrawingTraits.h"
#include "framework/windows/StandardPalette.h"

namespace Vonti::Tessary::Framework::Mac {

class StandardPalette : public Framework::StandardPalette, public PaletteDrawingTraits {
 public:
  explicit StandardPalette(CustomWindow* owner) : Framework::StandardPalette(owner) {}
  ~StandardPalette() override;

  bool dirty(bool force) override;
  // The first end (left or top), the second end (right or bottom), the body, else none.
  WindowPart hitTest(const Point& p) override;
  Rect getResizeBounds() override;
  Rect getClientRect() override;
  void onDraw(cairo_t* context) override;
  const ShapePath* getContentRegion() override { return contentPath; }

  // For tests.
  bool hasPicture() const { return frameImage != nullptr; }
  const RectF& getFirstEnd() const { return firstEnd; }
  const RectF& getSecondEnd() const { return secondEnd; }

 private:
  void release();
  void updateContentRegion();
  void drawBackground(cairo_t* cr, const Rect& bounds);
  cairo_surface_t* DrawPaletteFrame(const RectF& bounds);
  void DrawRoundRectIntoContext(cairo_t* cr, const RectF& f) const;

  cairo_surface_t* frameImage = nullptr;
  RectF firstEnd;
  RectF secondEnd;
  ShapePath* contentPath = nullptr;
  RectF clientRect;
  RectF frameRect;
};

}  // namespace Vonti::Tessary::Framework::Mac
