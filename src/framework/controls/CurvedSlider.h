#pragma once
// A slider whose track is an arc along the edge of the circle that fills its parent. The slider
// always covers its parent's client area and can be turned around its centre ("angular-pos",
// degrees, clockwise on the screen); "angular-width" is the arc's extent. A small picture button
// and a label showing the formatted value sit inside the arc at its middle. The value lives in
// the bound source as 16.16 fixed point. Drawing, hit tests and tracking belong to the twin
// (`Mac::CurvedSlider`, what the element "curved-slider" makes).
//
// Dimensions follow the width: u = width / 30; the channel is u wide, the thumb 2u across.

#include <map>
#include <string>

#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

class Button;
class Label;

class CurvedSlider : public Object {
 public:
  explicit CurvedSlider(IFrameworkObject* parent);

  // "disabled-opacity" (0..1), "update", "min", "max", "step", "angular-pos" (-180..180),
  // "angular-width" (10..180), "image"; with a caption the label's formatter takes "format",
  // "min", "max", "step" and "precision".
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  PaletteProxyType getProxyType() override { return PaletteProxyType::kFixed; }
  // A Boolean source enables or disables the slider.
  void onEnabledChanged(const IDataSource* source) override;

  // The picture button (with an image) and the value label (with a caption).
  virtual void createChildren();
  virtual Rect getDefaultSliderRect() const = 0;
  virtual Rect getDefaultChildButtonRect() const = 0;
  virtual Rect getDefaultChildLabelRect() const = 0;
  // The label shows the source's value through its formatter; nothing without a caption.
  virtual void UpdateValue(const IDataSource* source);
  virtual void UpdateSliderDimensions();
  // The slider's rectangle becomes its parent's client rectangle.
  virtual void UpdateSliderBounds();
  virtual IFrameworkObject* getChildHost() = 0;

  // The value label, made as a "label" child of the child host when first asked for.
  Label* getLabelControl();

  // What the attributes set, and the dimensions, for the twin and the tests.
  bool isLiveUpdate() const { return liveUpdate; }
  bool isTracking() const { return tracking; }
  double getMinimum() const { return minimum; }
  double getMaximum() const { return maximum; }
  double getStep() const { return step; }
  double getAngularPosition() const { return angularPosition; }
  double getAngularWidth() const { return angularWidth; }
  double getStartAngle() const { return startAngle; }
  double getEndAngle() const { return endAngle; }
  double getThumbDiameter() const { return thumbDiameter; }
  double getThumbRadius() const { return thumbRadius; }
  double getChannelWidth() const { return channelWidth; }
  double getButtonSize() const { return buttonSize; }
  double getLabelWidth() const { return labelWidth; }
  double getLabelHeight() const { return labelHeight; }
  float getDisabledOpacity() const { return disabledOpacity; }
  const std::wstring& getImagePathName() const { return imagePath; }
  Button* getButton() const { return button; }
  Label* getLabel() const { return label; }
  bool hasCaptionLabel() const { return hasCaption; }
  // Whether the range is empty (minimum equal to maximum): the slider stays at its minimum.
  bool isFixed() const { return !(maximum != minimum); }

 protected:
  // Says once, per slider, that its range is empty.
  void reportFixedRange();
  // The u-based sizes from the current width.
  void computeSizes();

  bool liveUpdate = false;
  bool tracking = false;
  double minimum = 0.0;
  double maximum = 2.0;
  double step = 1.0;
  double angularPosition = 0.0;
  double angularWidth = 60.0;
  double startAngle;
  double endAngle;
  // The twin's geometry, with y upwards in the slider's own rectangle.
  double radiansPerUnit = 0;
  double thumbShadowOffset = 0;
  double highlightOffsetX = 0;
  double highlightOffsetY = 0;
  double radius = 0;
  double chordLength = 0;
  double arcHeight = 0;
  double centreX = 0;
  double centreY = 0;
  double minimumEndX = 0;
  double minimumEndY = 0;
  double thumbDiameter = 0;
  double thumbRadius = 0;
  double shadowScale = 1.4;
  double outerWidth = 0;
  double shadowRadius = 0;
  double channelWidth = 0;
  double innerLineWidth = 0;
  double buttonSize = 0;
  double labelWidth = 0;
  double labelHeight = 0;
  float enabledOpacity = 1.0f;
  float disabledOpacity = 1.0f;
  std::wstring imagePath;
  Button* button = nullptr;
  Label* label = nullptr;
  bool hasCaption = false;
  bool fixedReported = false;
};

}  // namespace Vonti::Tessary::Framework
