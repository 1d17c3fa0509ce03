#pragma once
// The window type "StandardPalette": a panel docked to the top, left or right of the main frame,
// resized by its two ends. Its sizes follow the main window's size and the window's aspect
// ratio (the minimum follows the screen's); a palette docked elsewhere has no sizes.

#include "framework/mac/MacCustomType.h"

namespace Vonti::Tessary::Framework {

class StandardPalette : public Mac::CustomType {
 public:
  explicit StandardPalette(CustomWindow* owner);

  void initialize(std::map<std::string, std::string>& attributes) override;
  void recalculateLimits() override;
  // Each computes and stores its size; the default gives way to the minimum when smaller.
  Size getDefaultSize() override;
  Size getMaximumSize() override;
  Size getMinimumSize() override;
  // The body (11) inside the resize bounds, else none.
  WindowPart findLocation(const Point& p) override;
  bool dirty(bool force) override;
  float getCornerRadius() const;

  float getFrameWidth() const { return frameWidth; }
  const Rect& getLastBounds() const { return lastBounds; }

 protected:
  float frameWidth = 5.0f;
  Rect lastBounds;

 private:
  // The size for the dock side from `base` scaled by `scale`; `stored` for other sides.
  Size sizeFor(float scale, const Size& base, const Size& stored) const;
};

}  // namespace Vonti::Tessary::Framework
