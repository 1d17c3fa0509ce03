/*
 * Runs the modal dialog in which the user picks a pattern's tiling type, offset and name while a
 * preview follows. The controls feed dialog_state() and pattern_preview_state, and preview_update
 * carries them on to the drop offset and the redraw. pattern_capture_state changes while the
 * dialog runs, so a copy taken at the start is put back on cancel, and OK stores the final values.
 * The dialogs and sliders come from function pointers in effect_dialog_kit(), tested for null
 * before use.
 */
#include "app/colour/PatternCaptureDialog.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "app/effects/EffectDialogKit.h"
#include "materials/MaterialHooks.h"
#include "materials/patterns/PatternCapturePreview.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kPreview = 3, kFirstType = 4, kLastType = 6, kOffsetItem = 7,
              kNameItem = 8;
constexpr short kOffsetLabel = 101;
// Offsets are 16.16 fractions: 65536 is the whole, shown as 100%, and one step is 256.
constexpr long kOne = 65536, kOffsetStep = kOne / 256;
constexpr short kBusyCursor = 4, kArrowCursor = -1;

// What the slider points at, and the dialog it belongs to while it runs.
struct CaptureDialogState {
  long slider_offset = 0;
  // Null outside the modal loop, which makes slider_moved do nothing then.
  platform::Dialog* running = nullptr;
};
CaptureDialogState& dialog_state() {
  static CaptureDialogState state;
  return state;
}

void set_type_buttons(platform::Dialog& d, short type) {
  // Items 4 to 6 stand for types 1 to 3: for type 2 only item 5 is set.
  for (int item = kFirstType; item <= kLastType; ++item) d.setItemValue(item, item - kFirstType + 1 == type);
}

// Item 3: the preview copy tiled over the whole item.
void draw_preview_item(platform::Dialog& d, cairo_t* cr) {
  const platform::Rect r = d.itemRect(kPreview);
  if (r.width < 1 || r.height < 1) return;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.width, r.height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return;
  }
  std::vector<std::uint32_t> pixels(std::size_t(r.width) * std::size_t(r.height), 0x00FFFFFF);
  host_set_cursor(kBusyCursor);
  pattern_preview(pixels.data(), short(r.height), short(r.width));
  host_set_cursor(kArrowCursor);
  // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards;
  // otherwise it may draw from stale contents.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // The buffer is packed to the item's width, while Cairo's rows may be padded to a longer stride,
  // so the copy goes row by row.
  for (int y = 0; y < r.height; ++y)
    std::memcpy(data + std::size_t(y) * std::size_t(stride),
                pixels.data() + std::size_t(y) * std::size_t(r.width), std::size_t(r.width) * 4);
  cairo_surface_mark_dirty(image);
  cairo_save(cr);
  cairo_set_source_surface(cr, image, r.x, r.y);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  cairo_set_line_width(cr, 1);
  // A line one unit wide is centred on its path, so the half pixel puts it on whole pixels just
  // outside the image: with x 10 it covers 9 to 10.
  cairo_rectangle(cr, r.x - 0.5, r.y - 0.5, r.width + 1, r.height + 1);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

void slider_moved() {
  if (dialog_state().running) preview_update(*dialog_state().running);
}

}  // namespace

// The drop offset depends on both type and slider, so it is worked out again after a change of
// either and before the item is drawn. A slider at 32768 gives 0.5 in the capture state.
void preview_update(platform::Dialog& dialog) {
  PatternPreviewState& pv = pattern_preview_state;
  pv.local_offset = std::int32_t(dialog_state().slider_offset);
  pv.preview_half_drop_offset = preview_drop_offset(pv.local_wrap_around_type, pv.local_offset);
  pattern_capture_state.cp_half_drop_offset = double(pv.local_offset) / double(kOne);
  dialog.drawItem(kPreview);
}

