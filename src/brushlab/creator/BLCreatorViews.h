// The creator window's own views: the scratch pad (the document's picture shows through it), the
// well the main preview takes, the current-layer label and the two sliders.
#pragma once

#include "brushlab/creator/BLControls.h"
#include "brushlab/creator/BLView.h"

class canvas;
class TsryEditArea;

// Clicks and the cursor fall through to the document window: the user paints on the canvas.
class BLScratchPad : public BLView {
 public:
  static constexpr uint32_t kFrameColour = 0xFF838383;
  BLScratchPad(Rect const& r, canvas* pad) : BLView(r), pad(pad) { setOpaque(false); }
  canvas* getCanvas() const { return pad; }

 protected:
  void updateSelf() override;
  bool mouseDownSelf(BLEvent const&) override { return false; }
  bool trackCursorSelf(BLEvent const&) override { return false; }

 private:
  canvas* pad;
};

// A sunken well; the previews draw inside it.
class BLWell : public BLView {
 public:
  explicit BLWell(Rect const& r) : BLView(r) {}

 protected:
  void updateSelf() override;
};

// The brush's largest radius on a log scale: 0 to 6.62 in steps of 0.05.
class BLBrushSizeSlider : public BLSlider {
 public:
  explicit BLBrushSizeSlider(Rect const& r);
  void valueChanged() override;
};

// The scratch pad's zoom as log10 of the zoom factor: 25 % to 800 %.
class BLScaleSlider : public BLSlider {
 public:
  static constexpr int32_t kMin = -39321, kMax = 59179;
  BLScaleSlider(Rect const& r, TsryEditArea* area);
  // round(10^(value / 65536) × 100)
  static long percentFor(long value);
  void valueChanged() override;

 private:
  TsryEditArea* area;
  long scale = 0;
};
