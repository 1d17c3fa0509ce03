#include "app/mosaic/MosaicSliders.h"

#include <cairo.h>

#include <algorithm>
#include <string>

#include "app/dialogs/Alerts.h"
#include "app/mosaic/MosaicDocumentPress.h"
#include "brushlibrary/settings/SliderReadouts.h"
#include "mosaic/MosaicRecords.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/sliders/SliderProcedures.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr short kLabels = 2;
constexpr long kOne = 65536;

// The cut angle in whole degrees; the readout's text is the sliders' own encoding, which the
// program's degree sign is not.
void angle_degrees(long value, unsigned char* text, bool) { angle_report_proc(value, text, false); }

// One slider of a page: its label in list 2, the setting it moves, its range, readout and step.
struct SliderRow {
  short label;
  int32_t tile_parameters::*value;
  long max;
  palettes::slider_report_proc report;
  long step;
};
SliderRow const kPages[2][MosaicSliders::kCount] = {
    {{122, &tile_parameters::width, 32 * kOne, palettes::f41_report_proc, kOne / 10},
     {123, &tile_parameters::length, 32 * kOne, palettes::f41_report_proc, kOne / 10},
     {124, &tile_parameters::pressure, kOne, palettes::percent_report_proc, kOne / 100},
     {125, &tile_parameters::grout, 32 * kOne, palettes::f41_report_proc, kOne / 10}},
    {{126, &tile_parameters::width_tolerance, kOne, palettes::percent_report_proc, kOne / 100},
     {127, &tile_parameters::length_tolerance, kOne, palettes::percent_report_proc, kOne / 100},
     {128, &tile_parameters::angle_spread, 102944, angle_degrees, 1143},
     {129, &tile_parameters::grout_tolerance, kOne, palettes::percent_report_proc, kOne / 100}},
};

SliderRow const& row(int i) { return kPages[mosaic_dialog_state().slider_page == 2 ? 1 : 0][i]; }

// The sliders being shown, whose change procedure writes the settings.
MosaicSliders*& shown() {
  static MosaicSliders* s = nullptr;
  return s;
}

// A slider: the item less a pixel at top and bottom, after the widest of the eight labels and
// before a readout as wide as "99.00".
::Rect slider_bounds(platform::Dialog& d, int item) {
  platform::Rect const r = d.itemRect(item);
  ::Rect b{short(r.y + 1), short(r.x), short(r.y + r.height - 1), short(r.x + r.width)};
  palettes::slider_space = 0;
  for (auto const& page : kPages)
    for (SliderRow const& each : page) palettes::slider_space_ind(kLabels, each.label, 3, 9);
  b.left = short(b.left + palettes::slider_space);
  static unsigned char const kReadout[] =
      "\x05"
      "99.00";
  b.right = short(b.right - palettes::slider_space_string(kReadout, 4, 9));
  return b;
}

}  // namespace

void MosaicSliders::moved() {
  MosaicSliders const* s = shown();
  if (!s) return;
  for (int i = 0; i < kCount; ++i) mosaic_parameters().*(row(i).value) = int32_t(s->values_[size_t(i)]);
}

bool MosaicSliders::build() {
  // The items stop drawing the old sliders before those go.
  for (int i = 0; i < kCount; ++i) dialog_.setUserItemDraw(kFirstItem + i, {});
  dispose();
  shown() = this;
  for (int i = 0; i < kCount; ++i) {
    SliderRow const& r = row(i);
    int const item = kFirstItem + i;
    ::Rect b = slider_bounds(dialog_, item);
    values_[size_t(i)] = std::clamp<long>(mosaic_parameters().*r.value, 0, r.max);
    std::string const title = EntryText(kLabels, r.label);
    sliders_[size_t(i)] = palettes::make_slider(&b, 0, r.max, &values_[size_t(i)], &dialog_, moved,
                                                title.c_str(), r.report, r.step);
    if (!sliders_[size_t(i)]) {
      for (int j = 0; j < i; ++j) dialog_.setUserItemDraw(kFirstItem + j, {});
      dispose();
      return false;
    }
    dialog_.setUserItemDraw(
        item, [s = sliders_[size_t(i)]](platform::Dialog&, int, cairo_t*) { palettes::draw_slider(s); });
  }
  return true;
}

void MosaicSliders::dispose() {
  for (slider*& s : sliders_) {
    if (s) palettes::dispose_slider(s);
    s = nullptr;
  }
  if (shown() == this) shown() = nullptr;
}

void MosaicSliders::reload() {
  for (int i = 0; i < kCount; ++i) {
    if (sliders_[size_t(i)])
      palettes::set_slider(sliders_[size_t(i)],
                           std::clamp<long>(mosaic_parameters().*(row(i).value), 0, row(i).max));
    dialog_.drawItem(kFirstItem + i);
  }
}

void MosaicSliders::track(int item, Point& press) {
  int const i = item - kFirstItem;
  if (i < 0 || i >= kCount) return;
  slider* s = sliders_[size_t(i)];
  if (s && palettes::pt_in_slider(press, s)) palettes::track_slider(s, &press);
}
