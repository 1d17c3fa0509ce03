/*
 * Runs a curved slider whose value is kept in thousandths, and works out the thumb's angle, the
 * label and a bound 16.16 source from it. Sizes flow one way: UpdateSliderDimensions derives the
 * arc from width, height and angles, and hit testing, drawing, child placement and the tool tip's
 * box read the results, so it has to run before them. Pointer events are turned back by the
 * angular position, tested against the band and mapped to a value, while a change of the source
 * comes in through onSourceChanged. Both of these paths mirror the value when the angular position
 * is positive.
 */
#include "framework/mac/MacCurvedSlider.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "framework/NativePicture.h"
#include "framework/controls/Button.h"
#include "framework/controls/Label.h"
#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/controls/HelpTags.h"
#include "platform/controls/View.h"
#include "platform/events/ViewDispatch.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// These are the kinds windowEventHandler switches on; a kind added in one place has no effect
// until it is in the other too.
const EventTypeList kSliderWindowEvents = {
    {platform::kClassMouse, platform::kMouseDown},
    {platform::kClassMouse, platform::kMouseUp},
    {platform::kClassMouse, platform::kMouseDragged},
};

// A cairo clip can only shrink the current one, so callers wrap this in cairo_save and
// cairo_restore; otherwise everything drawn later would stay cut to the circle. A negative radius
// counts as 0.
void ClipToCircle(cairo_t* cr, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, std::max(0.0, r), 0, kTwoPi);
  cairo_close_path(cr);
  cairo_clip(cr);
}

// A radial blend from `inner` (a point) out to the circle of radius `r` round the origin.
void DrawRadialShading(cairo_t* cr, double fx, double fy, double r, const SliderColour& from,
                       const SliderColour& to) {
  // Written this way round, the test turns away NaN as well as zero and negative radii.
  if (!(r > 0)) return;
  cairo_pattern_t* blend = cairo_pattern_create_radial(fx, fy, 0, 0, 0, r);
  cairo_pattern_add_color_stop_rgba(blend, 0, from.red, from.green, from.blue, from.alpha);
  cairo_pattern_add_color_stop_rgba(blend, 1, to.red, to.green, to.blue, to.alpha);
  cairo_set_source(cr, blend);
  // Paint fills the whole current clip, so the caller has to set the circle first.
  cairo_paint(cr);
  cairo_pattern_destroy(blend);
}

}  // namespace

// The area function set in create captures this object, so an empty one replaces it before the
// object goes.
CurvedSlider::~CurvedSlider() {
  if (tagArea) platform::HelpTags::instance().setArea(tagArea, {});
}

platform::Control* CurvedSlider::getControlRef() const { return control.get(); }

// The position comes from the parent's child offset, not from the slider's own x and y.
Rect CurvedSlider::windowRect() const {
  const IFrameworkObject* owner = getParentPtr();
  const Point offset = owner ? owner->getChildOffset() : Point{};
  return Rect(offset.x, offset.y, width, height);
}

// The limits come first because setControlValue clamps to them: with a minimum of 10 the initial 0
// becomes 10000. The source is read after the control is made, since onSourceChanged stores a
// value only when there is one.
void CurvedSlider::create() {
  controlMinimum = long(minimum * 1000);
  controlMaximum = long(maximum * 1000);
  auto made = std::make_unique<platform::ThemeButton>(platform::ThemeButton::Kind::Pane,
                                                      toPlatformRect(windowRect()));
  if (platform::ThemeButton* view = control.make(getWindowRef(), std::move(made))) {
    view->setRefCon(this);
    view->setShown(true);
  }
  setControlValue(0);
  InitSlider();
  createChildren();
  // Runs again here because the call inside InitSlider can place only a button or label that
  // exists by then.
  PositionChildren();
  onSourceChanged(getDataSource());
  if (control) {
    installControlEventHandler(Mac_ControlDrawEvents);
    installWindowEventHandler(kSliderWindowEvents);
  }
  Object::create();
  if (control) {
    tagArea = control.get();
    platform::HelpTags::instance().setArea(tagArea,
                                           [this](platform::Point at) { return tooltipCovers(at.x, at.y); });
  }
  UpdateTooltipBounds();
}

void CurvedSlider::InitSlider() {
  UpdateSliderDimensions();
  PositionChildren();
}

