/*
 * Paints the scratch pad's frame and the preview well, and ties the two creator sliders to what
 * they control. Both sliders hold logarithms in 16.16 fixed point (65536 is 1.0), natural for the
 * brush radius and base 10 for the zoom. Each works on its variable through a pointer: a global
 * for the size, a member for the zoom. After a change both pass the new value on before they call
 * the base class.
 */
#include "brushlab/creator/BLCreatorViews.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "brushlab/creator/BLDraw.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Canvas.h"

namespace {

constexpr uint32_t kWellColour = 0xFFFFFFFF;
constexpr uint32_t kWellEdge = 0xFF8A8A8A;
constexpr short kSizeCategory = 80;
constexpr short kGrowBox = 15;

// Writes a Pascal string: the length byte first, then the characters without a terminating zero.
void percent_report(long value, unsigned char* text, bool) {
  const std::string shown = std::to_string(BLScaleSlider::percentFor(value)) + "%";
  text[0] = static_cast<unsigned char>(shown.size());
  std::memcpy(text + 1, shown.data(), shown.size());
}

void radius_report(long value, unsigned char* text, bool) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", std::exp(value / 65536.0));
  const size_t n = std::strlen(buffer);
  text[0] = static_cast<unsigned char>(n);
  std::memcpy(text + 1, buffer, n);
}

}  // namespace

void BLScratchPad::updateSelf() {
  bl_frame(getWindow(), drawClip(), viewRect, kFrameColour);
  BLRegion box(Rect{short(viewRect.bottom - 1 - kGrowBox), short(viewRect.right - 1 - kGrowBox),
                    short(viewRect.bottom - 1), short(viewRect.right - 1)});
  box.intersect(drawClip());
  bl_fill(getWindow(), box, 0xFFECECEC);
}

void BLWell::updateSelf() {
  bl_fill(getWindow(), drawClip(), kWellColour);
  bl_frame(getWindow(), drawClip(), viewRect, kWellEdge);
}

BLBrushSizeSlider::BLBrushSizeSlider(Rect const& r) : BLSlider(r) {
  setMin(0);
  // 433848 / 65536 is 6.62, so the radius tops out near exp(6.62) = 750; a step of 3277 is 0.05,
  // about 5 % more radius.
  setMax(433848);
  setStep(3277);
  setPValue(&pdw_max_radius_log);
  setReportProc(radius_report);
}

void BLBrushSizeSlider::valueChanged() {
  if (auto notify = palette_hooks().update_fixed_dispatcher) notify(kSizeCategory, pdw_max_radius_log, true);
  size_changeproc();
  size_respond_proc();
  BLSlider::valueChanged();
}

BLScaleSlider::BLScaleSlider(Rect const& r, TsryEditArea* area) : BLSlider(r), area(area) {
  setMin(kMin);
  setMax(kMax);
  setStep(65536 / 64);
  // Takes the document's zoom before the slider gets the pointer: zoom 32768 gives log10(0.5) ×
  // 65536 = -19728, shown as 50 %. Without a canvas, or with a zoom of 0 or less, scale stays 0,
  // which is 100 %.
  if (canvas* doc = area ? area->GetCanvas() : nullptr; doc && doc->zoom > 0)
    scale = std::lround(std::log10(doc->zoom / 65536.0) * 65536.0);
  setPValue(&scale);
  setReportProc(percent_report);
}

long BLScaleSlider::percentFor(long value) { return std::lround(std::pow(10.0, value / 65536.0) * 100.0); }

void BLScaleSlider::valueChanged() {
  if (canvas* doc = area ? area->GetCanvas() : nullptr) {
    doc->zoom = int32_t(std::lround(std::pow(10.0, scale / 65536.0) * 65536.0));
    area->set_view_transform_inval(true);
  }
  BLSlider::valueChanged();
}
