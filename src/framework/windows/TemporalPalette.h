#pragma once
// The window type "TemporalPalette": a round palette that opens under the pointer, moves by its
// body and resizes by its rim, with a close button and a pin. Unpinned, it hides itself once the
// pointer has been away for its timeout. The pinned state is kept per guid between runs.

#include "framework/mac/MacCustomType.h"

namespace Vonti::Tessary::Framework {

class TemporalPalette : public Mac::CustomType {
 public:
  static constexpr const char* kPinnedKey = "/Temporal Window/Pinned";

  explicit TemporalPalette(CustomWindow* owner);
  // Stores the pinned state under the guid.
  ~TemporalPalette() override;

  void initialize(std::map<std::string, std::string>& attributes) override;
  bool isPinned() const override { return pinned; }
  void activate() override;
  void deactivate() override;
  void onMouseMove(const Point& p) override;
  void onMouseUp(const Point& p) override;
  bool dirty(bool force) override;
  // The resize part by the thirds of the resize bounds.
  WindowPart findLocation(const Point& p) override;

  // A button's opacity to its highlight (and the window drawn).
  virtual void activateControl(float& alpha);
  // A button's opacity to its rest; drawn only when it was highlighted.
  virtual void deactivateControl(float& alpha);
  // The end of the inactivity delay: an unpinned palette hides.
  virtual bool onInactiveDelay(float value);

  float getRingWidth() const { return ringWidth; }
  float getCloseAlpha() const { return closeAlpha; }
  float getPinAlpha() const { return pinAlpha; }
  float getTemporalTimeout() const { return temporalTimeout; }
  bool isInactivityDelayRunning() const { return inactivity.IsAnimating(); }
  const Rect& getLastBounds() const { return lastBounds; }

 protected:
  Rect lastBounds;
  float ringWidth = 5.0f;
  float maximumCloseAlpha = 0.8f;
  float minimumCloseAlpha = 0.15f;
  float closeAlpha = 0.15f;
  float pinAlpha = 0.15f;
  bool pinned = true;
  std::string guid;
  AnimationTimer<TemporalPalette, float> inactivity;
  float temporalTimeout = 1.0f;
};

}  // namespace Vonti::Tessary::Framework
