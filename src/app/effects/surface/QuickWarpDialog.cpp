// Dialog 207 of Quick Warp: the five warp types, the power and angle factor sliders whose ranges
// follow the type, and a preview of the whole warped target. The preview stores the edited values
// as the current ones, so the last values shown stay current even after Cancel.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "effects/core/EffectFrame.h"
#include "effects/surface/QuickWarp.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogArt.h"
#include "platform/surfaces/Text.h"

namespace {

// The type buttons are items 6 to 10 in the order of kTypes, so item - kFirstType is the type and
// the row index.
constexpr int kOk = 1, kCancel = 2, kPreview = 3, kPowerItem = 4, kAngleItem = 5, kFirstType = 6;
constexpr short kBusyCursor = 4, kArrowCursor = -1;
constexpr short kPowerTitle = 120, kAngleTitle = 121;  // slider labels

// Each type's slider ranges and the values it starts from when chosen, 16.16.
struct TypeRow {
  long power_min, power_max, angle_min, angle_max, power, angle;
};
// In 16.16 one unit is 0x10000, so 2 * 0x10000 is 2.0 and the sphere's lowest power, 256, is
// 1/256, which keeps it above zero.
constexpr TypeRow kTypes[5] = {
    {256, 16 * 0x10000, 0, 3 * 0x10000, 2 * 0x10000, 2 * 0x10000},     // sphere
    {0, 0x10000, 0, 0x10000, 0, 0},                                    // bulge
    {0, 0x10000, 0, 0x10000, 0, 0},                                    // pinch
    {-10 * 0x10000, 10 * 0x10000, -10 * 0x10000, 10 * 0x10000, 0, 0},  // swirl
    {0, 0x10000, 0, 0x10000, 0, 0},                                    // ripple
};

using State = EffectDialogsState::QuickWarp;
// Lives outside the dialog, so callbacks that carry no context can reach it and
// quick_warp_dialog_values can still read the numbers after the dialog has closed.
State& open_state = effect_dialogs_state().quick_warp;

// For the other types the power slider is still made but not shown, so its value stays in range.
bool PowerShown(short type) { return type == kWarpSphere || type == kWarpRipple; }

// refl_function receives only a position, so the edited values must be made current before the
// preview calls it. 98304 goes over as 1.5.
void CopyToCurrent() {
  QuickWarpState& s = quick_warp_state();
  set_refl_pow(open_state.power / 65536.0);
  s.refl_functype = open_state.type;
  s.refl_angle_factor = open_state.angle / 65536.0;
}

void qw_changeproc() {
  // The slider code calls this while a value changes; the test skips the redraw once Close has
  // cleared the dialog.
  if (open_state.dialog) open_state.dialog->drawItem(kPreview);
}

void em_draw_preview(cairo_t* cr) {
  const State& st = open_state;
  picture* target = quick_warp_state().qw_buffer;
  const platform::Rect pane = st.dialog->itemRect(kPreview);
  const int pw = pane.width, ph = pane.height;
  if (pw <= 0 || ph <= 0) return;
  host_set_cursor(kBusyCursor);
  CopyToCurrent();
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph);
  auto* data = cairo_image_surface_get_data(image);
  // Rows are stepped by the stride cairo reports, since cairo may pad a row beyond pw * 4 bytes.
  const int stride = cairo_image_surface_get_stride(image);
  // The target's whole extent, whatever the selection.
  const bool layer = target && target->floating;
  // A floating layer is measured by its bounds and read from its content offset; a plain picture
  // starts at zero. Without a target the size is 0 and the pane turns grey.
  const int W = target ? (layer ? target->bounds.right - target->bounds.left : target->width) : 0;
  const int H = target ? (layer ? target->bounds.bottom - target->bounds.top : target->height) : 0;
  const long left = layer ? target->content_left : 0, top = layer ? target->content_top : 0;
  for (int j = 0; j < ph; ++j) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + j * stride);
    for (int i = 0; i < pw; ++i) {
      double su = 0, sv = 0;
      // Works backwards: each preview pixel asks where in the target its colour comes from, so the
      // warped image has no holes. Positions are fractions of the pane, which stretches the target
      // to fill it.
      refl_function(double(i) / pw, double(j) / ph, &su, &sv);
      // With W = 400, su = 0.25 and left = 10, x is 6553600 + 655360 = 7208960, which is 110.0 in
      // 16.16.
      const long x = long(double(W) * 65536.0 * su) + (left << 16),
                 y = long(double(H) * 65536.0 * sv) + (top << 16);
      row[i] = target ? pb_get_tmap(target, x, y) & 0x00FFFFFFu : 0x808080u;
    }
  }
  // cairo has to be told that the pixels were written directly, before the surface is used as a
  // source.
  cairo_surface_mark_dirty(image);
  cairo_set_source_surface(cr, image, pane.x, pane.y);
  cairo_paint(cr);
  cairo_surface_destroy(image);
  host_set_cursor(kArrowCursor);
}