void CurvedSlider::UpdateSliderDimensions() {
  Framework::CurvedSlider::UpdateSliderDimensions();
  const double w = double(width), h = double(height);
  if (isFixed()) {
    // An empty range has no angle per unit: the thumb stays at the minimum's end.
    reportFixedRange();
    radiansPerUnit = 0;
  } else {
    radiansPerUnit = (startAngle - endAngle) / (maximum - minimum);
  }
  thumbShadowOffset = (shadowRadius - thumbRadius) * 0.2;
  highlightOffsetX = 0;
  highlightOffsetY = 0.4 * thumbRadius;
  // Keeps the arc 1.1 shadow radii away from the side edges, which leaves room for the shadow
  // round the thumb: a width of 200 and a shadow radius of 10 give 89.
  radius = w / 2 - 1.1 * shadowRadius;
  // The arc's ends lie symmetrically about the centre, so the chord is twice the horizontal reach
  // at startAngle.
  chordLength = 2 * radius * std::cos(startAngle);
  arcHeight = radius - radius * std::sin(startAngle);
  centreX = w / 2;
  centreY = h / 2;
  minimumEndX = centreX - radius * std::cos(startAngle);
  minimumEndY = centreY + radius * std::sin(startAngle);
  UpdateSliderColors();
}

// The opacity is baked into the colours, so this must run again whenever the enabled state
// changes. The shadow ends in the same grey with alpha 0, so only its strength fades.
void CurvedSlider::UpdateSliderColors() {
  opacity = isEnabled() ? enabledOpacity : disabledOpacity;
  const double dark = 63.0 / 255;
  shadowStart = {dark, dark, dark, opacity};
  shadowEnd = {dark, dark, dark, 0};
  highlightStart = {1, 1, 1, opacity};
  highlightEnd = {trackGrey, trackGrey, trackGrey, opacity};
}

// std::clamp requires an upper bound that is not below the lower one. The inner max guarantees
// that even for reversed limits, and the value then stays at the minimum.
void CurvedSlider::setControlValue(long thousandths) {
  value = std::clamp(thousandths, controlMinimum, std::max(controlMinimum, controlMaximum));
}

// The minimum sits at endAngle and the maximum at startAngle, so the factor is negative when
// startAngle is the smaller. In a range of 0 to 100, a value of 25000 puts the thumb a quarter of
// the way from endAngle to startAngle.
double CurvedSlider::thumbAngle() const { return endAngle + radiansPerUnit * (value / 1000.0 - minimum); }

void CurvedSlider::redraw() {
  if (!control) return;
  if (platform::Window* window = control->window(); window && window->visible())
    platform::invalidateControl(*control.get());
}

// UpdateValue takes a source, so the number is wrapped in a temporary one in 16.16 form: 1.5 is
// passed as 98304. Adding 0.5 rounds non-negative values to the nearest step.
void CurvedSlider::showValue(double v) {
  DataSource<long> shown(long(v * 65536 + 0.5));
  UpdateValue(&shown);
}

// --- geometry ---

void CurvedSlider::RotatePoint(PointD& p) const {
  const IFrameworkObject* owner = getParentPtr();
  if (!owner) return;
  const Point offset = owner->getChildOffset();
  const Rect client = owner->getClientRect();
  const double cx = offset.x + client.width / 2.0, cy = offset.y + client.height / 2.0;
  const double a = angularPosition * kDegrees;
  const double dx = p.x - cx, dy = p.y - cy;
  // With y downwards a positive angle turns clockwise on the screen: at 90, a point 10 above the
  // centre lands 10 to its right.
  p = {cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a)};
}

// Flips y first, so the same formula now turns anticlockwise on the screen and undoes the turn
// used for drawing. At 90, a point 10 to the right of the centre comes back to 10 above it.
void CurvedSlider::UnrotatePoint(PointD& p) const {
  const Rect r = windowRect();
  const double lx = p.x - double(r.x), ly = double(r.y + r.height) - p.y;
  const double a = angularPosition * kDegrees;
  const double dx = lx - centreX, dy = ly - centreY;
  p = {centreX + dx * std::cos(a) - dy * std::sin(a), centreY + dx * std::sin(a) + dy * std::cos(a)};
}

bool CurvedSlider::ThumbHit(PointD p) const {
  const double dx = p.x - centreX, dy = p.y - centreY;
  const double d2 = dx * dx + dy * dy;
  const double half = std::atan2(thumbRadius, radius);
  const double inner = radius - thumbRadius, outer = radius + thumbRadius;
  if (!(inner * inner < d2 && d2 < outer * outer)) return false;
  const double angle = std::atan2(dy, dx);
  return startAngle - half <= angle && angle <= endAngle + half;
}

