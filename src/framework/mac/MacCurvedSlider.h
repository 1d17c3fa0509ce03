#pragma once
// The window-system twin of `CurvedSlider`, and what the element "curved-slider" makes. A plain
// pane over the parent's client area keeps the value in thousandths; the twin draws the arc
// track and a shaded round thumb itself in cairo, turned around the centre by the angular
// position, maps the pointer along the arc's chord to a value, places the picture button and the
// value label inside the arc, and lets the tool tip show only over the track band.
//
// Geometry is worked out with y upwards in the slider's own rectangle (origin at its lower-left
// corner): the arc is centred on the top of the circle, its minimum at the left end.

#include <cairo.h>

#include "framework/controls/CurvedSlider.h"
#include "framework/mac/MacControls.h"
#include "framework/mac/MacEventHandler.h"

namespace platform {
class ThemeButton;
}

namespace Vonti::Tessary::Framework::Mac {

struct SliderColour {
  double red = 0, green = 0, blue = 0, alpha = 0;
};

class CurvedSlider : public Framework::CurvedSlider, public EventHandler {
 public:
  explicit CurvedSlider(IFrameworkObject* parent) : Framework::CurvedSlider(parent) {}
  // Lifts the tool tip's limit to the band.
  ~CurvedSlider() override;

  void create() override;
  void show() override;
  void hide() override;
  void move(long newX, long newY) override;
  void onParentSizeChanged() override;
  // A `DataSource<long>` (16.16) into the control's thousandths, reversed for a positive turn.
  void onSourceChanged(const IDataSource* source) override;
  void onEnabledChanged(const IDataSource* source) override;
  Rect getDefaultSliderRect() const override { return Rect(x, y, width, height); }
  Rect getDefaultChildButtonRect() const override { return Rect(x, y, long(buttonSize), long(buttonSize)); }
  Rect getDefaultChildLabelRect() const override { return Rect(x, y, long(labelWidth), long(labelHeight)); }
  void UpdateSliderDimensions() override;
  IFrameworkObject* getChildHost() override { return this; }

  platform::Window* getWindowRef() override { return parentWindow(this); }
  platform::Control* getControlRef() const override;
  bool requiresEmbedding() const override { return false; }
  int controlEventHandler(platform::UiEvent& event) override;
  int windowEventHandler(platform::UiEvent& event) override;

  // Points with y upwards in the slider's rectangle; `ThumbHit` takes one already turned back.
  struct PointD {
    double x = 0, y = 0;
  };
  // On the track band (not only the thumb), ends included up to half a thumb's angle.
  bool ThumbHit(PointD p) const;
  // A point in the parent's top-down coordinates, turned around its client area's centre.
  void RotatePoint(PointD& p) const;
  // A window content point into the slider's upward space, turned back by the angular position.
  void UnrotatePoint(PointD& p) const;
  // The pointer (turned back) to a value: the control, the source when released or live, the
  // label, the drawing.
  void UpdateSlider(PointD p, bool release);
  void UpdateSliderColors();
  void UpdateTooltipBounds();
  void PositionChildren();
  void InitSlider();
  // Draws into `cr`, whose origin is the slider's top-left corner.
  void onDraw(cairo_t* cr);
  void DrawChannel(cairo_t* cr);
  void DrawThumb(cairo_t* cr);
  // The control's value changed by other means: into the bound source, then redrawn.
  void onTrack();

  // The control's value in thousandths; what the slider draws and tests by.
  long controlValue() const { return value; }
  double thumbAngle() const;
  double getRadius() const { return radius; }
  double getChordLength() const { return chordLength; }
  double getRadiansPerUnit() const { return radiansPerUnit; }
  PointD minimumEnd() const { return {minimumEndX, minimumEndY}; }
  PointD centre() const { return {centreX, centreY}; }
  // The tool tip's area in window content coordinates.
  Rect getTooltipBounds() const { return tooltipBounds; }
  // Whether a window content point shows the tool tip.
  bool tooltipCovers(long px, long py) const;
  // The slider's rectangle in its window.
  Rect windowRect() const;
  double getOpacity() const { return opacity; }

 private:
  void setControlValue(long thousandths);
  void redraw();
  void showValue(double v);

  ControlSlot<platform::ThemeButton> control;
  long value = 0;
  long controlMinimum = 0;
  long controlMaximum = 0;
  double opacity = 1.0;
  SliderColour shadowStart, shadowEnd, highlightStart, highlightEnd;
  double outlineGrey = 217.0 / 255, trackGrey = 127.0 / 255, insetGrey = 191.0 / 255;
  Rect tooltipBounds;
  // The control whose tool tip is limited to the band (kept apart: the window may take the
  // control first).
  const platform::Control* tagArea = nullptr;
};

}  // namespace Vonti::Tessary::Framework::Mac
