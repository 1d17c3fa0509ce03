// Dialog 148 of Image Warp: a view of the source that every drag warps anew (a circle shows the
// field's reach while the drag lasts), the Amount slider and the three field types.
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "effects/core/EffectFrame.h"
#include "effects/surface/ImageWarp.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogArt.h"
#include "platform/surfaces/Text.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kView = 3, kAmountItem = 4, kFirstType = 5;
constexpr short kBusyCursor = 4, kArrowCursor = -1;

// One instance serves the whole dialog, because the draw callbacks capture nothing and can reach
// it only through open_state(). It is replaced whole at each opening, and dialog is set only while
// the dialog runs.
struct ImageWarpDialogState {
  platform::Dialog* dialog = nullptr;
  picture* source = nullptr;
  Rect rect{0, 0, 0, 0};
  effects::WarpView view;
  // The slider's value in 16.16 fixed point: 0x10000 is 100%, so 25% is 16384.
  long local_amount = 0;
  slider* amount = nullptr;
  // The drag's circle: its centre (dialog coordinates) and radius; none while radius < 0.
  Point circle{0, 0};
  int radius = -1;
};
ImageWarpDialogState& open_state() {
  static ImageWarpDialogState s;
  return s;
}

// Works every pixel out again from the source through the view's field array, so a drawItem(kView)
// is all it takes to show a field just added. Draws nothing until the view has been fitted.
void draw_warp_item(cairo_t* cr) {
  ImageWarpDialogState& s = open_state();
  const effects::WarpView& v = s.view;
  if (!s.dialog || !cr || v.width <= 0 || v.height <= 0) return;
  const platform::Rect item = s.dialog->itemRect(kView);
  platform::setSourceArgb(cr, platform::kDialogBackground);
  cairo_rectangle(cr, item.x, item.y, item.width, item.height);
  cairo_fill(cr);
  host_set_cursor(kBusyCursor);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, v.width, v.height);
  auto* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int r = 0; r < v.height; ++r) {
    // The stride counts bytes, so the row offset is applied to the byte pointer before the cast to
    // pixels.
    auto* row = reinterpret_cast<uint32_t*>(data + r * stride);
    for (int c = 0; c < v.width; ++c)
      row[c] = effects::warp_view_pixel(s.source, s.rect, v, c, r) & 0x00FFFFFFu;
  }
  // Cairo must be told that the pixels were written directly before it uses the surface as a
  // source.
  cairo_surface_mark_dirty(image);
  cairo_set_source_surface(cr, image, v.left, v.top);
  cairo_paint(cr);
  cairo_surface_destroy(image);
  if (s.radius >= 0) {
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    // Difference with mid grey keeps the circle visible on light and dark alike: black and white
    // both turn mid grey, while mid grey turns black. The operator goes back to OVER for whatever
    // is drawn next.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_arc(cr, s.circle.h + 0.5, s.circle.v + 0.5, s.radius, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  host_set_cursor(kArrowCursor);
}

// The slider reaches 0 but the setting stops at kWarpMinAmount, the value at which TrackDrag
// refuses to start.
double Amount() { return std::max(effects::kWarpMinAmount, double(open_state().local_amount) / 65536.0); }

// A press in the view: the drag's circle follows the mouse; its release adds the field.
void TrackDrag(platform::Dialog& d, Point start) {
  ImageWarpDialogState& s = open_state();
  effects::ImageWarpSettings& settings = effects::image_warp_settings();
  if (settings.field_amount <= effects::kWarpMinAmount) return;
  // Stays at the start when the mouse never moves, so field_from_drag then judges a drag of no
  // length.
  Point last = start;
  if (effect_dialog_kit().track_press)
    effect_dialog_kit().track_press(&d, [&](Point where) {
      last = where;
      s.circle = where;
      s.radius = effects::drag_circle_radius(start, where, settings.field_amount);
      d.drawItem(kView);
    });
  // Cleared before the last redraw, so that the circle goes even when the drag yields no field.
  s.radius = -1;
  effects::WarpField field;
  if (effects::field_from_drag(s.view, start, last, settings.field_amount, settings.vfield_func, field)) {
    // The list in the settings is what remains after OK; the view's array takes in just the new
    // field, without being rebuilt from the list.
    settings.fields.push_back(field);
    effects::add_to_field_array(s.view, field);
  }
  d.drawItem(kView);
}

}  // namespace