// The box is a cheap first test in window coordinates; the exact band test needs the point turned
// back.
bool CurvedSlider::tooltipCovers(long px, long py) const {
  if (!tooltipBounds.contains(Point(px, py))) return false;
  PointD p{double(px), double(py)};
  UnrotatePoint(p);
  return ThumbHit(p);
}

// Only the horizontal position along the chord counts, so a drag may leave the band. With a range
// of 0 to 100 and a chord of 180 starting at x = 10, a pointer at x = 55 gives 25000. Points
// beyond either end give that end's limit, and a chord without length gives the minimum instead of
// a division by zero.
void CurvedSlider::UpdateSlider(PointD p, bool release) {
  long t;
  if (p.x < minimumEndX || !(chordLength > 0)) t = long(minimum * 1000);
  else if (p.x > minimumEndX + chordLength) t = long(maximum * 1000);
  else t = long((minimum + (p.x - minimumEndX) / chordLength * (maximum - minimum)) * 1000);
  setControlValue(t);
  double v = t / 1000.0;
  // The source and the label get the mirrored value while the control keeps the plain one: 30 in a
  // range of 0 to 100 is reported as 70.
  if (angularPosition > 0) v = minimum + maximum - v;
  // Without live update the source is written only at the release; the label and the thumb still
  // follow each drag.
  if (release || liveUpdate)
    if (auto* bound = dynamic_cast<DataSource<long>*>(getDataSource())) *bound = long(v * 65536 + 0.5);
  showValue(v);
  redraw();
}

void CurvedSlider::onTrack() {
  if (auto* bound = dynamic_cast<DataSource<long>*>(getDataSource()))
    *bound = long(value / 1000.0 * 65536 + 0.5);
  redraw();
}

// Boxes the upright arc in top-down coordinates, from its chord to its top and a thumb radius
// wider all round, then turns the four corners and takes their extremes. The result is only as
// current as the radius, chord and arc height, so it follows UpdateSliderDimensions.
void CurvedSlider::UpdateTooltipBounds() {
  const Rect r = windowRect();
  const double x0 = double(r.x) + minimumEndX;
  const double e = double(r.y) + double(height) / 2 - radius * std::sin(startAngle);
  const double tr = thumbRadius;
  PointD corners[4] = {{x0 - tr, e + tr},
                       {x0 + chordLength + tr, e + tr},
                       {x0 - tr, e - arcHeight - tr},
                       {x0 + chordLength + tr, e - arcHeight - tr}};
  double left = 0, top = 0, right = 0, bottom = 0;
  for (int i = 0; i < 4; ++i) {
    RotatePoint(corners[i]);
    // The first corner seeds all four extremes, so the initial zeros never count.
    if (i == 0 || corners[i].x < left) left = corners[i].x;
    if (i == 0 || corners[i].x > right) right = corners[i].x;
    if (i == 0 || corners[i].y < top) top = corners[i].y;
    if (i == 0 || corners[i].y > bottom) bottom = corners[i].y;
  }
  const long l = short(left), t = short(top), rr = short(right), b = short(bottom);
  tooltipBounds = Rect(l, t, rr - l, b - t);
}

void CurvedSlider::PositionChildren() {
  long pictureWidth = 0;
  if (button) {
    std::unique_ptr<NativePicture> picture(NativePicture::Load(TKVStringUTF8(w_to_utf8(imagePath)), 0, true));
    if (picture) {
      pictureWidth = picture->SetResolution(long(buttonSize), true);
      button->setDisabledAlpha(disabledOpacity);
      button->setPicture(picture.get());
    }
  }
  const IFrameworkObject* owner = getParentPtr();
  if (!owner) return;
  const Point offset = owner->getChildOffset();
  const Rect client = owner->getClientRect();
  // The anchor is worked out for an upright slider, straight above the centre and inside the top
  // of the arc, and only then turned. Half the picture's width is rounded up, so 15 adds 8.
  PointD anchor{offset.x + client.width / 2.0, offset.y + client.height / 2.0 - radius + outerWidth +
                                                   (button ? double((pictureWidth + 1) / 2) : 0)};
  RotatePoint(anchor);
  const double p = angularPosition;
  // Near the top or bottom the button and label stand side by side; towards the sides they are
  // stacked with the button above. A turn of 45 still gives a row, 90 a stack.
  const bool acrossTopOrBottom = (p >= -45 && p <= 45) || p <= -135 || p >= 135;
  PointD buttonAt, labelAt;
  if (acrossTopOrBottom) {
    buttonAt = {anchor.x - buttonSize - 1, anchor.y - buttonSize / 2};
    labelAt = {anchor.x + 1, anchor.y - labelHeight / 2};
  } else {
    buttonAt = {anchor.x - buttonSize / 2, anchor.y - buttonSize - 1};
    labelAt = {anchor.x - labelWidth / 2, anchor.y + 1};
  }
  if (button) button->moveAndSize(long(buttonAt.x), long(buttonAt.y), long(buttonSize), long(buttonSize));
  if (label) {
    label->moveAndSize(long(labelAt.x), long(labelAt.y), long(labelWidth), long(labelHeight));
    label->setFontStyle(long(0.8 * labelHeight), 1);
    label->setDisabledAlpha(disabledOpacity);
  }
}

