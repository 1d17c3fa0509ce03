/*
 * Holds the part of the arc slider that does not draw: its attributes, its sizes and its child
 * button and label. Attributes fix the range, the arc's angles and the label's format;
 * `createChildren` later creates the children in the rectangles the twin supplies. The bounds come
 * from the parent's client area, and the sizes are derived from the resulting width.
 */
#include "framework/controls/CurvedSlider.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

#include "framework/AttributeText.h"
#include "framework/ItemFactory.h"
#include "framework/controls/Button.h"
#include "framework/controls/Label.h"
#include "kvcore/strings/KVString.h"

namespace Vonti::Tessary::Framework {
namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

}  // namespace

CurvedSlider::CurvedSlider(IFrameworkObject* parent) : Object(parent) {
  startAngle = std::numbers::pi / 2 - angularWidth / 2 * kDegrees;
  endAngle = std::numbers::pi / 2 + angularWidth / 2 * kDegrees;
  computeSizes();
}

// With a width of 120, u is 4: the channel is 4 wide, the thumb 8 across, the button 12, and the
// label 18 by 7.5. The sizes are not recomputed by themselves when `width` changes.
void CurvedSlider::computeSizes() {
  const double u = double(width) / 30;
  channelWidth = u;
  innerLineWidth = 0.4 * u;
  thumbDiameter = 2 * u;
  thumbRadius = u;
  shadowScale = 1.4;
  outerWidth = 1.4 * thumbDiameter;
  shadowRadius = outerWidth / 2;
  buttonSize = 1.5 * thumbDiameter;
  labelWidth = 2.25 * thumbDiameter;
  labelHeight = 0.9375 * thumbDiameter;
}

void CurvedSlider::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  hasCaption = !caption.empty();
  computeSizes();

  float opacity = 1.0f;
  ReadNumber(Attribute(attributes, "disabled-opacity"), opacity);
  disabledOpacity = std::clamp(opacity, 0.0f, 1.0f);
  liveUpdate = Attribute(attributes, "update") == "live";
  ReadNumber(Attribute(attributes, "min"), minimum);
  ReadNumber(Attribute(attributes, "max"), maximum);
  ReadNumber(Attribute(attributes, "step"), step);
  double position = angularPosition;
  ReadNumber(Attribute(attributes, "angular-pos"), position);
  angularPosition = std::clamp(position, -180.0, 180.0);
  double extent = angularWidth;
  ReadNumber(Attribute(attributes, "angular-width"), extent);
  angularWidth = std::clamp(extent, 10.0, 180.0);
  // The arc is centred on a quarter turn, so an extent of 60 degrees runs from 60 to 120 degrees,
  // stored in radians. `angularPosition` is not part of these angles. They must be worked out
  // again here because the constructor used the default extent.
  startAngle = std::numbers::pi / 2 - angularWidth * kDegrees / 2;
  endAngle = std::numbers::pi / 2 + angularWidth * kDegrees / 2;
  const std::string image = Attribute(attributes, "image");
  imagePath = image.empty() ? std::wstring() : getImagePath(image);

  if (hasCaption) {
    if (Label* shown = getLabelControl()) {
      std::map<std::string, std::string> formatting;
      for (const char* name : {"format", "min", "max", "step", "precision"})
        formatting[name] = Attribute(attributes, name);
      // The qualified call runs just the formatter's part of the attribute reading, not an
      // override in `Label`. The label gets its format here, before `createChildren` creates it
      // with the caption.
      shown->FormatterObject::initializeAttributes(formatting);
    }
  }
  UpdateSliderBounds();
}

Label* CurvedSlider::getLabelControl() {
  // The label is kept after the first success, so attribute reading and `createChildren` work on
  // the same object. After a failure `label` stays null and the next call tries again.
  if (!label) label = dynamic_cast<Label*>(ItemFactory::instance()->createObject("label", getChildHost()));
  return label;
}

void CurvedSlider::UpdateValue(const IDataSource* source) {
  if (hasCaption && label && source) label->setCaption(label->represent(source, nullptr));
}

void CurvedSlider::UpdateSliderBounds() {
  const IFrameworkObject* owner = getParentPtr();
  // Without a parent the previous bounds stay in force.
  if (!owner) return;
  const Rect client = owner->getClientRect();
  x = client.x;
  y = client.y;
  width = client.width;
  height = client.height;
}

void CurvedSlider::UpdateSliderDimensions() {
  // The bounds must come first, since `computeSizes` reads the width they set.
  UpdateSliderBounds();
  computeSizes();
}

void CurvedSlider::createChildren() {
  if (!imagePath.empty()) {
    button = dynamic_cast<Button*>(ItemFactory::instance()->createObject("button", getChildHost()));
    if (button) {
      button->showBackgroundImages(false);
      button->setInactive(true);
      button->setControlSize(kSizeToFit);
      button->setImageAlign(Button::AlignSizeToFit);
      button->create(getDefaultChildButtonRect(), Button::Iconic, nullptr, false);
    }
  }
  if (hasCaption)
    if (Label* shown = getLabelControl()) shown->create(caption, getDefaultChildLabelRect());
}

void CurvedSlider::onEnabledChanged(const IDataSource* source) {
  Object::onEnabledChanged(source);
  const auto* flag = dynamic_cast<const DataSource<bool>*>(source);
  if (!flag) return;
  if (flag->getValue()) enable();
  else disable();
}

// The range is not tested here; a caller has to check `isFixed` first. The flag keeps repeated
// calls from filling the error output.
void CurvedSlider::reportFixedRange() {
  if (fixedReported) return;
  fixedReported = true;
  std::fprintf(stderr,
               "jotterine: the curved slider \"%s\" has the same minimum and maximum (%g); it stays at %g\n",
               getDataSourceName().c_str(), minimum, minimum);
}

}  // namespace Vonti::Tessary::Framework
