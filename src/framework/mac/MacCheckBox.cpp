/*
 * Puts a native check mark behind the two framework classes and keeps both sides in step. Creation
 * builds the mark in the parent's window and subscribes to the toggle question; from then on
 * position, enabled state and value are pushed from the framework object to the mark. Clicks
 * travel the other way, through controlEventHandler. Until creation has found a window there is no
 * mark, and updates then leave the window side alone.
 */
#include "framework/mac/MacCheckBox.h"

#include <algorithm>

#include "framework/mac/TextMetrics.h"
#include "kvcore/strings/KVString.h"
#include "platform/controls/ThemeMetrics.h"
#include "platform/events/ViewDispatch.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

const EventTypeList kMarkEvents = {{platform::kClassControl, platform::kControlGetAutoToggleValue}};

bool isToggleAsk(const platform::UiEvent& event) {
  return event.type.eventClass == platform::kClassControl &&
         event.type.kind == platform::kControlGetAutoToggleValue;
}

// Both twins: the mark in the parent's window at the object's place, with the caption and size.
template <class Twin>
platform::CheckMark* makeMark(Twin& twin, ControlSlot<platform::CheckMark>& slot,
                              platform::CheckMark::Kind kind, const std::wstring& caption,
                              Object::ControlSizes size) {
  const Point at = twin.getLocationRelativeToObject(twin.getParentPtr());
  const Rect r = twin.getObjectRect();
  auto made = std::make_unique<platform::CheckMark>(kind, toPlatformRect(Rect(at, Size(r.width, r.height))),
                                                    w_to_utf8(caption));
  made->setSize(controlSizeOf(size));
  // Without a window the slot returns null and the new mark is destroyed, so no handler is
  // installed and the twin lives on without a mark.
  platform::CheckMark* mark = slot.make(twin.getWindowRef(), std::move(made));
  if (mark) {
    twin.installControlEventHandler(kMarkEvents);
    mark->setShown(true);
  }
  return mark;
}

// Reads the place back from the object, so the object must already have moved. The size is copied
// only when both dimensions were given: with width 120 and height kNotSet the mark moves but keeps
// its old size.
void placeMark(const Object& object, platform::CheckMark* mark, long newWidth, long newHeight) {
  if (!mark) return;
  const Point at = object.getLocationRelativeToObject(object.getParentPtr());
  platform::Rect b = mark->bounds();
  b.x = int(at.x);
  b.y = int(at.y);
  if (newWidth != kNotSet && newHeight != kNotSet) {
    b.width = int(object.getObjectRect().width);
    b.height = int(object.getObjectRect().height);
  }
  mark->setBounds(b);
  platform::invalidateControl(*mark);
}

void enableMark(platform::CheckMark* mark, bool on) {
  if (!mark) return;
  mark->setEnabled(on);
  platform::invalidateControl(*mark);
}

}  // namespace

// Check box.

void CheckBox::create() {
  makeMark(*this, mark, platform::CheckMark::Kind::CheckBox, caption, controlSize);
  Object::create();
}

void CheckBox::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  placeMark(*this, mark.get(), newWidth, newHeight);
}

Size CheckBox::measureCaption() {
  Size s = TextMetrics::measureString(caption);
  s.width += platform::themeMetric(platform::ThemeMetric::CheckBoxWidth);
  s.height = std::max<long>(s.height, platform::themeMetric(platform::ThemeMetric::CheckBoxHeight));
  return s;
}

void CheckBox::onSourceChanged(const IDataSource* source) {
  // The cast gives null for a null source as well as for one that holds no Boolean, and in both
  // cases the mark keeps its value.
  const auto* flag = dynamic_cast<const DataSource<bool>*>(source);
  if (!flag || !mark) return;
  mark->setValue(flag->getValue() ? 1 : 0);
  platform::invalidateControl(*mark.get());
}

int CheckBox::controlEventHandler(platform::UiEvent& event) {
  if (!isToggleAsk(event)) return platform::kEventNotHandled;
  auto* flag = dynamic_cast<DataSource<bool>*>(getDataSource());
  if (!flag) return platform::kEventNotHandled;
  *flag = !flag->getValue();
  return platform::kEventHandled;
}

void CheckBox::enable() {
  Object::enable();
  enableMark(mark.get(), true);
}

void CheckBox::disable() {
  Object::disable();
  enableMark(mark.get(), false);
}

// Radio button.

void RadioButton::create() {
  makeMark(*this, mark, platform::CheckMark::Kind::Radio, caption, controlSize);
  Object::create();
}

void RadioButton::setCheck(bool on) {
  // A call made before there is a mark is dropped, not remembered for create.
  if (!mark) return;
  mark->setValue(on ? 1 : 0);
  platform::invalidateControl(*mark.get());
}

// A missing mark reads as unchecked, and so does a value other than 1.
bool RadioButton::isChecked() const { return mark && mark->value() == 1; }

void RadioButton::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  placeMark(*this, mark.get(), newWidth, newHeight);
}

Size RadioButton::measureCaption() { return TextMetrics::measureString(caption); }

int RadioButton::controlEventHandler(platform::UiEvent& event) {
  // Unlike the check box, the answer is not handled even after the option was taken, since
  // claiming the event would keep the mark from turning on by itself.
  if (isToggleAsk(event)) onOptionSelected();
  return platform::kEventNotHandled;
}

void RadioButton::enable() {
  Object::enable();
  enableMark(mark.get(), true);
}

void RadioButton::disable() {
  Object::disable();
  enableMark(mark.get(), false);
}

}  // namespace Vonti::Tessary::Framework::Mac
