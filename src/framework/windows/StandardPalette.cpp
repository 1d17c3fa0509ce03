/*
 * Works out the sizes of a docked panel from one leading side and the window's aspect ratio. The
 * three size getters share sizeFor and store what it returns, which also serves as the fallback
 * for a dock side it does not handle. Default and maximum are shares of the main window, the
 * minimum a share of the screen. The results therefore change with the windows, and
 * recalculateLimits refreshes them.
 */
#include "framework/windows/StandardPalette.h"

#include <cmath>

#include "framework/windows/CustomWindow.h"

namespace Vonti::Tessary::Framework {

StandardPalette::StandardPalette(CustomWindow* owner) : Mac::CustomType(owner) {
  defaultScale = 0.7f;
  maximumScale = 0.9f;
  minimumScale = 0.3f;
}

void StandardPalette::initialize(std::map<std::string, std::string>& attributes) {
  CustomTypeWithAnimation::initialize(attributes);
  Rect screen = Rect::getScreenRect();
  // Half a percent of the screen's height, about 5 on a screen 1000 high.
  screen.scale(double(0.005f));
  frameWidth = float(screen.height);
}

void StandardPalette::recalculateLimits() {
  // Called for what they store; the returned sizes are not needed.
  getDefaultSize();
  getMaximumSize();
  getMinimumSize();
}

Size StandardPalette::sizeFor(float scale, const Size& base, const Size& stored) const {
  float ratio = owner_->getAspectRatio();
  // A ratio that is not a positive number (an empty automatic one) keeps the panel square.
  if (!(ratio > 0) || !std::isfinite(ratio)) ratio = 1.0f;
  const unsigned int dock = owner_->getDockStyle();
  Size size = stored;
  // A palette docked at the bottom has no sizes, like an undocked one.
  if (dock == Object::kDockTop) {
    size.width = long(float(base.width) * scale);
    // The leading side is limited before the other is derived from it, so the ratio holds after
    // the limit too. Docked at the top with a base width of 1600, a scale of 0.7 and a ratio of 4,
    // the panel is 1120 by 280 when no limit applies.
    size.clamp(limitMinimum, kNotSet, limitMaximum, kNotSet);
    size.height = long(float(size.width) / ratio);
  } else if (dock == Object::kDockLeft || dock == Object::kDockRight) {
    size.height = long(float(base.height) * scale);
    size.clamp(kNotSet, limitMinimum, kNotSet, limitMaximum);
    size.width = long(ratio * float(size.height));
  }
  return size;
}

Size StandardPalette::getDefaultSize() {
  defaultSize = sizeFor(defaultScale, Rect::getMainWindowRect().size(), defaultSize);
  const Size minimum = getMinimumSize();
  // The whole minimum is taken even when one side alone is too small, since mixing sides of two
  // sizes would break the ratio.
  if (defaultSize.width < minimum.width || defaultSize.height < minimum.height) return minimum;
  return defaultSize;
}

Size StandardPalette::getMaximumSize() {
  maximumSize = sizeFor(maximumScale, Rect::getMainWindowRect().size(), maximumSize);
  return maximumSize;
}

Size StandardPalette::getMinimumSize() {
  minimumSize = sizeFor(minimumScale, Rect::getScreenRect().size(), minimumSize);
  return minimumSize;
}

WindowPart StandardPalette::findLocation(const Point& p) {
  return getResizeBounds().contains(p) ? WindowParts::kBody : WindowParts::kNone;
}

bool StandardPalette::dirty(bool force) {
  const Rect bounds = owner_->getDrawingBounds();
  // A change of bounds during sizing does not count unless forced. The bounds are stored all the
  // same, so the next call compares with the latest ones.
  const bool changed = force || (!owner_->isSizing() && !(bounds == lastBounds));
  lastBounds = bounds;
  return changed;
}

// One percent of the screen's height, 10.8 on a screen 1080 high.
float StandardPalette::getCornerRadius() const { return float(double(Rect::getScreenRect().height) * 0.01); }

}  // namespace Vonti::Tessary::Framework