// The power's item less the two pixels above it, cleared where the slider is hidden.
void ErasePower(cairo_t* cr) {
  const platform::Rect r = open_state.dialog->itemRect(kPowerItem);
  platform::setSourceArgb(cr, platform::kDialogBackground);
  cairo_rectangle(cr, r.x, r.y - 2, r.width, r.height + 2);
  cairo_fill(cr);
}

void DisposeSliders() {
  EffectDialogKit& host = effect_dialog_kit();
  // Takes the addresses of the pointers so they can be cleared, which makes a second call do
  // nothing. They are cleared even when the host has no dispose function.
  for (slider** s : {&open_state.power_slider, &open_state.angle_slider}) {
    if (*s && host.dispose_slider) host.dispose_slider(*s);
    *s = nullptr;
  }
}

// The two sliders over the type's ranges (the values as they stand, kept inside them).
bool MakeSliders(platform::Dialog& d) {
  EffectDialogKit& host = effect_dialog_kit();
  // A slider gets its range when it is made, so a change of type replaces both.
  DisposeSliders();
  if (!host.make_slider_readout) return false;
  const TypeRow& row = kTypes[open_state.type];
  // A power of 0 carried into the sphere type becomes 256, for example. The type must already be 0
  // to 4, as it picks the row.
  open_state.power = std::clamp(open_state.power, row.power_min, row.power_max);
  open_state.angle = std::clamp(open_state.angle, row.angle_min, row.angle_max);
  ::Rect powerBounds = effect_slider_bounds(d, kPowerItem, kPowerTitle, "99.00");
  ::Rect angleBounds = effect_slider_bounds(d, kAngleItem, kAngleTitle, "99.00");
  const std::string powerTitle = effect_slider_title(kPowerTitle),
                    angleTitle = effect_slider_title(kAngleTitle);
  // The slider is given the address of open_state.power, so that field must outlive it; the angle
  // slider works the same way.
  open_state.power_slider =
      host.make_slider_readout(&powerBounds, row.power_min, row.power_max, &open_state.power, &d,
                               qw_changeproc, powerTitle.c_str(), 655, kReadoutTwoDecimals);
  open_state.angle_slider =
      host.make_slider_readout(&angleBounds, row.angle_min, row.angle_max, &open_state.angle, &d,
                               qw_changeproc, angleTitle.c_str(), 655, kReadoutTwoDecimals);
  // If just one was made it stays in open_state, and the caller's Close disposes of it.
  return open_state.power_slider && open_state.angle_slider;
}

// Must run before the dialog object is destroyed: the sliders were made on it, and clearing the
// pointer turns the draw callbacks into no-ops. The edited values are kept.
void Close() {
  EffectDialogKit& host = effect_dialog_kit();
  DisposeSliders();
  open_state.dialog = nullptr;
  if (host.modal_menu_state) host.modal_menu_state(false);
}

}  // namespace

