/*
 * Draws and runs the simple controls of a form: static text, edit field, check box and radio
 * button, slider, pop-up button and separator. The interactive ones install a static handler on
 * their own event target in the constructor, with the object itself as its data. A handler refuses
 * events while the control is disabled or lacks what it needs, otherwise changes the value or text
 * and invalidates the control so that drawLook shows the new state. Drawing uses coordinates that
 * start at the control's top left, whereas event locations are in window content coordinates and
 * tracked pointer positions in screen coordinates, so the handlers convert between them.
 */
#include "platform/controls/FormViews.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/menus/PopupMenu.h"
#include "platform/controls/ThemeMetrics.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/Window.h"

namespace platform {
namespace {

constexpr std::uint32_t kFieldFrame = 0xFF7F7F7F;
constexpr std::uint32_t kFieldFace = 0xFFFFFFFF;
constexpr std::uint32_t kFocusRing = 0xFF5B8BD6;
constexpr std::uint32_t kTrack = 0xFFBDBDBD;
constexpr std::uint32_t kTrackEdge = 0xFF8A8A8A;
constexpr std::uint32_t kThumb = 0xFFF8F8F8;

const std::vector<UiEventType> kClickEvents = {{kClassControl, kControlClick}};
const std::vector<UiEventType> kFieldEvents = {
    {kClassControl, kControlClick}, {kClassKeyboard, kRawKeyDown}, {kClassKeyboard, kRawKeyRepeat}};

// Centres a line of text vertically and returns its baseline: height 22, ascent 11 and descent 3
// give (22 + 11 - 3) / 2 = 15. Rounding down keeps the baseline on a whole pixel.
double baselineFor(const FontSpec& font, int height) {
  const FontMetrics m = fontMetrics(font);
  return std::floor((height + m.ascent - m.descent) / 2);
}

std::uint32_t textColour(const View& view) {
  return view.enabled() ? ThemeColour::kText : ThemeColour::kTextDisabled;
}

// The content point of a screen point of the control's window.
Point localPoint(const Control& control, Point screen) {
  // Without a window there is no content origin to subtract, so the point comes back unchanged.
  if (!control.window()) return screen;
  const Rect content = contentRect(*control.window());
  return {screen.x - content.x, screen.y - content.y};
}

}  // namespace

FontSpec controlFont(ControlSize size) {
  switch (size) {
    case ControlSize::Small:
      return FontSpec{11};
    case ControlSize::Mini:
      return FontSpec{9};
    case ControlSize::Normal:
      // Normal has no fixed size here; it takes the theme's system font size below.
      break;
  }
  return FontSpec{double(themeMetric(ThemeMetric::SystemFontSize))};
}

// Static text.

StaticText::StaticText(Rect bounds, std::string text) : View(bounds), text_(std::move(text)) {}

FontSpec StaticText::font() const {
  FontSpec spec = controlFont(size_);
  // An explicit font size overrides the control size; 0 or less leaves the size from controlFont.
  if (fontSize_ > 0) spec.size = fontSize_;
  return spec;
}

void StaticText::drawLook(cairo_t* cr) {
  const Rect b = bounds();
  const FontSpec spec = font();
  if (multiline_) {
    drawTextBox(cr, text_, Rect{0, 0, b.width, b.height}, spec, colour_, align_);
    return;
  }
  // The width is measured after shortening, so alignment fits the text that is drawn. In a box 100
  // wide, text 40 wide starts at 60 when right-aligned and at 30 when centred.
  const std::string shown = truncate_ ? truncateEnd(text_, b.width, spec) : text_;
  const double w = textWidth(shown, spec);
  const double x = align_ == TextAlign::Right    ? b.width - w
                   : align_ == TextAlign::Center ? std::floor((b.width - w) / 2)
                                                 : 0;
  const FontMetrics m = fontMetrics(spec);
  drawText(cr, shown, x, std::floor(m.ascent), spec, colour_);
}

// Edit field.

EditText::EditText(Rect bounds, std::string text) : View(bounds) {
  editing_.setText(text);
  setAcceptsFocus(true);
  // The target keeps a plain pointer to this field, which every later event casts back to
  // EditText.
  eventTarget().install(&EditText::ownHandler, kFieldEvents, this);
}

bool EditText::focused() const { return window() && window()->views().focus() == this; }

int EditText::bestHeight() const {
  const FontMetrics m = fontMetrics(font());
  // The line height is rounded up before the margin is added: ascent 11.2 and descent 3.1 give 15
  // + 6 = 21.
  return int(std::ceil(m.ascent + m.descent)) + 6;
}

// Gives the filter a character code for keys that may carry no character. Enter (3) and Return
// (13) stay distinct, so a filter can treat them differently. The editing itself works from the
// key event, not from this code.
std::uint32_t EditText::charCodeOf(const Event& key) {
  switch (key.keyCode) {
    case kKeyEnter:
      return 3;
    case kKeyReturn:
      return 13;
    case kKeyArrowLeft:
      return 28;
    case kKeyArrowRight:
      return 29;
    case kKeyArrowUp:
      return 30;
    case kKeyArrowDown:
      return 31;
    case kKeyHome:
      return 1;
    case kKeyEnd:
      return 4;
    case kKeyPageUp:
      return 11;
    case kKeyPageDown:
      return 12;
    case kKeyBackspace:
      return 8;
    case kKeyTab:
      return 9;
    case kKeyEscape:
      return 27;
    case kKeyDelete:
      return 127;
    default:
      break;
  }
  return std::uint32_t(key.character);
}

bool EditText::typeKey(const Event& key) {
  // The filter comes before the lock test, so it sees the keys of a locked field as well. A
  // blocked key counts as used, whereas a key refused by the lock is reported as not handled.
  if (filter_ && !filter_(*this, charCodeOf(key), key)) return true;  // blocked: the key is spent
  if (locked_) return false;
  return editing_.key(key);
}

// Both drawing and clicks use this left edge, so a click is matched to the text where it appears.
// In a field 100 wide, text 30 wide starts at 66, 35 or 4 for right, centre or left. Right-aligned
// text 120 wide starts at -24, which keeps its end in view and clips its beginning.
double EditText::textLeft() const {
  const int w = bounds().width;
  const double tw = textWidth(editing_.text(), font());
  switch (align_) {
    case TextAlign::Right:
      return w - 4 - tw;
    case TextAlign::Center:
      return std::floor((w - tw) / 2);
    case TextAlign::Left:
      break;
  }
  return 4;
}

int EditText::ownHandler(UiEvent& event, void* data) {
  auto* field = static_cast<EditText*>(data);
  if (event.type.eventClass == kClassControl) {
    if (!field->enabled() || !field->window()) return kEventNotHandled;
    // Focus is taken even in a locked field, and before the click is placed. A click event without
    // a location only moves the focus.
    setKeyboardFocus(*field->window(), field, kFocusNext);
    if (event.hasLocation) {
      const Rect b = field->bounds();
      field->editing_.click(event.location.x - b.x, field->textLeft(), field->font());
    }
    invalidateControl(*field);
    return kEventHandled;
  }
  // What is not a control event is a key press or repeat, the other events this handler is
  // installed for.
  const bool used = field->typeKey(event.source);
  invalidateControl(*field);
  return used ? kEventHandled : kEventNotHandled;
}

void EditText::drawLook(cairo_t* cr) {
  const Rect b = bounds();
  setSourceArgb(cr, kFieldFace);
  cairo_rectangle(cr, 0, 0, b.width, b.height);
  cairo_fill(cr);
  const bool focus = focused();
  setSourceArgb(cr, focus ? kFocusRing : kFieldFrame);
  cairo_set_line_width(cr, focus ? 2 : 1);
  // A stroke is centred on its path, so half the line width is the inset that keeps the 1 or 2
  // pixel frame sharp and inside the bounds.
  const double inset = focus ? 1 : 0.5;
  cairo_rectangle(cr, inset, inset, b.width - 2 * inset, b.height - 2 * inset);
  cairo_stroke(cr);
  // Long text is clipped short of the frame; the matching restore lifts the clip again for
  // whatever is drawn next.
  cairo_save(cr);
  cairo_rectangle(cr, 2, 2, b.width - 4, b.height - 4);
  cairo_clip(cr);
  const FontSpec spec = font();
  const FontMetrics m = fontMetrics(spec);
  const double left = textLeft();
  const double baseline = baselineFor(spec, b.height);
  if (focus && !locked_) editing_.drawSelection(cr, left, baseline - m.ascent, spec);
  drawText(cr, editing_.text(), left, baseline, spec, textColour(*this));
  cairo_restore(cr);
}

// Check boxes and radio buttons.

CheckMark::CheckMark(Kind kind, Rect bounds, std::string caption)
    : View(bounds), kind_(kind), caption_(std::move(caption)) {
  eventTarget().install(&CheckMark::ownHandler, kClickEvents, this);
}

// Handlers on the control are asked first; if one handles the request, the value is not touched
// here. Otherwise a check box flips between 0 and 1, with any other non-zero value going to 0. A
// radio button is set to 1 however often it is clicked, and its neighbours are not cleared here.
void CheckMark::toggle() {
  UiEvent ask;
  ask.type = {kClassControl, kControlGetAutoToggleValue};
  ask.directObject = this;
  if (eventTarget().send(ask) == kEventHandled) return;
  setValue(kind_ == Kind::CheckBox ? (value() ? 0 : 1) : 1);
}

int CheckMark::ownHandler(UiEvent&, void* data) {
  auto* mark = static_cast<CheckMark*>(data);
  if (!mark->enabled()) return kEventNotHandled;
  mark->toggle();
  invalidateControl(*mark);
  return kEventHandled;
}

void CheckMark::drawLook(cairo_t* cr) {
  const Rect b = bounds();
  const int box = size_ == ControlSize::Normal ? 12 : 10;
  const double top = std::floor((b.height - box) / 2.0);
  if (kind_ == Kind::CheckBox) {
    cairo_rectangle(cr, 1.5, top + 0.5, box, box);
  } else {
    cairo_arc(cr, 1.5 + box / 2.0, top + 0.5 + box / 2.0, box / 2.0, 0, 2 * M_PI);
  }
  setSourceArgb(cr, kFieldFace);
  // The path is kept after filling so that the stroke outlines the same shape.
  cairo_fill_preserve(cr);
  setSourceArgb(cr, enabled() ? kTrackEdge : kTrack);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (value()) {
    setSourceArgb(cr, textColour(*this));
    if (kind_ == Kind::CheckBox) {
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, 4, top + box * 0.55);
      cairo_line_to(cr, 1.5 + box * 0.42, top + box - 2);
      cairo_line_to(cr, box - 1, top + 3);
      cairo_stroke(cr);
    } else {
      cairo_arc(cr, 1.5 + box / 2.0, top + 0.5 + box / 2.0, box / 5.0, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  if (caption_.empty()) return;
  const FontSpec spec = controlFont(size_);
  const int left = themeMetric(ThemeMetric::CheckBoxWidth);
  drawText(cr, truncateEnd(caption_, b.width - left, spec), left, baselineFor(spec, b.height), spec,
           textColour(*this));
}

// Slider.

SliderView::SliderView(Rect bounds, int minimum, int maximum, int value, int tickCount, bool thumbPoints)
    : View(bounds),
      minimum_(minimum),
      maximum_(std::max(minimum, maximum)),
      tickCount_(tickCount),
      thumbPoints_(thumbPoints) {
  // Runs after the limits are set. The maximum was raised to at least the minimum, which
  // std::clamp requires of its bounds.
  setValueClamped(value);
  eventTarget().install(&SliderView::ownHandler, kClickEvents, this);
}

void SliderView::setValueClamped(int v) { setValue(std::clamp(v, minimum_, maximum_)); }

namespace {
// The thumb's centre stays this far from both ends, so the whole thumb fits within the control.
constexpr double kThumbHalf = 5;
}

// Maps the value onto the distance the centre can travel. With width 110 and limits 0 to 20, value
// 5 is a quarter of the way along a span of 100, so the centre is at 30. Equal limits put it at
// the left end.
double SliderView::thumbCentre() const {
  const double span = std::max(1.0, bounds().width - 2 * kThumbHalf);
  const double range = double(maximum_) - minimum_;
  const double f = range > 0 ? (double(value()) - minimum_) / range : 0;
  return kThumbHalf + f * span;
}

// The inverse of thumbCentre, starting from a content coordinate. For that same slider at x 40, a
// pointer at 70 gives (70 - 40 - 5) / 100 = 0.25, hence 5. Positions beyond either end give that
// end's value, and others round to the nearest whole step.
int SliderView::valueAt(int contentX) const {
  const double span = std::max(1.0, bounds().width - 2 * kThumbHalf);
  const double f = std::clamp((contentX - bounds().x - kThumbHalf) / span, 0.0, 1.0);
  return minimum_ + int(std::lround(f * (double(maximum_) - minimum_)));
}

int SliderView::ownHandler(UiEvent& event, void* data) {
  auto* slider = static_cast<SliderView*>(data);
  if (!slider->enabled() || !event.hasLocation) return kEventNotHandled;
  // Only a changed value runs the action, so small movements within one step cause no repeated
  // calls. The action must leave the slider alive, as it is used again afterwards.
  auto moveTo = [slider](int contentX) {
    const int v = slider->valueAt(contentX);
    if (v == slider->value()) return;
    slider->setValue(v);
    if (slider->action) slider->action(*slider);
    invalidateControl(*slider);
  };
  moveTo(event.location.x);
  // The press alone has already moved the thumb; following the pointer needs a backend. The
  // handler stays in this loop until waitMouseMoved gives no further point, and the points it
  // gives are screen positions that localPoint converts.
  if (slider->backend_) {
    Point at = event.source.where;
    while (const auto moved = waitMouseMoved(*slider->backend_, at)) {
      at = *moved;
      moveTo(localPoint(*slider, at).x);
    }
  }
  return kEventHandled;
}

void SliderView::drawLook(cairo_t* cr) {
  const Rect b = bounds();
  const double trackY = thumbPoints_ ? 6 : std::floor(b.height / 2.0) - 2;
  const double x0 = kThumbHalf, x1 = b.width - kThumbHalf;
  cairo_rectangle(cr, x0, trackY, x1 - x0, 4);
  setSourceArgb(cr, enabled() ? kTrack : kFieldFace);
  cairo_fill_preserve(cr);
  setSourceArgb(cr, kTrackEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A single tick would divide by zero below. Five ticks on a slider 110 wide fall at 5.5, 30.5,
  // 55.5, 80.5 and 105.5; they are only marks, and the value does not snap to them.
  if (tickCount_ > 1) {
    setSourceArgb(cr, kTrackEdge);
    for (int i = 0; i < tickCount_; ++i) {
      const double tx = std::floor(x0 + (x1 - x0) * i / (tickCount_ - 1)) + 0.5;
      cairo_move_to(cr, tx, b.height - 6);
      cairo_line_to(cr, tx, b.height - 1);
    }
    cairo_stroke(cr);
  }
  const double c = thumbCentre();
  if (thumbPoints_) {
    cairo_move_to(cr, c - kThumbHalf, 1.5);
    cairo_line_to(cr, c + kThumbHalf, 1.5);
    cairo_line_to(cr, c + kThumbHalf, 10);
    cairo_line_to(cr, c, 14.5);
    cairo_line_to(cr, c - kThumbHalf, 10);
    cairo_close_path(cr);
  } else {
    cairo_arc(cr, c, trackY + 2, kThumbHalf, 0, 2 * M_PI);
  }
  setSourceArgb(cr, highlighted() ? ThemeColour::kFacePressed : kThumb);
  cairo_fill_preserve(cr);
  setSourceArgb(cr, enabled() ? kTrackEdge : kTrack);
  cairo_stroke(cr);
}

// Pop-up button.

PopupButton::PopupButton(Rect bounds) : View(bounds) {
  eventTarget().install(&PopupButton::ownHandler, kClickEvents, this);
}

// Items count from 1 and 0 means nothing was chosen, but the command id counts from 0: item 3
// sends 2. The value is set before the command goes out, so handlers read the new choice. Choosing
// the current item again sends the command too.
void PopupButton::choose(short item) {
  if (item < 1) return;
  setValue(item);
  UiEvent command;
  command.type = {kClassCommand, kCommandProcess};
  command.directObject = this;
  command.commandId = std::uint32_t(item - 1);
  // In a window the command travels the chain that starts at this control; without one, only the
  // control's own target receives it.
  if (window()) sendEventToChain(*window(), this, command);
  else eventTarget().send(command);
  invalidateControl(*this);
}

short PopupButton::popUp(Point start) {
  if (!backend_ || !menu_ || !window() || menu_->itemCount() == 0) return 0;
  const Rect content = contentRect(*window());
  // The menu needs a screen position: content at (200, 150) and a button at (20, 30) in it give
  // (220, 180).
  const Point topLeft{content.x + bounds().x, content.y + bounds().y};
  return popUpMenuSelect(*backend_, *menu_, topLeft, short(value()), start);
}

int PopupButton::ownHandler(UiEvent& event, void* data) {
  auto* button = static_cast<PopupButton*>(data);
  if (!button->enabled()) return kEventNotHandled;
  button->setHighlighted(true);
  const short chosen = button->popUp(event.source.where);
  button->setHighlighted(false);
  button->choose(chosen);
  // Needed when the menu closes without a choice, since choose returns early for 0 and does not
  // invalidate.
  invalidateControl(*button);
  return kEventHandled;
}

void PopupButton::drawLook(cairo_t* cr) {
  const Rect b = bounds();
  // A button taller than its best height is drawn at that height and centred in its bounds.
  const double h = std::min(b.height, bestHeight());
  const double top = std::floor((b.height - h) / 2);
  cairo_rectangle(cr, 0.5, top + 0.5, b.width - 1, h - 1);
  setSourceArgb(cr, highlighted() ? ThemeColour::kFacePressed : ThemeColour::kFace);
  cairo_fill_preserve(cr);
  setSourceArgb(cr, ThemeColour::kEdge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The double arrow at the right end.
  const double ax = b.width - 10, ay = top + h / 2;
  setSourceArgb(cr, textColour(*this));
  cairo_move_to(cr, ax - 3.5, ay - 1.5);
  cairo_line_to(cr, ax + 3.5, ay - 1.5);
  cairo_line_to(cr, ax, ay - 5);
  cairo_close_path(cr);
  cairo_move_to(cr, ax - 3.5, ay + 1.5);
  cairo_line_to(cr, ax + 3.5, ay + 1.5);
  cairo_line_to(cr, ax, ay + 5);
  cairo_close_path(cr);
  cairo_fill(cr);
  if (!menu_) return;
  // A value that names no item leaves the button blank, with its face and arrows still drawn.
  const MenuItem* current = menu_->item(short(value()));
  if (!current) return;
  const FontSpec spec = controlFont(size_);
  // The 26 is the left margin of 6 plus 20 kept free at the right, where the arrows reach in 13.5
  // from the edge.
  const std::string shown = truncateEnd(current->text, b.width - 26, spec);
  drawText(cr, shown, 6, top + baselineFor(spec, int(h)), spec, textColour(*this));
}

// Separator.

void Separator::drawLook(cairo_t* cr) {
  const Rect b = bounds();
  // The dark line and the white one under it take adjoining pixel rows: in a height of 12 they are
  // rows 6 and 7.
  const double y = std::floor(b.height / 2.0);
  cairo_rectangle(cr, 0, y, b.width, 1);
  setSourceArgb(cr, kTrackEdge);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, y + 1, b.width, 1);
  setSourceArgb(cr, 0xFFFFFFFF);
  cairo_fill(cr);
}

}  // namespace platform
