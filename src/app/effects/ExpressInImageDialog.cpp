/*
 * Asks for the bias with which the gradient is expressed in an image, showing the outcome in a
 * pane. The slider moves a 16.16 value in the shared state, and the pane's draw procedure reads it
 * back through render_preview, as neither takes it as an argument. The dialog loop also watches
 * the current gradient and invalidates the pane when its table or name differs from the one last
 * drawn. The caller's bias is written on OK alone.
 */
#include "app/effects/ExpressInImageDialog.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/effects/EffectDialogsState.h"
#include "effects/core/EffectFrame.h"
#include "app/effects/EffectDialogKit.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/pixels/SelectionWrites.h"
#include "platform/dialogs/Dialog.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

constexpr short kExpressDialog = 38;
constexpr int kOk = 1, kCancel = 2, kPane = 3, kBiasItem = 4;
constexpr short kBiasLabel = 101;
constexpr long kBiasMax = 0x10000, kBiasStep = 0x10000 / 256;
constexpr short kBusyCursor = 4, kArrowCursor = -1;

long& slider_bias = effect_dialogs_state().express.slider_bias;
bool& preview_mask = effect_dialogs_state().express.preview_mask;
// The table the preview was last drawn with: a change of gradient redraws it.
const uint32_t*& drawn_table = effect_dialogs_state().express.drawn_table;
std::string& drawn_gradient = effect_dialogs_state().express.drawn_gradient;

// Maps the 16.16 slider value to a fraction: 0x4000 becomes 0.25 and 0x10000 becomes 1.
double BiasOf(long value) { return double(value) / double(kBiasMax); }

// The preview's rows, expressed as OK would, through the preview pane's row sink.
void render_preview() {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.preview_clip_rect || !host.preview_write_start || !host.preview_write_next_scan) return;
  picture* pic = nullptr;
  Rect r{};
  host.preview_clip_rect(&pic, &r, false);
  const int width = r.right - r.left;
  if (!pic || width <= 0 || r.bottom <= r.top) return;
  // The ramp is brought up to date before its table is fetched. Table and name are recorded even
  // when the table is null, so the dialog loop does not take the same missing table for a change
  // and redraw again and again.
  test_update_ramp();
  drawn_table = ramp_table();
  drawn_gradient = gradient_state.global_ramp_name;
  if (!drawn_table) return;
  std::vector<uint32_t> row(static_cast<size_t>(width)), old;
  if (preview_mask) old.resize(row.size());
  uint32_t* const base = host.preview_write_start();
  if (!base) return;
  uint32_t* at = base;
  short rows = 0;
  for (short y = r.top; y < r.bottom; ++y) {
    const Rect line{y, r.left, short(y + 1), r.right};
    // A row that cannot be read ends the preview early; the rows finished so far are still handed
    // over with their count.
    if (!pb_get_rect(pic->color_db, &line, row.data())) break;
    // Copied before grad_express_row overwrites the row, because restore_frisket_mask needs the
    // original pixels to put back.
    if (preview_mask) old = row;
    grad_express_row(row.data(), width, BiasOf(slider_bias));
    if (preview_mask) restore_frisket_mask(pic, y, r.left, short(width), row.data(), old.data(), false);
    std::copy(row.begin(), row.end(), at);
    // The sink says how far to advance, which need not be the row's width; base keeps the start
    // for preview_write_end.
    at += host.preview_write_next_scan(at, short(width));
    ++rows;
  }
  if (host.preview_write_end) host.preview_write_end(base, rows);
}

void preview_changed() {
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

}  // namespace

bool express_in_image_settings(picture* pic, const Rect& area, bool useMask, double& bias) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !pic) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kExpressDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  const Rect pane = legacy_rect(d.itemRect(kPane));
  Rect target = area;
  if (host.preview_init && !host.preview_init(&d, pic, &target, &pane, false, false, false)) return false;
  preview_mask = useMask;
  // The added half rounds to the nearest step: 0.3 becomes 19661, where plain truncation would
  // give 19660.
  slider_bias = long(bias * kBiasMax + 0.5);
  slider* bias_slider = nullptr;
  // Shared by every exit after the pane is set up. It captures by reference, so it sees the slider
  // made further down, and it skips the disposal when none was made.
  auto endDialog = [&] {
    if (host.preview_term) host.preview_term();
    if (bias_slider && host.dispose_slider) host.dispose_slider(bias_slider);
    // Forgets the table, so no pointer to it is kept once the dialog has closed.
    drawn_table = nullptr;
    if (host.modal_menu_state) host.modal_menu_state(false);
  };

  ::Rect bounds = effect_slider_bounds(d, kBiasItem, kBiasLabel, "100%");
  const std::string title = effect_slider_title(kBiasLabel);
  // A kit without the readout maker falls back to the plain slider; one with neither ends in the
  // alert below.
  if (host.make_slider_readout)
    bias_slider = host.make_slider_readout(&bounds, 0, kBiasMax, &slider_bias, &d, preview_changed,
                                           title.c_str(), kBiasStep, kReadoutPercent);
  else if (host.make_slider)
    bias_slider =
        host.make_slider(&bounds, 0, kBiasMax, &slider_bias, &d, preview_changed, title.c_str(), kBiasStep);
  if (!bias_slider) {
    host_stop_alert(kAlertEffectOutOfMemory);
    endDialog();
    return false;
  }
  d.setUserItemDraw(kPane, [](platform::Dialog&, int, cairo_t* cr) {
    host_set_cursor(kBusyCursor);
    // Rendered afresh at each redraw of the item, so invalidating the pane is enough to show a new
    // bias or gradient.
    render_preview();
    host_set_cursor(kArrowCursor);
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });
  d.setUserItemDraw(kBiasItem, [&bias_slider](platform::Dialog&, int, cairo_t*) {
    if (bias_slider && effect_dialog_kit().draw_slider) effect_dialog_kit().draw_slider(bias_slider);
  });

  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) {
      endDialog();
      return false;
    }
    if (item == kOk) {
      bias = BiasOf(slider_bias);
      endDialog();
      return true;
    }
    if (item == kBiasItem && host.track_slider) host.track_slider(bias_slider, nullptr);
    // The gradient or its table may have changed behind the dialog (its palette stays live).
    test_update_ramp();
    // The name is compared as well as the address, which catches another gradient whose table sits
    // at the same place.
    const bool gradientChanged =
        drawn_table != ramp_table() || drawn_gradient != gradient_state.global_ramp_name;
    if ((item == kBiasItem || gradientChanged) && host.preview_inval) host.preview_inval();
  }
}