bool collect_quick_warp(double* power, double* angle_factor, short* type) {
  EffectDialogKit& host = effect_dialog_kit();
  // The arguments are both input and output, and are written only on OK. Loading and the modal
  // loop are required from the host; the menu, tracking and drawing functions are optional and
  // tested where used.
  if (!host.load_dialog || !host.modal_dialog || !power || !angle_factor || !type) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kQuickWarpDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  State& s = open_state;
  // Clears what an earlier run left before the fields are filled in. The dialog pointer is needed
  // first, since slider changes redraw through it.
  s = State{};
  s.dialog = &d;
  // Clamped because the type indexes kTypes.
  s.type = std::clamp<short>(*type, 0, 4);
  s.power = long(*power * 65536.0 + 0.5);
  s.angle = long(*angle_factor * 65536.0 + 0.5);
  if (!MakeSliders(d)) {
    Close();
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  d.setItemHidden(kPowerItem, !PowerShown(s.type));
  for (int item = kFirstType; item < kFirstType + 5; ++item)
    d.setItemValue(item, item - kFirstType == s.type);
  // The callbacks capture nothing and look everything up in open_state, so they check that a
  // dialog is still open.
  d.setUserItemDraw(kPreview, [](platform::Dialog&, int, cairo_t* cr) {
    if (open_state.dialog && cr) em_draw_preview(cr);
  });
  d.setUserItemDraw(kPowerItem, [](platform::Dialog&, int, cairo_t* cr) {
    if (!open_state.dialog) return;
    // With the slider hidden, drawing the item paints background over what an earlier type left
    // there.
    if (!PowerShown(open_state.type)) {
      if (cr) ErasePower(cr);
    } else if (open_state.power_slider && effect_dialog_kit().draw_slider) {
      effect_dialog_kit().draw_slider(open_state.power_slider);
    }
  });
  d.setUserItemDraw(kAngleItem, [](platform::Dialog&, int, cairo_t*) {
    if (open_state.dialog && open_state.angle_slider && effect_dialog_kit().draw_slider)
      effect_dialog_kit().draw_slider(open_state.angle_slider);
  });
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    // Item 0 ends the dialog just as Cancel does.
    if (item == 0 || item == kCancel) {
      Close();
      return false;
    }
    if (item == kOk) {
      *power = s.power / 65536.0;
      *angle_factor = s.angle / 65536.0;
      *type = s.type;
      Close();
      return true;
    }
    if (item == kPowerItem || item == kAngleItem) {
      slider* sl = item == kPowerItem ? s.power_slider : s.angle_slider;
      if (sl && host.track_slider) host.track_slider(sl, nullptr);
      // Drawn once more after tracking so that the preview shows the final value.
      d.drawItem(kPreview);
    } else if (item >= kFirstType && item < kFirstType + 5) {
      // The old button is cleared first, while s.type still names it.
      d.setItemValue(kFirstType + s.type, 0);
      s.type = short(item - kFirstType);
      d.setItemValue(item, 1);
      // The starting values are set before MakeSliders, which clamps them and builds the sliders
      // on them. Choosing swirl gives 0 and 0, choosing sphere gives 2.0 and 2.0, whatever was set
      // before.
      s.power = kTypes[s.type].power;
      s.angle = kTypes[s.type].angle;
      if (!MakeSliders(d)) {
        Close();
        host_stop_alert(kAlertEffectOutOfMemory);
        return false;
      }
      d.setItemHidden(kPowerItem, !PowerShown(s.type));
      // Redrawn by hand because the sliders were replaced: the power item shows its new slider or
      // blanks its place, and the preview comes last with the new type.
      d.drawItem(kPowerItem);
      d.drawItem(kAngleItem);
      d.drawItem(kPreview);
    }
  }
}

// The values the dialog shows, for the cases that follow it.
void quick_warp_dialog_values(short* type, long* power, long* angle) {
  *type = open_state.type;
  *power = open_state.power;
  *angle = open_state.angle;
}
