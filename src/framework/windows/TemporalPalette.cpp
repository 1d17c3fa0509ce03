/*
 * Runs a palette that hides itself after a delay unless it is pinned. Losing activation starts the
 * delay, activation or pinning stops it, and its end hides the owner window. The pinned flag
 * decides at each of these points; initialize loads it under the guid and the destructor stores
 * it. Mouse moves only change the opacity of the two buttons, while a release on the pin switches
 * the flag.
 */
#include "framework/windows/TemporalPalette.h"

#include "framework/AttributeText.h"

#include <locale>
#include <sstream>

#include "framework/DataSource.h"
#include "framework/windows/CustomWindow.h"

namespace Vonti::Tessary::Framework {
namespace {}  // namespace

TemporalPalette::TemporalPalette(CustomWindow* owner)
    : Mac::CustomType(owner),
      inactivity(AnimationTimer<TemporalPalette, float>::kDispatchFinal, nullptr,
                 &TemporalPalette::onInactiveDelay, this) {
  defaultScale = 0.3125f;
  maximumScale = 0.625f;
  minimumScale = 0.1875f;
}

TemporalPalette::~TemporalPalette() {
  // The timer calls back into this object, so it is stopped before the members go.
  inactivity.Terminate();
  // Without a guid there is no key of its own to store the state under.
  if (guid.empty()) return;
  DataSource<bool> stored(guid + kPinnedKey, pinned, true);
  stored.setValue(pinned);
}

void TemporalPalette::initialize(std::map<std::string, std::string>& attributes) {
  CustomTypeWithAnimation::initialize(attributes);
  Rect screen = Rect::getScreenRect();
  screen.scale(double(0.005f));
  ringWidth = float(screen.height);
  ReadNumber(Attribute(attributes, "maximum-close-alpha"), maximumCloseAlpha);
  ReadNumber(Attribute(attributes, "minimum-close-alpha"), minimumCloseAlpha);
  ReadNumber(Attribute(attributes, "temporal-timeout"), temporalTimeout);
  if (const std::string id = Attribute(attributes, "guid"); !id.empty()) {
    guid = id;
    // The same key as in the destructor, with the current flag passed as the starting value.
    DataSource<bool> stored(guid + kPinnedKey, pinned, true);
    pinned = stored.getValue();
  }
  recalculateLimits();
}

void TemporalPalette::activate() {
  // A pinned palette needs no stop here, as pinning has already ended the delay.
  if (!pinned) inactivity.Terminate();
  CustomTypeWithAnimation::activate();
}

void TemporalPalette::deactivate() {
  // Both buttons go to rest here, because the pointer may leave without a further move over the
  // palette.
  deactivateControl(closeAlpha);
  deactivateControl(pinAlpha);
  CustomTypeWithAnimation::deactivate();
  // Started after the fade to the inactive opacity, so that a delay that ends at once (a
  // timeout of 0) starts the fade-out without that fade cancelling it.
  if (!pinned) inactivity.Animate(0, 1, temporalTimeout);
}

bool TemporalPalette::onInactiveDelay(float) {
  // The flag is tested again at the end of the delay, so a palette pinned in the meantime stays.
  if (!pinned) owner_->SetVisibility(false);
  return false;
}

void TemporalPalette::activateControl(float& alpha) {
  alpha = maximumCloseAlpha;
  owner_->draw();
}

void TemporalPalette::deactivateControl(float& alpha) {
  // An exact comparison is enough, since a highlighted opacity was assigned from this same field.
  // Without it each mouse move away from the buttons would draw the window.
  const bool wasHighlighted = alpha == maximumCloseAlpha;
  alpha = minimumCloseAlpha;
  if (wasHighlighted) owner_->draw();
}

void TemporalPalette::onMouseMove(const Point&) {
  switch (owner_->getWindowPart()) {
    case WindowParts::kClose:
      activateControl(closeAlpha);
      // Going straight from one button to the other gives no move in between, so the other must be
      // put to rest here.
      deactivateControl(pinAlpha);
      break;
    case WindowParts::kPin:
      activateControl(pinAlpha);
      deactivateControl(closeAlpha);
      break;
    default:
      deactivateControl(closeAlpha);
      deactivateControl(pinAlpha);
      break;
  }
}

void TemporalPalette::onMouseUp(const Point& p) {
  const WindowPart part = hitTest(p);
  // A release outside the palette's parts neither switches the pin nor starts the delay.
  if (part == WindowParts::kNone) return;
  if (part == WindowParts::kPin) {
    pinned = !pinned;
    // Pinning ends a delay under way; unpinning starts one at once, without waiting for the
    // palette to lose activation.
    if (pinned) inactivity.Terminate();
    else inactivity.Animate(0, 1, temporalTimeout);
    owner_->refresh();
    return;
  }
  // A release on another part of an unpinned palette starts the delay with the full timeout.
  if (!pinned) inactivity.Animate(0, 1, temporalTimeout);
}

bool TemporalPalette::dirty(bool force) {
  const Rect bounds = owner_->getDrawingBounds();
  // While the window is being sized, new bounds count only when forced, yet they are still
  // remembered for the next comparison.
  const bool changed = force || (!owner_->isSizing() && !(bounds == lastBounds));
  lastBounds = bounds;
  return changed;
}

WindowPart TemporalPalette::findLocation(const Point& p) {
  const Rect r = getResizeBounds();
  const float px = float(p.x), py = float(p.y);
  // With bounds starting at x = 100 and 300 wide, the columns part at 199 and 298. A point at x =
  // 120 in the middle row is in column 0 and gives the left part; the middle of both gives none.
  const int column = px < float(r.x) + 0.33f * float(r.width)   ? 0
                     : px > float(r.x) + 0.66f * float(r.width) ? 2
                                                                : 1;
  const int row = py < float(r.y) + 0.33f * float(r.height)   ? 0
                  : py > float(r.y) + 0.66f * float(r.height) ? 2
                                                              : 1;
  static constexpr WindowPart kParts[3][3] = {
      {WindowParts::kTopLeft, WindowParts::kTop, WindowParts::kTopRight},
      {WindowParts::kLeft, WindowParts::kNone, WindowParts::kRight},
      {WindowParts::kBottomLeft, WindowParts::kBottom, WindowParts::kBottomRight},
  };
  return kParts[row][column];
}

}  // namespace Vonti::Tessary::Framework
