// Dialog 103 of Motion Blur: the radius, angle and thinness sliders over a live preview that runs
// the disc filter on the pane's rows.
#include <memory>
#include <string>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/focus/DiscFilter.h"
#include "effects/focus/DiscFilterCommands.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kPane = 3, kRadiusItem = 4, kAngleItem = 5, kThinnessItem = 6;
constexpr short kBusyCursor = 4, kArrowCursor = -1;

struct SliderRow {
  int item;
  long min, max, step;
  short label;
  short readout;  // a SliderReadout
};
// Limits and steps are 16.16 fixed point: the radius runs from 1.0 to 100.0 by 0.5, the angle from
// 0 to about 3.1416 radians by roughly one degree, the thinness from about 0.01 to 1.0. The row
// order must match LocalOf and the sliders array.
constexpr SliderRow kSliders[] = {
    {kRadiusItem, 0x10000, 100 * 0x10000, 0x8000, 56, kReadoutTwoDecimals},
    {kAngleItem, 0, 205888, 1143, 67, kReadoutDegrees},
    {kThinnessItem, 655, 0x10000, 655, 68, kReadoutPercent},
};

// These references alias the shared dialog state, so callbacks that capture nothing can reach the
// dialog's values. The three setting pointers lead to the caller's own floats.
EffectDialogsState::MotionBlur& open = effect_dialogs_state().motion_blur;
short& lp_kind = open.kind;
bool& lp_use_mask = open.use_mask;
platform::Dialog*& disc_dialog = open.dialog;
long& local_radius = open.radius;
long& local_highlight = open.highlight;
long& local_shadow = open.shadow;
std::array<slider*, 3>& sliders = open.sliders;
float*& lp_radius = open.radius_setting;
float*& lp_a = open.a_setting;
float*& lp_b = open.b_setting;

// Follows the row order of kSliders, so local_highlight holds the angle and local_shadow the
// thinness.
long* LocalOf(int i) { return i == 0 ? &local_radius : i == 1 ? &local_highlight : &local_shadow; }

// Turns the fixed-point slider values into the caller's floats, for example 0x18000 into 1.5. The
// caller's settings therefore change during the dialog, not just on OK.
void CopySliders() {
  *lp_radius = float(local_radius) / 65536.0f;
  *lp_a = float(local_highlight) / 65536.0f;
  *lp_b = float(local_shadow) / 65536.0f;
}

void render_preview() {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.preview_clip_rect) return;
  picture* pic = nullptr;
  Rect r{};
  host.preview_clip_rect(&pic, &r, false);
  if (!pic) return;
  // A failed filter run disables OK, so settings that could not be previewed are not accepted.
  if (!apply_disc_filter(lp_kind, pic, &r, *lp_radius, *lp_a, *lp_b, lp_use_mask, true) && disc_dialog)
    disc_dialog->setItemEnabled(kOk, false);
}

// Sliders call this when their value changes; the floats must be updated first because
// render_preview reads them.
void lp_preview_update() {
  CopySliders();
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

bool PreserveTransparency() {
  return effects_hooks().preserve_transparency && effects_hooks().preserve_transparency();
}

}  // namespace

// Edits the three settings in place. True leaves the chosen values in them; false leaves them as
// they were on entry.
bool disc_filter_settings(picture* pic, Rect* rect, short kind, float* radius, float* a, float* b,
                          bool obey_selection) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !pic || !rect) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kMotionBlurDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  lp_kind = kind;
  lp_use_mask = obey_selection;
  lp_radius = radius;
  lp_a = a;
  lp_b = b;
  const float entered[3] = {*radius, *a, *b};
  auto restore = [&] {
    *radius = entered[0];
    *a = entered[1];
    *b = entered[2];
  };
  const Rect pane = legacy_rect(d.itemRect(kPane));
  if (host.preview_init && !host.preview_init(&d, pic, rect, &pane, !PreserveTransparency(), false, false))
    return false;
  disc_dialog = &d;
  // Adding 0.5 before truncation rounds to the nearest fixed-point step, since these settings are
  // not negative: 2.5 becomes 163840.
  local_radius = long(*radius * 65536.0 + 0.5);
  local_highlight = long(*a * 65536.0 + 0.5);
  local_shadow = long(*b * 65536.0 + 0.5);

  // Shared by each exit after the preview has started. It runs while the dialog still exists, and
  // clearing disc_dialog keeps render_preview from using a dialog that is about to be destroyed.
  auto endDialog = [&] {
    if (host.preview_term) host.preview_term();
    dispose_sliders(sliders);
    disc_dialog = nullptr;
    if (host.modal_menu_state) host.modal_menu_state(false);
  };

  for (int i = 0; i < 3; ++i) {
    const SliderRow& row = kSliders[i];
    ::Rect bounds = effect_slider_bounds(d, row.item, row.label, "100.00");
    const std::string title = effect_slider_title(row.label);
    if (host.make_slider_readout)
      sliders[i] = host.make_slider_readout(&bounds, row.min, row.max, LocalOf(i), &d, lp_preview_update,
                                            title.c_str(), row.step, row.readout);
    else if (host.make_slider)
      sliders[i] = host.make_slider(&bounds, row.min, row.max, LocalOf(i), &d, lp_preview_update,
                                    title.c_str(), row.step);
  }
  // The dialog needs all three sliders; if one is missing, those already made are disposed of and
  // the entry values return.
  if (!sliders[0] || !sliders[1] || !sliders[2]) {
    host_stop_alert(kAlertEffectOutOfMemory);
    endDialog();
    restore();
    return false;
  }
  d.setUserItemDraw(kPane, [](platform::Dialog&, int, cairo_t* cr) {
    // The filter runs inside this draw callback, hence the busy cursor around it.
    host_set_cursor(kBusyCursor);
    render_preview();
    host_set_cursor(kArrowCursor);
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });
  for (int i = 0; i < 3; ++i)
    d.setUserItemDraw(kSliders[i].item, [i](platform::Dialog&, int, cairo_t*) {
      if (sliders[i] && effect_dialog_kit().draw_slider) effect_dialog_kit().draw_slider(sliders[i]);
    });

  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) {
      endDialog();
      restore();
      return false;
    }
    if (item == kOk) {
      // Copies once more so the result matches the sliders; even an untouched setting comes back
      // rounded to 1/65536.
      CopySliders();
      endDialog();
      return true;
    }
    for (int i = 0; i < 3; ++i) {
      if (item != kSliders[i].item) continue;
      if (host.track_slider) host.track_slider(sliders[i], nullptr);
      CopySliders();
      if (host.preview_inval) host.preview_inval();
      // Only the radius slider enables OK again after a failed preview; moving the other two
      // leaves it disabled.
      if (item == kRadiusItem) d.setItemEnabled(kOk, true);
    }
  }
}