// --- drawing ---

void CurvedSlider::onDraw(cairo_t* cr) {
  if (!cr) return;
  cairo_save(cr);
  // y upwards in the slider's rectangle, then the turn around its centre.
  cairo_translate(cr, 0, double(height));
  cairo_scale(cr, 1, -1);
  // Cairo applies the latest transform to a point first, so these lines read backwards: centre to
  // origin, turn, and back. The angle is negated because y now points up, which keeps the turn
  // clockwise on the screen as in RotatePoint.
  cairo_translate(cr, centreX, centreY);
  cairo_rotate(cr, -angularPosition * kDegrees);
  cairo_translate(cr, -centreX, -centreY);
  DrawChannel(cr);
  DrawThumb(cr);
  cairo_restore(cr);
}

// The strokes lie over each other on one arc, so their order decides what stays visible.
void CurvedSlider::DrawChannel(cairo_t* cr) {
  if (!(radius > 0)) return;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  auto stroke = [&](double grey, double alpha, double lineWidth) {
    cairo_new_path(cr);
    cairo_arc(cr, centreX, centreY, radius, startAngle, endAngle);
    cairo_set_source_rgba(cr, grey, grey, grey, alpha);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
  };
  stroke(outlineGrey, 1, 2 * thumbShadowOffset + outerWidth);
  stroke(trackGrey, opacity, channelWidth);
  // This opaque stroke has the same width as the inset above it, so a partly transparent inset
  // blends with the outline grey and not with the track.
  stroke(outlineGrey, 1, innerLineWidth);
  stroke(insetGrey, opacity, innerLineWidth);
}

void CurvedSlider::DrawThumb(cairo_t* cr) {
  if (!(thumbRadius > 0)) return;
  const double a = thumbAngle();
  const double left = centreX + radius * std::cos(a) - thumbRadius;
  const double bottom = centreY + radius * std::sin(a) - thumbRadius;
  const double turn = angularPosition * kDegrees;

  // The shadow falls downwards on the screen whatever the turn.
  const double shadowLeft = left - (shadowScale - 1) * thumbRadius + thumbShadowOffset * std::sin(turn);
  // At a turn of 90 the offset points right in this space, and the clockwise turn in onDraw then
  // makes it point down.
  const double shadowBottom = bottom - (shadowScale - 1) * thumbRadius - thumbShadowOffset * std::cos(turn);
  cairo_save(cr);
  cairo_translate(cr, shadowLeft + shadowRadius, shadowBottom + shadowRadius);
  ClipToCircle(cr, shadowRadius);
  DrawRadialShading(cr, 0, 0, shadowRadius, shadowStart, shadowEnd);
  cairo_restore(cr);

  // The disc is one unit narrower than the thumb: a diameter of 20 gives a radius of 9.5. It is
  // opaque and lies under the highlight, so a faded thumb shows this grey instead of the track.
  const double body = thumbDiameter - 1;
  if (body > 0) {
    cairo_new_path(cr);
    cairo_arc(cr, left + 0.5 + body / 2, bottom + 0.5 + body / 2, body / 2, 0, kTwoPi);
    cairo_set_source_rgba(cr, outlineGrey, outlineGrey, outlineGrey, 1);
    cairo_fill(cr);
  }

  // The light stays at the top of the screen: its offset turned back by the turn.
  const double lx = highlightOffsetX * std::cos(turn) - highlightOffsetY * std::sin(turn);
  const double ly = highlightOffsetX * std::sin(turn) + highlightOffsetY * std::cos(turn);
  cairo_save(cr);
  cairo_translate(cr, left + thumbRadius, bottom + thumbRadius);
  ClipToCircle(cr, thumbRadius);
  DrawRadialShading(cr, lx, ly, thumbRadius, highlightStart, highlightEnd);
  cairo_restore(cr);
}

