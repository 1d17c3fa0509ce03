/*
 * Works out a custom window's default, largest and smallest sizes from the screen height, and
 * fades such a window in and out. The attributes fill in scales, limits, opacities and durations;
 * `recalculateLimits` turns the scales and limits into sizes. Showing, hiding, activating and
 * deactivating each start the shared `transparency` animation towards a target opacity. Its steps
 * arrive in `onTransparencyAnimation` and its end in `onTransparencyFinal`, which hides a window
 * that has faded to nothing.
 */
#include "framework/controls/CustomType.h"

#include "framework/AttributeText.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "framework/Units.h"
#include "framework/windows/CustomWindow.h"
#include "framework/mac/MacMouseOverTracker.h"

namespace Vonti::Tessary::Framework {
namespace {}  // namespace

void CustomType::recalculateLimits() {
  const long side = Rect::getScreenRect().height;
  const struct {
    float scale;
    Size& size;
  } sizes[] = {{defaultScale, defaultSize}, {maximumScale, maximumSize}, {minimumScale, minimumSize}};
  // Each size starts as a square of the screen height, is scaled and then limited: at a height of
  // 1000, a scale of 0.5 gives 500, which a `limitMaximum` of 400 cuts to 400. Limiting last lets
  // the limits win over the scales.
  for (const auto& entry : sizes) {
    Size size(side, side);
    size.scale(entry.scale);
    size.clamp(limitMinimum, limitMinimum, limitMaximum, limitMaximum);
    entry.size = size;
  }
}

// Changes just the scales and limits; the sizes follow at the next `recalculateLimits`. Keys may
// stand in any order, and a key that is absent keeps its field.
void CustomType::initialize(std::map<std::string, std::string>& attributes) {
  if (const std::string scale = Attribute(attributes, "scale"); !scale.empty()) {
    const struct {
      const char* key;
      float& field;
    } scales[] = {{"default:", defaultScale}, {"maximum:", maximumScale}, {"minimum:", minimumScale}};
    // The number after the key, up to the first character that cannot continue it.
    for (const auto& entry : scales)
      if (const auto at = scale.find(entry.key); at != std::string::npos)
        ReadNumber(scale.substr(at + std::char_traits<char>::length(entry.key)), entry.field);
  }
  if (const std::string limit = Attribute(attributes, "limit"); !limit.empty()) {
    const struct {
      const char* key;
      long& field;
    } limits[] = {{"maximum:", limitMaximum}, {"minimum:", limitMinimum}};
    for (const auto& entry : limits) {
      const auto at = limit.find(entry.key);
      if (at == std::string::npos) continue;
      const auto from = at + std::char_traits<char>::length(entry.key);
      const auto end = limit.find(';', from);
      // The text up to the next semicolon, or to the end, goes to the conversion whole, including
      // any unit. In "minimum:200;maximum:600" the minimum starts at 8 and ends before 11, giving
      // "200".
      entry.field = Units<long>::toPixels(limit.substr(from, end == std::string::npos ? end : end - from));
    }
  }
}

CustomTypeWithAnimation::CustomTypeWithAnimation(CustomWindow* owner)
    : CustomType(owner),
      transparency(AnimationTimer<CustomTypeWithAnimation, float>::kDispatchFinal,
                   &CustomTypeWithAnimation::onTransparencyAnimation,
                   &CustomTypeWithAnimation::onTransparencyFinal, this) {}

void CustomTypeWithAnimation::initialize(std::map<std::string, std::string>& attributes) {
  CustomType::initialize(attributes);
  ReadNumber(Attribute(attributes, "maximum-alpha"), maximumAlpha);
  ReadNumber(Attribute(attributes, "minimum-alpha"), minimumAlpha);
  ReadNumber(Attribute(attributes, "activate-delay"), activateDelay);
  // `kDurationAttributes` and `durations` share the fade constants as indices, so their orders
  // must match.
  for (int fade = 0; fade < kFadeCount; ++fade)
    ReadNumber(Attribute(attributes, kDurationAttributes[fade]), durations[fade]);
  owner_->setAlpha(minimumAlpha, false);
}

void CustomTypeWithAnimation::startShow() {
  active = false;
  float target = minimumAlpha;
  if (!isPinned()) {
    // An unpinned palette opens centred under the pointer, active.
    long px = 0, py = 0;
    Mac::GetMouseScreenCoordinates(px, py);
    const Rect frame = owner_->getObjectRect();
    // Half the frame is taken off the pointer position: a 200 by 100 window with the pointer at
    // (500, 400) moves to (400, 350).
    owner_->move(px - frame.width / 2, py - frame.height / 2);
    target = maximumAlpha;
    active = true;
  }
  // A show starts from 0 whatever the present opacity, while the other fades start from the
  // window's current alpha. A pinned window goes to the minimum alpha and stays inactive.
  transparency.Animate(0, target, hiddenForBrushing ? durations[kBrushUpShow] : durations[kShow]);
}

void CustomTypeWithAnimation::startHide() {
  transparency.Animate(owner_->getAlpha(), 0,
                       hiddenForBrushing ? durations[kBrushOverHide] : durations[kHide]);
}

void CustomTypeWithAnimation::activate() {
  active = true;
  transparency.Animate(owner_->getAlpha(), maximumAlpha, durations[kActivate]);
}

// With a minimum alpha of 0 this fade ends by hiding the window, through `onTransparencyFinal`.
void CustomTypeWithAnimation::deactivate() {
  active = false;
  transparency.Animate(owner_->getAlpha(), minimumAlpha, durations[kDeactivate]);
}

void CustomTypeWithAnimation::setMinAlpha(float value) {
  minimumAlpha = value;
  transparency.Animate(owner_->getAlpha(), value, durations[kActivate]);
}

bool CustomTypeWithAnimation::onTransparencyAnimation(float value) {
  // A press on a palette ends the fade at once with its final value.
  if (MouseOverTracker::Instance().IsMouseDownOnObject(*owner_)) return false;
  owner_->setAlpha(value, true);
  return true;
}

bool CustomTypeWithAnimation::onTransparencyFinal(float value) {
  owner_->setAlpha(value, true);
  // The tolerance treats a tiny remainder such as 0.0005 as zero; a final value of 0.05 leaves the
  // window showing.
  if (std::fabs(value) < 0.001f) owner_->hideWindow();
  return false;
}

}  // namespace Vonti::Tessary::Framework
