// Dialog 90 of Glass Distortion: the amount (on a base-2 logarithmic slider), samples, direction
// and soften sliders over a live preview, the map's source (with the document's masks), its mode,
// the sampling quality and the inverted box. Cancel puts every setting back; only the mean slope
// keeps what the last preview measured.
#include <array>
#include <iterator>
#include <cmath>
#include <memory>
#include <string>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/glass/GlassDistortion.h"
#include "effects/glass/GlassMap.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"
#include "selection/masks/MaskList.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kAmountItem = 3, kSamplesItem = 4, kDirectionItem = 5, kPane = 6,
              kSourceItem = 8, kSoftenItem = 9, kInvertedItem = 10, kMapItem = 12, kQualityItem = 14;
constexpr short kBusyCursor = 4, kArrowCursor = -1;

// Ranges and steps are 16.16 fixed point. The amount runs from -65536 to 262144, that is -1 to 4
// as a base-2 exponent, so the scale itself runs from 0.5 to 16.
struct SliderRow {
  int item;
  long min, max, step;
  short label;
  short readout;
};
// Made in this order: soften, amount, samples, direction.
constexpr SliderRow kSliders[] = {
    {kSoftenItem, 0, 50 * 65536, 65536 / 3, 118, kReadoutTwoDecimals},
    {kAmountItem, -65536, 4 * 65536, 65536 / 50, 47, kReadoutTwoDecimals},
    {kSamplesItem, 65536, 20 * 65536, 65536, 65, kReadoutTwoDecimals},
    {kDirectionItem, 0, 411776, 1143, 117, kReadoutDegrees},
};

// Shared by the slider callback and the drawing procedures, which cannot see the dialog function's
// locals. A null settings pointer makes RenderPreview do nothing.
struct Open {
  GlassSettings* settings = nullptr;
  picture* pic = nullptr;
  // The sliders are given the addresses of these elements, in the order of kSliders, so the array
  // must stay in place while they exist.
  std::array<long, 4> local{};  // soften, log2 amount, samples, direction (16.16)
  std::array<slider*, 4> sliders{};
};
// The open dialog's state, one at a time.
Open& opened() {
  static Open state;
  return state;
}

// The slider copies into the settings.
void CopySliders() {
  // Needs opened().settings to be set. The amount is an exponent: 131072 is 2.0 and gives a scale
  // of 4. Samples are rounded by adding half before the shift: 163840 (2.5) gives 3, 160000 gives
  // 2.
  GlassSettings& s = *opened().settings;
  s.soften = std::int32_t(opened().local[0]);
  s.rscale = float(std::pow(2.0, double(opened().local[1]) / 65536.0));
  s.n_samples = short((opened().local[2] + 32768) >> 16);
  s.direc = std::int32_t(opened().local[3]);
}

void RenderPreview() {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.preview_clip_rect || !opened().settings) return;
  picture* pic = nullptr;
  Rect r{};
  host.preview_clip_rect(&pic, &r, false);
  if (!pic) return;
  // The same picture is passed for both picture arguments. The slope the run returns goes straight
  // into the settings, where a later restore leaves it.
  opened().settings->slope_normalizer = run_glass_distortion(*opened().settings, pic, pic, r, true, nullptr);
}

void PreviewUpdate() {
  CopySliders();
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

bool PreserveTransparency() {
  return effects_hooks().preserve_transparency && effects_hooks().preserve_transparency();
}

bool HasClone() { return effects_hooks().has_clone_source && effects_hooks().has_clone_source(); }

}  // namespace

