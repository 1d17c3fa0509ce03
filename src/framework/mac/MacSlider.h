#pragma once
// The window-system twin of `Slider`, and what the element "slider" makes: the slider control
// (track, thumb and ticks drawn in cairo) with the caption, end captions and value field laid out
// around it.
//
// Default rectangles, in the slider's own coordinates (W x H its size, 18 a caption row):
//   control        0, 18 with a caption,   W less 40 with a field, H less 18 per caption row
//   value field    W - 32, as the control, 32 x 18
//   caption        0, 0, W x 18
//   start caption  0, under the control,   W (less 32 with a field) x 18
//   end caption    half that width along,  the same half x 18

#include "framework/controls/Slider.h"
#include "framework/mac/MacControls.h"
#include "framework/mac/MacObject.h"

namespace Vonti::Tessary::Framework::Mac {

class Slider : public Framework::Slider, public IMacObject {
 public:
  explicit Slider(IFrameworkObject* parent) : Framework::Slider(parent) {}

  void create() override;
  void show() override;
  void hide() override;
  void enable() override;
  void disable() override;
  using Framework::Slider::moveAndSize;
  void moveAndSize(long newX, long newY, long newWidth, long newHeight) override;
  // A fixed-point source: into thousandths, snapped when discrete (and written back snapped).
  void onSourceChanged(const IDataSource* source) override;
  long getDefaultNormalWidth() const override { return 140; }
  long getDefaultNormalHeight() const override { return 36; }
  Rect getDefaultSliderRect() const override;
  Rect getDefaultChildEditRect() const override;
  Rect getDefaultChildLabelRect() const override;
  Rect getDefaultStartTickLabelRect() const override;
  Rect getDefaultEndTickLabelRect() const override;

  platform::Window* getWindowRef() override { return parentWindow(this); }
  platform::Control* getControlRef() const override { return control.get(); }
  bool requiresEmbedding() const override { return false; }
  platform::SliderView* getSliderView() const { return control.get(); }

  // The control's live action: its value into the field and the bound source.
  void onTrack();

 private:
  void placeChildren();
  ControlSlot<platform::SliderView> control;
};

}  // namespace Vonti::Tessary::Framework::Mac
