// Dialog 139 of Colour Mask and Colour Select: the pane (item 3) shows the mask over the target in
// the mask colour, six sliders (items 4 to 9) set the range around the chosen colour, which a press
// in the document picks, and Inverted (10) turns the mask over.
#include <array>
#include <memory>
#include <string>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "effects/core/EffectFrame.h"
#include "effects/masks/ColourMask.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"

namespace {

// Edits a working set of six range values and an inverted flag, and stores the set only on OK.
// selcm_make_working comes before the sliders, because each slider is given the address of one
// working entry. A moved slider or a picked colour goes through Refresh, which recomputes by
// scm_changeproc before invalidating the preview. The pane's draw callback then applies the mask
// with selcm_rect.
constexpr int kOk = 1, kCancel = 2, kPane = 3, kFirstSlider = 4, kSliderCount = 6, kInvertedItem = 10;
constexpr short kMaskTitles = 400, kTitleColorMask = 64, kTitleColorSelect = 65;
constexpr std::array<short, kSliderCount> kTitles = {81, 94, 82, 95, 83, 96};

std::array<slider*, kSliderCount>& sliders = effect_dialogs_state().color_mask.sliders;

void Refresh() {
  scm_changeproc();
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

// The pane asks the kit for its picture and clip rectangle, and a null picture draws nothing.
// Other items map to the array by offset: item 6 is slider 2.
void scm_useritemproc(int item) {
  EffectDialogKit& host = effect_dialog_kit();
  if (item == kPane) {
    if (!host.preview_clip_rect) return;
    picture* pic = nullptr;
    Rect r{0, 0, 0, 0};
    host.preview_clip_rect(&pic, &r, false);
    if (pic) selcm_rect(pic, &r, false, true);
    return;
  }
  slider* s = sliders[size_t(item - kFirstSlider)];
  if (s && host.draw_slider) host.draw_slider(s);
}

void scm_slider_cleanup() { dispose_sliders(sliders); }

}  // namespace

bool color_mask_dialog(picture* target, const Rect& rect, bool select) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !target) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kColorMaskDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  if (host.string) {
    const std::string title = host.string(kMaskTitles, select ? kTitleColorSelect : kTitleColorMask);
    if (!title.empty()) d.setTitle(title);
  }
  // scm_useritemproc takes no cairo context, so it works on the preview's picture first and
  // draw_preview then puts the result on cr.
  d.setUserItemDraw(kPane, [](platform::Dialog&, int, cairo_t* cr) {
    scm_useritemproc(kPane);
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });
  for (int i = 0; i < kSliderCount; ++i)
    d.setUserItemDraw(kFirstSlider + i, [](platform::Dialog&, int it, cairo_t*) { scm_useritemproc(it); });
  const Rect pane = legacy_rect(d.itemRect(kPane));
  Rect area = rect;
  // A failure here leaves before sliders or menu state are touched, so only the dialog itself has
  // to be freed. The kit gets a copy of rect, which is const.
  if (host.preview_init && !host.preview_init(&d, target, &area, &pane, !select, false, false)) return false;
  selcm_make_working();
  scm_color = current_colour();
  scm_changeproc();
  d.setItemValue(kInvertedItem, selcm_working_inverted() ? 1 : 0);
  auto close = [&] {
    if (host.preview_term) host.preview_term();
    scm_slider_cleanup();
    if (host.modal_menu_state) host.modal_menu_state(false);
    host_menu_update();
  };
  for (int i = 0; i < kSliderCount; ++i) {
    Rect bounds = effect_slider_bounds(d, kFirstSlider + i, kTitles, "200%");
    const std::string title = effect_slider_title(kTitles[size_t(i)]);
    // In 16.16 fixed point 0x20000 is 2.0 and 0x10000 is 1.0, so even sliders run to 200% and odd
    // ones to 100%.
    const long max = i % 2 == 0 ? 0x20000 : 0x10000;
    if (host.make_slider_readout)
      sliders[size_t(i)] = host.make_slider_readout(&bounds, 0, max, &selcm_working()[size_t(i)], &d, Refresh,
                                                    title.c_str(), 256, kReadoutPercent);
    if (!sliders[size_t(i)]) {
      host_stop_alert(kAlertEffectOutOfMemory);
      close();
      return false;
    }
  }
  // A press in the document picks the colour; it stays the current colour even after Cancel.
  DocumentPicking picking([](Point at) {
    scm_color = pick_document_colour(at);
    Refresh();
  });
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) {
      close();
      return false;
    }
    if (item == kOk) {
      // Cancel skips this call, which is what keeps slider edits out of the stored settings.
      selcm_store_working();
      close();
      return true;
    }
    if (item >= kFirstSlider && item < kFirstSlider + kSliderCount) {
      if (host.track_slider) host.track_slider(sliders[size_t(item - kFirstSlider)], nullptr);
      Refresh();
    } else if (item == kInvertedItem) {
      // The box is the setting itself: its state outlives Cancel.
      selcm_working_inverted() = !selcm_working_inverted();
      selcm_inverted = selcm_working_inverted();
      d.setItemValue(kInvertedItem, selcm_inverted ? 1 : 0);
      // Inverting changes neither the colour nor the range, so the preview is invalidated without
      // running scm_changeproc.
      if (host.preview_inval) host.preview_inval();
    }
  }
}
