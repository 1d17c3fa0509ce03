// Dialog 403 of Place Elements: the relaxation's iterations (an edit text), whether it is shown and
// whether elements inside their parent sphere are dropped, five sliders (points per sphere, child
// radius, world size across the target, ambient light, delay per shown step) and the number of
// levels. OK stores everything once the iteration count reads; Cancel stores nothing.
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/core/EffectFrame.h"
#include "effects/paint/PlaceElements.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kIterationsItem = 3, kShowItem = 4, kCullItem = 5, kCompanionItem = 6,
              kOneLevelItem = 13;
constexpr short kAlertPlaceDialog = 217;

struct SliderRow {
  int item;
  long min, max, step;
  short label;
};
// The row index also selects the entry of local and sliders, so the order here must match the list
// that fills local and the reads on OK. The integer divisions give steps of 655 and 6553, about a
// hundredth and a tenth.
constexpr SliderRow kSliders[] = {
    {8, 4 * 65536, 100 * 65536, 65536, 145},      {9, 0, 2 * 65536, 65536 / 100, 146},
    {10, 2 * 65536, 10 * 65536, 65536 / 10, 147}, {11, 0, 65536, 65536 / 100, 148},
    {12, 65536, 10 * 65536, 65536, 149},
};

// The open dialog's slider values (16.16) and sliders, one dialog at a time.
struct PlaceDialogState {
  std::array<long, 5> local{};
  std::array<slider*, 5> sliders{};
};
// The storage outlives each call, so the addresses given to the sliders stay good and the
// callbacks need no captured pointer. Between dialogs the slider slots are null.
PlaceDialogState& state() {
  static PlaceDialogState s;
  return s;
}

// Rounds a positive value to 16.16 by adding a half and cutting: 1.5 gives 98304.
long Fixed(float v) { return long(std::trunc(v * 65536.0f + 0.5f)); }
// Rounds 16.16 to the nearest whole number: 8.6 becomes 9, 8.4 becomes 8.
short Whole(long v) { return short((v + 32768) >> 16); }

}  // namespace

bool place_elements_dialog(PlaceSettings* settings) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !host.get_double_text || !host.put_double_text || !settings)
    return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kPlaceElementsDialog));
  if (!dialog) {
    host_stop_alert(kAlertPlaceDialog);
    return false;
  }
  platform::Dialog& d = *dialog;
  PlaceSettings& s = *settings;
  // Must be filled before the sliders are made, since each takes the address of its entry. Whole
  // numbers are shifted and fractions converted: 12 is held as 786432.
  state().local = {long(s.nspherepoints) << 16, Fixed(s.radfraction), Fixed(s.window_oversizing),
                   Fixed(s.ambientamount), long(s.delaytime) << 16};
  // Serves a failure halfway through the sliders as well as the normal endings: empty slots are
  // skipped, and each disposed one is set to null so that its callback draws nothing.
  auto endDialog = [&] {
    for (slider*& sl : state().sliders) {
      if (sl && host.dispose_slider) host.dispose_slider(sl);
      sl = nullptr;
    }
    if (host.modal_menu_state) host.modal_menu_state(false);
  };
  for (size_t i = 0; i < std::size(kSliders); ++i) {
    const SliderRow& row = kSliders[i];
    ::Rect bounds = effect_slider_bounds(d, row.item, 146, "99.00");
    const std::string title = effect_slider_title(row.label);
    if (host.make_slider_readout)
      state().sliders[i] = host.make_slider_readout(&bounds, row.min, row.max, &state().local[i], &d, nullptr,
                                                    title.c_str(), row.step, kReadoutTwoDecimals);
    // Null both when making the slider failed and when the host offers no maker.
    if (!state().sliders[i]) {
      endDialog();
      return false;
    }
    d.setUserItemDraw(row.item, [i](platform::Dialog&, int, cairo_t*) {
      if (state().sliders[i] && effect_dialog_kit().draw_slider)
        effect_dialog_kit().draw_slider(state().sliders[i]);
    });
  }
  host.put_double_text(&d, kIterationsItem, s.n_iterations, 0);
  d.setItemValue(kShowItem, s.display_iteration ? 1 : 0);
  d.setItemValue(kCullItem, s.cull_interiors ? 1 : 0);
  // At most one of items 13 to 15 is on: two levels set item 14.
  for (int i = 0; i < 3; ++i) d.setItemValue(kOneLevelItem + i, s.totallevels == i + 1 ? 1 : 0);
  d.setFocus(kIterationsItem);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) {
      endDialog();
      return false;
    }
    // No jump is needed here: the item matches no slider and is not OK, so the loop simply goes
    // round.
    if (item == kCompanionItem) d.setFocus(kIterationsItem);
    for (size_t i = 0; i < std::size(kSliders); ++i)
      if (item == kSliders[i].item && host.track_slider) host.track_slider(state().sliders[i], nullptr);
    if (item != kOk) continue;
    double iterations = 0;
    // The 0 to 1000 range makes the cast to short below fit. A fraction such as 12.5 reads as a
    // number but fails the floor test, and the focus returns to the field.
    if (!host.get_double_text(&d, kIterationsItem, &iterations, 0, 1000, true) ||
        iterations != std::floor(iterations)) {
      d.setFocus(kIterationsItem);
      continue;
    }
    // The first write to the caller's settings; no later step can refuse, so they are never left
    // half stored.
    s.n_iterations = short(iterations);
    // The buttons are read at this point. If none is on, the number of levels keeps its former
    // value.
    for (int i = 0; i < 3; ++i)
      if (d.itemValue(kOneLevelItem + i)) s.totallevels = short(i + 1);
    // Counts and the delay are rounded to whole numbers, while the three fractional values are
    // divided back to float.
    s.nspherepoints = Whole(state().local[0]);
    s.radfraction = float(state().local[1]) / 65536.0f;
    s.window_oversizing = float(state().local[2]) / 65536.0f;
    s.ambientamount = float(state().local[3]) / 65536.0f;
    s.delaytime = Whole(state().local[4]);
    s.display_iteration = d.itemValue(kShowItem) != 0;
    s.cull_interiors = d.itemValue(kCullItem) != 0;
    endDialog();
    return true;
  }
}
