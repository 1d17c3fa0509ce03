/*
 * Ties a slider control, its captions and its value field to one bound value, held in three
 * scales: plain units for the limits, thousandths in the control, and 65536ths in a
 * `DataSource<long>`. `onTrack` carries a drag from the control to the field and source;
 * `onSourceChanged` carries the source's value back to the control and field. The default
 * rectangles are relative to the slider, so `create`, `placeChildren` and `moveAndSize` add its
 * place in the parent before using them.
 */
#include "framework/mac/MacSlider.h"

#include "framework/controls/Label.h"
#include "framework/controls/MaskedEdit.h"
#include "platform/events/ViewDispatch.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

constexpr long kCaptionRow = 18;
constexpr long kFieldWidth = 32;
constexpr long kFieldGap = 8;

}  // namespace

// One end caption is enough to cost the bottom row. A 140 x 60 slider with a caption, end captions
// and a field gives (0, 18, 100, 24).
Rect Slider::getDefaultSliderRect() const {
  const bool captioned = !caption.empty();
  const bool ends = !startTickCaption.empty() || !endTickCaption.empty();
  long h = height;
  if (captioned) h -= kCaptionRow;
  if (ends) h -= kCaptionRow;
  return Rect(0, captioned ? kCaptionRow : 0, showEdit ? width - (kFieldWidth + kFieldGap) : width, h);
}

Rect Slider::getDefaultChildEditRect() const {
  return Rect(width - kFieldWidth, caption.empty() ? 0 : kCaptionRow, kFieldWidth, kCaptionRow);
}

Rect Slider::getDefaultChildLabelRect() const { return Rect(0, 0, width, kCaptionRow); }

Rect Slider::getDefaultStartTickLabelRect() const {
  const Rect s = getDefaultSliderRect();
  return Rect(0, s.y + s.height, showEdit ? width - kFieldWidth : width, kCaptionRow);
}

// At a width of 140 with a field, half is (140 - 32) / 2 = 54, so the caption starts at 54 and is
// 54 wide.
Rect Slider::getDefaultEndTickLabelRect() const {
  const Rect s = getDefaultSliderRect();
  const long half = (showEdit ? width - kFieldWidth : width) / 2;
  return Rect(half, s.y + s.height, half, kCaptionRow);
}

void Slider::create() {
  const Rect r = getDefaultSliderRect();
  const Point at = getLocationRelativeToObject(getParentPtr());
  // An unusable step is reported, and the slider is made all the same.
  if ((ticks || discrete) && stepThousandths() <= 0) reportUnusableStep();
  const short count = tickCount();
  auto made = std::make_unique<platform::SliderView>(
      toPlatformRect(Rect(r.x + at.x, r.y + at.y, r.width, r.height)), int(minimum * 1000),
      int(maximum * 1000), 0, count, ticks && count > 0);
  made->setSize(controlSizeOf(controlSize));
  made->setBackend(currentBackend());
  made->action = [this](platform::SliderView&) { onTrack(); };
  if (platform::SliderView* view = control.make(getWindowRef(), std::move(made))) view->setRefCon(this);
  // The order matters: children must exist before they are placed, and the source's value comes
  // after both, when the control is there to take it. Until then the control stands at 0.
  createChildren();
  placeChildren();
  onSourceChanged(getDataSource());
  Object::create();
}

void Slider::onTrack() {
  if (!control) return;
  const double v = control->value() / 1000.0;
  updateEdit(float(v));
  // Adding 0.5 rounds a positive value to the nearest 65536th: a control value of 500 is 0.5,
  // stored as 32768.
  if (auto* bound = dynamic_cast<DataSource<long>*>(getDataSource())) *bound = long(v * 65536 + 0.5);
}

void Slider::onSourceChanged(const IDataSource* source) {
  // A null source, or one of another type, leaves the control and field untouched.
  const auto* fixed = dynamic_cast<const DataSource<long>*>(source);
  if (!fixed) return;
  // From 65536ths to thousandths, with the fraction dropped: 32768 gives 500.
  long t = long(float(fixed->getValue()) / 65536.0f * 1000.0f);
  if (discrete) {
    const long s = stepThousandths();
    if (s > 0) {
      // Half a step is added before the whole division, which picks the nearest multiple. With a
      // step of 250, 380 becomes 505 / 250 = 2 steps, or 500, while 370 becomes 495 / 250 = 1
      // step, or 250.
      t = ((t + s / 2) / s) * s;
      // The source keeps the snapped value; its notice comes back here and changes nothing more.
      const_cast<DataSource<long>*>(fixed)->setValue(long(t / 1000.0 * 65536 + 0.5));
    } else {
      reportUnusableStep();
    }
  }
  if (control) {
    control->setValueClamped(int(t));
    platform::invalidateControl(*control.get());
  }
  updateEdit(float(t / 1000.0));
}

// Children are positioned in the parent's coordinates, hence the offset. Any of them may be null,
// as when the slider has no caption or no field.
void Slider::placeChildren() {
  const Point at = getLocationRelativeToObject(getParentPtr());
  auto place = [&at](IFrameworkObject* child, const Rect& r) {
    if (child) child->moveAndSize(r.x + at.x, r.y + at.y, r.width, r.height);
  };
  place(captionLabel, getDefaultChildLabelRect());
  place(startTickLabel, getDefaultStartTickLabelRect());
  if (startTickLabel) startTickLabel->setFontStyle(-1, -2);
  place(endTickLabel, getDefaultEndTickLabelRect());
  if (endTickLabel) endTickLabel->setFontStyle(-1, -1);
  place(editControl, getDefaultChildEditRect());
}

void Slider::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  if (control) {
    const Point at = getLocationRelativeToObject(getParentPtr());
    const Rect r = getDefaultSliderRect();
    const int best = control->bestHeight();
    platform::Rect b = control->bounds();
    b.x = int(r.x + at.x);
    // Half the spare height goes above the control: a best height of 20 in a rectangle of 36 puts
    // it 8 below the top. This is done for a plain move too.
    b.y = int(r.y + at.y + (r.height - best) / 2);
    if (newWidth != kNotSet && newHeight != kNotSet) {
      b.width = int(r.width);
      b.height = best;  // centred in its rectangle at its own height
    }
    control->setBounds(b);
    platform::invalidateControl(*control.get());
  }
  placeChildren();
}

void Slider::show() {
  Object::show();
  if (control) control->setShown(true);
  if (captionLabel) captionLabel->show();
  if (editControl) editControl->show();
}

void Slider::hide() {
  Object::hide();
  if (control) control->setShown(false);
  if (captionLabel) captionLabel->hide();
  if (editControl) editControl->hide();
}

void Slider::enable() {
  Object::enable();
  if (control) control->setEnabled(true);
}

void Slider::disable() {
  Object::disable();
  if (control) control->setEnabled(false);
}

}  // namespace Vonti::Tessary::Framework::Mac
