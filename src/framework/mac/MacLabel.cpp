/*
 * Backs a label with a static text control and keeps the two in step. Each change goes to the
 * framework object first and then to the control if there is one, so calls made before create
 * still update the object's state.
 */
#include "framework/mac/MacLabel.h"

#include "framework/mac/TextMetrics.h"
#include "kvcore/strings/KVString.h"
#include "platform/events/ViewDispatch.h"

namespace Vonti::Tessary::Framework::Mac {

// Fades black text towards a grey background, with alpha from 0 to 1 and a background of at most
// 255; larger values would spill into the neighbouring colour bytes. A background of 200 with
// alpha 0.25 gives 200 · 0.75 = 150, so 0xFF969696.
std::uint32_t Label::disabledColour(float alpha, unsigned background) {
  const float a = 1.0f - alpha;
  // The 16-bit component is (int)(B · a · 256); the window draws its high byte.
  const unsigned channel = unsigned(int(float(background) * a * 256.0f)) >> 8;
  return 0xFF000000u | channel << 16 | channel << 8 | channel;
}

void Label::create() {
  const Point at = getLocationRelativeToObject(getParentPtr());
  auto made = std::make_unique<platform::StaticText>(toPlatformRect(Rect(at, Size(width, height))),
                                                     w_to_utf8(caption));
  made->setJustification(textAlignment.isRight() ? platform::TextAlign::Right : platform::TextAlign::Left);
  made->setSize(controlSizeOf(controlSize));
  made->setMultiline(textAlignment.isWrap());
  // Wrapping and truncation exclude each other: a label that does not wrap cuts its text short
  // instead.
  made->setTruncates(!textAlignment.isWrap());
  control.make(getWindowRef(), std::move(made));
  Framework::Label::create();
}

void Label::redraw() {
  if (control) platform::invalidateControl(*control.get());
}

void Label::setCaption(const std::wstring& text) {
  Object::setCaption(text);
  if (control) control->setText(w_to_utf8(text));
  redraw();
}

void Label::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  if (!control) return;
  const Point at = getLocationRelativeToObject(getParentPtr());
  platform::Rect b = control->bounds();
  b.x = int(at.x);
  b.y = int(at.y);
  // Unless both sizes are given, the control keeps its present size and only moves.
  if (newWidth != kNotSet && newHeight != kNotSet) {
    b.width = int(width);
    b.height = int(height);
  }
  control->setBounds(b);
  redraw();
}

void Label::show() {
  Object::show();
  if (control) control->setShown(true);
  redraw();
}

void Label::hide() {
  Object::hide();
  if (control) control->setShown(false);
  redraw();
}

void Label::enable() {
  Object::enable();
  if (!control) return;
  // The text colour is set only when compositing; here it returns to opaque black, undoing the
  // grey from disable.
  if (compositing) control->setColour(0xFF000000);
  control->setEnabled(true);
  redraw();
}

void Label::disable() {
  Object::disable();
  if (!control) return;
  // Palettes do not offer their background yet: the standard one.
  if (compositing) control->setColour(disabledColour(disabledAlpha, kLabelBackground));
  control->setEnabled(false);
  redraw();
}

// Takes -1 for right and 1 for centre; any other number means left. A negative size leaves the
// font size as it is.
void Label::setFontStyle(long size, long justification) {
  if (!control) return;
  control->setJustification(justification == -1  ? platform::TextAlign::Right
                            : justification == 1 ? platform::TextAlign::Center
                                                 : platform::TextAlign::Left);
  if (size >= 0) control->setFontSize(double(size));
  redraw();
}

// Measures the stored caption, so it needs no control.
Size Label::measureCaption() { return TextMetrics::measureString(caption); }

}  // namespace Vonti::Tessary::Framework::Mac