bool capture_pattern_dialog(const PatternCaptureSource& source) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog) return false;
  if (!make_pattern_preview_copy(source)) {
    material_stop_alert(kAlertPatternNoMemory);
    return false;
  }
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kCapturePatternDialog));
  if (!dialog) {
    material_stop_alert(kAlertPatternNoMemory);
    return false;
  }
  platform::Dialog& d = *dialog;
  PatternCaptureState& cp = pattern_capture_state;
  // A full copy, not a reference, because preview_update writes to `cp` while the user is still
  // trying things out.
  const PatternCaptureState saved = cp;
  PatternPreviewState& pv = pattern_preview_state;
  // A stored type outside 1 to 3 moves to the nearest, so one button is set at the start.
  pv.local_wrap_around_type = std::clamp<short>(cp.cp_wrap_around_type, 1, 3);
  // The added half rounds to the nearest step when the fraction is cut off: 0.25 gives 16384.5 and
  // so 16384. The clamp keeps the slider within 0 to 65536.
  dialog_state().slider_offset = std::clamp(long(cp.cp_half_drop_offset * kOne + 0.5), 0L, kOne);
  set_type_buttons(d, pv.local_wrap_around_type);
  d.setItemText(kNameItem, default_pattern_name());
  d.setFocus(kNameItem);

  slider* offset = nullptr;
  ::Rect bounds = effect_slider_bounds(d, kOffsetItem, kOffsetLabel, "100%");
  const std::string title = effect_slider_title(kOffsetLabel);
  if (host.make_slider_readout)
    offset = host.make_slider_readout(&bounds, 0, kOne, &dialog_state().slider_offset, &d, slider_moved,
                                      title.c_str(), kOffsetStep, kReadoutPercent);
  // Each way out from here on calls this, so that the slider is disposed of, late slider callbacks
  // find no dialog and the menus leave their modal state.
  auto end = [&] {
    if (offset && host.dispose_slider) host.dispose_slider(offset);
    dialog_state().running = nullptr;
    if (host.modal_menu_state) host.modal_menu_state(false);
  };
  if (!offset) {
    material_stop_alert(kAlertPatternNoMemory);
    end();
    return false;
  }
  // Set only once the slider exists, so a callback made while it is being built does not redraw
  // the dialog.
  dialog_state().running = &d;
  d.setUserItemDraw(kPreview, [](platform::Dialog& dlg, int, cairo_t* cr) { draw_preview_item(dlg, cr); });
  d.setUserItemDraw(kOffsetItem, [&offset](platform::Dialog&, int, cairo_t*) {
    if (offset && effect_dialog_kit().draw_slider) effect_dialog_kit().draw_slider(offset);
  });
  // The same working out as in preview_update, but without drawing, since the dialog is not shown
  // yet.
  pv.local_offset = std::int32_t(dialog_state().slider_offset);
  pv.preview_half_drop_offset = preview_drop_offset(pv.local_wrap_around_type, pv.local_offset);

  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    // Looked at again before each wait, so OK is enabled only while the name has text.
    d.setItemEnabled(kOk, !d.itemText(kNameItem).empty());
    const int item = host.modal_dialog(&d);
    // Item 0 ends the dialog just as Cancel does.
    if (item == 0 || item == kCancel) {
      cp = saved;
      end();
      return false;
    }
    if (item >= kFirstType && item <= kLastType) {
      pv.local_wrap_around_type = short(item - kFirstType + 1);
      set_type_buttons(d, pv.local_wrap_around_type);
      preview_update(d);
      continue;
    }
    if (item == kOffsetItem) {
      if (host.track_slider) host.track_slider(offset, nullptr);
      preview_update(d);
      continue;
    }
    if (item != kOk) continue;
    const std::string name = d.itemText(kNameItem);
    if (name.empty()) continue;
    // Counts bytes, not letters. The longest name accepted is kPatternNameLimit - 1 bytes, the
    // number the alert shows; the dialog then stays open for a shorter one.
    if (name.size() >= kPatternNameLimit) {
      material_stop_alert(kAlertPatternNameTooLong, std::to_string(kPatternNameLimit - 1));
      continue;
    }
    // Type and name reach the capture state only here, after the name has passed both tests.
    cp.cp_wrap_around_type = pv.local_wrap_around_type;
    cp.cp_half_drop_offset = double(dialog_state().slider_offset) / double(kOne);
    cp.cp_name_string = name;
    end();
    return true;
  }
}