bool image_warp_dialog(picture* source, const Rect& rect) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !source) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(effects::kImageWarpDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  ImageWarpDialogState& s = open_state();
  effects::ImageWarpSettings& settings = effects::image_warp_settings();
  s = ImageWarpDialogState{};
  s.source = source;
  s.rect = rect;
  // Each opening starts from an unwarped picture; fields of an earlier run are not carried over.
  settings.fields.clear();
  const platform::Rect item = d.itemRect(kView);
  if (!effects::fit_warp_view(s.view, short(item.x), short(item.y), short(item.width), short(item.height),
                              rect.right - rect.left, rect.bottom - rect.top)) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  effects::calc_field_array(s.view, settings.fields);
  s.dialog = &d;
  // Adding a half rounds to the nearest step: 0.3 gives 19660.8, stored as 19661.
  s.local_amount = long(settings.field_amount * 65536.0 + 0.5);
  // Shared by every exit once the view is fitted. It leaves settings.fields alone, since OK hands
  // them on and only Cancel clears them.
  auto close = [&] {
    if (s.amount && host.dispose_slider) host.dispose_slider(s.amount);
    s.amount = nullptr;
    s.dialog = nullptr;
    s.view.field_array.clear();
    if (host.modal_menu_state) host.modal_menu_state(false);
  };
  ::Rect bounds = effect_slider_bounds(d, kAmountItem, effects::kImageWarpAmountLabel, "100%");
  const std::string title = effect_slider_title(effects::kImageWarpAmountLabel);
  if (host.make_slider_readout)
    s.amount = host.make_slider_readout(&bounds, 0, 0x10000, &s.local_amount, &d, nullptr, title.c_str(), 256,
                                        kReadoutPercent);
  if (!s.amount) {
    host_stop_alert(kAlertEffectOutOfMemory);
    close();
    return false;
  }
  for (int i = 0; i < 3; ++i) d.setItemValue(kFirstType + i, i == settings.vfield_func);
  d.setUserItemDraw(kView, [](platform::Dialog&, int, cairo_t* cr) { draw_warp_item(cr); });
  d.setUserItemDraw(kAmountItem, [](platform::Dialog&, int, cairo_t*) {
    if (open_state().amount && effect_dialog_kit().draw_slider)
      effect_dialog_kit().draw_slider(open_state().amount);
  });
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int hit = host.modal_dialog(&d);
    // A result of 0 ends the loop just as Cancel does.
    if (hit == 0 || hit == kCancel) {
      close();
      settings.fields.clear();
      return false;
    }
    if (hit == kOk) {
      close();
      return true;
    }
    if (hit == kAmountItem) {
      if (host.track_slider) host.track_slider(s.amount, nullptr);
      settings.field_amount = Amount();
    } else if (hit >= kFirstType && hit < kFirstType + 3) {
      // The old button is cleared while vfield_func still names it. A click on the active type
      // clears it and sets it again, so one button stays on.
      d.setItemValue(kFirstType + settings.vfield_func, 0);
      settings.vfield_func = short(hit - kFirstType);
      d.setItemValue(hit, 1);
    } else if (hit == kView) {
      // Point takes the vertical coordinate first: a press at x 120, y 45 becomes v 45, h 120.
      const platform::Point at = effect_dialogs_state().last_press;
      TrackDrag(d, Point{short(at.y), short(at.x)});
    }
  }
}