// Returns true on OK with the choices in settings, false on Cancel or when a required hook, menu
// or slider is missing. Settings are edited while the dialog is open, since the preview renders
// from them.
bool glass_distortion_dialog(picture* pic, const Rect* rect, GlassSettings* settings) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !pic || !rect || !settings) return false;
  // The source menu is listed afresh with the document's masks after its separator; the clone
  // items are offered only with a clone source.
  platform::MenuList& menus = platform::MenuList::instance();
  menus.remove(kGlassSourceMenu);
  platform::Menu* sources = menus.load(kGlassSourceMenu, platform::MenuList::Placement::Off);
  if (!sources) return false;
  stuff_mask_menu(sources);
  // Mask entries follow the separator, so a mask source is valid when using_source -
  // kGlassSeparator is at most this count. With no document the count is 0 and a mask choice falls
  // back to paper.
  const int masks = canvas::main_buffer ? num_masks(canvas::main_buffer) - 1 : 0;
  const bool clone = HasClone();
  for (short item : {short(kGlassCloneDifference), short(kGlassCloneLuminance)}) {
    if (clone) sources->enableItem(item);
    else sources->disableItem(item);
  }
  for (short id : {kGlassMapMenu, kGlassQualityMenu}) menus.load(id, platform::MenuList::Placement::Off);

  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kGlassDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  GlassSettings& s = *settings;
  // A mask that is gone becomes paper; without a clone source its items show as paper.
  if (s.using_source > kGlassSeparator && s.using_source - kGlassSeparator > masks)
    s.using_source = kGlassPaper;
  // Kept apart from the setting: an unavailable clone source is displayed as paper, yet
  // using_source holds its value until the user picks from the source menu.
  short shown = s.using_source;
  if (!clone && (shown == kGlassCloneDifference || shown == kGlassCloneLuminance)) shown = kGlassPaper;
  // Taken after a missing mask was replaced, so Cancel brings back paper and not the number of a
  // mask that is gone.
  const GlassSettings entered = s;
  auto restore = [&] {
    const float slope = s.slope_normalizer;
    s = entered;
    s.slope_normalizer = slope;
  };
  const Rect pane = legacy_rect(d.itemRect(kPane));
  if (host.preview_init && !host.preview_init(&d, pic, rect, &pane, !PreserveTransparency(), false, false))
    return false;
  opened().settings = &s;
  opened().pic = pic;
  // The inverse of CopySliders: a scale of 4 has the logarithm 2 and becomes 131072, and 8 samples
  // become 524288.
  opened().local = {long(s.soften),
                    long(std::trunc(std::log(std::fabs(double(s.rscale))) / std::log(2.0) * 65536.0 + 0.5)),
                    long(s.n_samples) << 16, long(s.direc)};
  // Used by each exit once the preview is set up. The state is static and outlives the dialog, so
  // the slider pointers are nulled: at the next opening a null entry must mean that the slider was
  // not made.
  auto endDialog = [&] {
    if (host.preview_term) host.preview_term();
    for (slider*& sl : opened().sliders) {
      if (sl && host.dispose_slider) host.dispose_slider(sl);
      sl = nullptr;
    }
    opened().settings = nullptr;
    if (host.modal_menu_state) host.modal_menu_state(false);
  };
  for (size_t i = 0; i < std::size(kSliders); ++i) {
    const SliderRow& row = kSliders[i];
    ::Rect bounds = effect_slider_bounds(d, row.item, row.label, "99.00");
    const std::string title = effect_slider_title(row.label);
    if (host.make_slider_readout)
      opened().sliders[i] = host.make_slider_readout(&bounds, row.min, row.max, &opened().local[i], &d,
                                                     PreviewUpdate, title.c_str(), row.step, row.readout);
    if (!opened().sliders[i]) {
      endDialog();
      restore();
      return false;
    }
  }
  // The preview is rendered here, at draw time; a changed control just updates the settings and
  // invalidates it. The busy cursor covers the run.
  d.setUserItemDraw(kPane, [](platform::Dialog&, int, cairo_t* cr) {
    host_set_cursor(kBusyCursor);
    RenderPreview();
    host_set_cursor(kArrowCursor);
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });
  for (size_t i = 0; i < std::size(kSliders); ++i)
    d.setUserItemDraw(kSliders[i].item, [i](platform::Dialog&, int, cairo_t*) {
      if (opened().sliders[i] && effect_dialog_kit().draw_slider)
        effect_dialog_kit().draw_slider(opened().sliders[i]);
    });
  d.setItemValue(kSourceItem, shown);
  d.setItemValue(kMapItem, s.map);
  d.setItemValue(kQualityItem, s.quality);
  d.setItemValue(kInvertedItem, s.inverted ? 1 : 0);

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
      CopySliders();
      endDialog();
      return true;
    }
    bool changed = false;
    for (size_t i = 0; i < std::size(kSliders); ++i)
      if (item == kSliders[i].item) {
        if (host.track_slider) host.track_slider(opened().sliders[i], nullptr);
        changed = true;
      }
    if (item == kSourceItem) s.using_source = short(d.itemValue(kSourceItem));
    if (item == kMapItem) s.map = short(d.itemValue(kMapItem));
    if (item == kQualityItem) s.quality = short(d.itemValue(kQualityItem));
    if (item == kInvertedItem) s.inverted = d.itemValue(kInvertedItem) != 0;
    changed =
        changed || item == kSourceItem || item == kMapItem || item == kQualityItem || item == kInvertedItem;
    if (changed) {
      CopySliders();
      if (host.preview_inval) host.preview_inval();
    }
  }
}