// --- events and state ---

int CurvedSlider::controlEventHandler(platform::UiEvent& event) {
  if (event.type.eventClass != platform::kClassControl || event.type.kind != platform::kControlDraw)
    return platform::kEventNotHandled;
  onDraw(event.context);
  return platform::kEventHandled;
}

// A press has to hit the band to start tracking; after that, drags and the release are taken
// wherever the pointer is. The release passes true to UpdateSlider, which writes the source even
// without live update.
int CurvedSlider::windowEventHandler(platform::UiEvent& event) {
  if (!control || !control->shown() || event.type.eventClass != platform::kClassMouse || !event.hasLocation)
    return platform::kEventNotHandled;
  PointD p{double(event.location.x), double(event.location.y)};
  UnrotatePoint(p);
  switch (event.type.kind) {
    case platform::kMouseDown:
      // An empty range has nothing to choose: the slider does not track.
      if (!isEnabled() || isFixed() || !ThumbHit(p)) return platform::kEventNotHandled;
      UpdateSlider(p, false);
      tracking = true;
      return platform::kEventHandled;
    case platform::kMouseDragged:
      if (!tracking) return platform::kEventNotHandled;
      UpdateSlider(p, false);
      return platform::kEventHandled;
    case platform::kMouseUp:
      if (!tracking) return platform::kEventNotHandled;
      UpdateSlider(p, true);
      tracking = false;
      return platform::kEventHandled;
    default:
      return platform::kEventNotHandled;
  }
}

// Mirrors the value for the control only; the label gets the source's own number. With a range of
// 0 to 100 and a positive turn, a source of 70 stores 30000 and shows 70. A null source, or one of
// another type, changes nothing.
void CurvedSlider::onSourceChanged(const IDataSource* source) {
  const auto* fixed = dynamic_cast<const DataSource<long>*>(source);
  if (!fixed) return;
  const double v = fixed->getValue() / 65536.0;
  const long t = angularPosition > 0 ? long((minimum + maximum - v) * 1000) : long(v * 1000);
  if (control) setControlValue(t);
  showValue(v);
  redraw();
}

void CurvedSlider::onEnabledChanged(const IDataSource* source) {
  Framework::CurvedSlider::onEnabledChanged(source);
  // Reads isEnabled, so it comes after the base call and before the redraw.
  UpdateSliderColors();
  if (const auto* flag = dynamic_cast<const DataSource<bool>*>(source)) {
    const bool on = flag->getValue();
    if (control) control->setEnabled(on);
    for (IFrameworkObject* child :
         {static_cast<IFrameworkObject*>(button), static_cast<IFrameworkObject*>(label)}) {
      if (!child) continue;
      if (on) child->enable();
      else child->disable();
    }
  }
  redraw();
}

// The dimensions come before the children and the tool tip's box, since both are placed from the
// new radius.
void CurvedSlider::onParentSizeChanged() {
  Object::onParentSizeChanged();
  UpdateSliderDimensions();
  if (control) control->setBounds(toPlatformRect(windowRect()));
  PositionChildren();
  UpdateTooltipBounds();
  redraw();
}

void CurvedSlider::move(long newX, long newY) {
  Object::move(newX, newY);
  if (control) {
    const Rect r = windowRect();
    control->setBounds(toPlatformRect(r));
  }
  if (button) {
    const Rect b = getDefaultChildButtonRect();
    button->move(b.x, b.y);
  }
  if (label) {
    const Rect l = getDefaultChildLabelRect();
    label->move(l.x, l.y);
  }
}

void CurvedSlider::show() {
  Object::show();
  if (control) control->setShown(true);
  if (button) button->show();
  if (label) label->show();
  redraw();
}

// windowEventHandler passes mouse events on while the control is not shown, so hiding also ends
// pointer input.
void CurvedSlider::hide() {
  Object::hide();
  if (control) control->setShown(false);
  if (button) button->hide();
  if (label) label->hide();
  redraw();
}

}  // namespace Vonti::Tessary::Framework::Mac
