#pragma once
// Window types: what a custom window delegates to the kind of palette it is (its look, its size
// limits, its hit tests and its fades). `CustomType` keeps the three sizes as fractions of the
// screen's height within optional limits; `CustomTypeWithAnimation` fades the window between
// hidden, inactive and active opacities.

#include <map>
#include <string>

#include "framework/FrameworkRect.h"
#include "framework/controls/AnimationTimer.h"

namespace Vonti::Tessary::Framework {

class CustomWindow;
using WindowPart = signed char;

class ICustomType {
 public:
  virtual ~ICustomType() = default;
  virtual CustomWindow* window() const = 0;
  virtual void preCreate() = 0;
  virtual void postCreate() = 0;
  // Pointer events in window coordinates, after the window's own handling.
  virtual void onMouseDown(const Point& p) = 0;
  virtual void onMouseUp(const Point& p) = 0;
  virtual void onMouseMove(const Point& p) = 0;
  virtual void onMouseDrag(const Point& p) = 0;
  virtual void startShow() = 0;
  virtual void startHide() = 0;
  // The window is hidden because the user paints under it.
  virtual void setHiddenForBrushing(bool hidden) = 0;
  virtual void activate() = 0;
  virtual void deactivate() = 0;
  virtual void setMinAlpha(float alpha) = 0;
  virtual bool isActive() const = 0;
  virtual bool isPinned() const = 0;
  // Whether cached drawing must be made anew; `force` makes it so.
  virtual bool dirty(bool force) = 0;
  virtual WindowPart hitTest(const Point& p) = 0;
  virtual Rect getResizeBounds() = 0;
  virtual Rect getClientRect() = 0;
  // The part under a point from the resize bounds alone.
  virtual WindowPart findLocation(const Point& p) = 0;
  virtual void recalculateLimits() = 0;
  virtual Size getDefaultSize() = 0;
  virtual Size getMaximumSize() = 0;
  virtual Size getMinimumSize() = 0;
  virtual void initialize(std::map<std::string, std::string>& attributes) = 0;
};

class CustomType : public ICustomType {
 public:
  explicit CustomType(CustomWindow* owner) : owner_(owner) {}

  CustomWindow* window() const override { return owner_; }
  void preCreate() override { recalculateLimits(); }
  void postCreate() override {}
  void onMouseDown(const Point&) override {}
  void onMouseUp(const Point&) override {}
  void onMouseMove(const Point&) override {}
  void onMouseDrag(const Point&) override {}
  void setHiddenForBrushing(bool) override {}
  // Each size is the screen's height squared, scaled by its fraction, within the limits.
  void recalculateLimits() override;
  Size getDefaultSize() override { return defaultSize; }
  Size getMaximumSize() override { return maximumSize; }
  Size getMinimumSize() override { return minimumSize; }
  // "scale" (default:, maximum:, minimum: fractions) and "limit" (maximum:, minimum: lengths).
  void initialize(std::map<std::string, std::string>& attributes) override;

  float getDefaultScale() const { return defaultScale; }
  float getMaximumScale() const { return maximumScale; }
  float getMinimumScale() const { return minimumScale; }
  long getLimitMaximum() const { return limitMaximum; }
  long getLimitMinimum() const { return limitMinimum; }

 protected:
  CustomWindow* owner_;
  float defaultScale = 0.25f;
  float maximumScale = 0.5f;
  float minimumScale = 0.15f;
  long limitMaximum = kNotSet;
  long limitMinimum = kNotSet;
  Size defaultSize;
  Size maximumSize;
  Size minimumSize;
};

// The fade durations, in seconds.
constexpr float kAnimateSpeedShow = 0.25f;
constexpr float kAnimateSpeedHide = 0.25f;
constexpr float kAnimateSpeedBrushOverHide = 0.1f;
constexpr float kAnimateSpeedBrushUpShow = 1.5f;
constexpr float kAnimateSpeedActivate = 0.25f;
constexpr float kAnimateSpeedDeactivate = 0.25f;

class CustomTypeWithAnimation : public CustomType {
 public:
  // The six fades, in the order of their attributes and durations.
  enum Fade : int { kShow, kHide, kBrushOverHide, kBrushUpShow, kActivate, kDeactivate, kFadeCount };
  // The attribute that sets each fade's duration.
  static constexpr const char* kDurationAttributes[kFadeCount] = {
      "animation-duration-show",         "animation-duration-hide",     "animation-duration-brushover-hide",
      "animation-duration-brushup-show", "animation-duration-activate", "animation-duration-deactivate",
  };

  explicit CustomTypeWithAnimation(CustomWindow* owner);

  // The sizes, then the opacities, the activate delay and the durations; the window starts at
  // the inactive opacity.
  void initialize(std::map<std::string, std::string>& attributes) override;
  // From clear to the inactive opacity (pinned) or, moved under the pointer, to the active one.
  void startShow() override;
  // To clear; the window hides when the fade ends.
  void startHide() override;
  void activate() override;
  void deactivate() override;
  void setMinAlpha(float alpha) override;
  bool isActive() const override { return active; }
  bool isPinned() const override { return true; }
  void setHiddenForBrushing(bool hidden) override { hiddenForBrushing = hidden; }

  virtual bool onTransparencyAnimation(float alpha);
  virtual bool onTransparencyFinal(float alpha);

  float getMaximumAlpha() const { return maximumAlpha; }
  float getMinimumAlpha() const { return minimumAlpha; }
  long getActivateDelay() const { return activateDelay; }
  float getDuration(Fade fade) const { return durations[fade]; }
  bool isHiddenForBrushing() const { return hiddenForBrushing; }
  bool isFading() const { return transparency.IsAnimating(); }

 protected:
  float maximumAlpha = 0.75f;
  float minimumAlpha = 0.375f;
  long activateDelay = 750;
  bool active = false;
  float durations[kFadeCount] = {kAnimateSpeedShow,        kAnimateSpeedHide,     kAnimateSpeedBrushOverHide,
                                 kAnimateSpeedBrushUpShow, kAnimateSpeedActivate, kAnimateSpeedDeactivate};
  bool hiddenForBrushing = false;
  AnimationTimer<CustomTypeWithAnimation, float> transparency;
};

// Makes the window type registered under a name; the caller owns what it makes.
class ITypeCreator {
 public:
  virtual ~ITypeCreator() = default;
  virtual ICustomType* create(CustomWindow* window) = 0;
};

}  // namespace Vonti::Tessary::Framework
