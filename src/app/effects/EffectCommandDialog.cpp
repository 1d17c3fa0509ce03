/*
 * Runs an effect's settings dialog from a table: an EffectCommand lists the settings, and its
 * sliders, radios, check boxes, pop-ups and swatches refer to them by index. The controls change
 * the settings in place while the dialog is up, so the preview worker runs on current values, and
 * Cancel copies back the bytes kept on entry. Sliders work on 16.16 copies that effect_change
 * turns into settings. Callbacks find all this through open_dialog, which is filled before the
 * draw procedures are installed and cleared by TearDown.
 */
#include "app/effects/EffectCommandDialog.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/effects/DialogSwatch.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogsState.h"
#include "app/effects/focus/WoodcutDialog.h"
#include "colour/ColourHooks.h"
#include "effects/NamedPresets.h"
#include "effects/PresetHooks.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/StrengthSources.h"
#include "platform/menus/Menu.h"
#include "selection/masks/MaskList.h"
#include "effects/core/EffectFrame.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/dialogs/Dialog.h"

namespace effects {

namespace {

constexpr int kOk = 1, kCancel = 2, kPane = 3;
constexpr int kBusyCursor = 4, kArrowCursor = -1;

// The size must match the type that `value` points to and must not exceed the eight bytes of Kept,
// since Keep and PutBack copy this many bytes without a further check.
size_t SizeOf(SettingKind kind) {
  switch (kind) {
    case SettingKind::Short:
      return sizeof(int16_t);
    case SettingKind::Long:
    case SettingKind::Fixed:
      return sizeof(int32_t);
    case SettingKind::Float:
      return sizeof(float);
    case SettingKind::Double:
      return sizeof(double);
    case SettingKind::Flag:
      return sizeof(unsigned char);
    case SettingKind::Colour:
      return sizeof(uint32_t);
  }
  return 0;
}

// A setting's bytes, to put back on Cancel.
using Kept = std::array<unsigned char, 8>;

Kept Keep(const EffectSetting& s) {
  Kept k{};
  std::memcpy(k.data(), s.value, SizeOf(s.kind));
  return k;
}
void PutBack(const EffectSetting& s, const Kept& k) { std::memcpy(s.value, k.data(), SizeOf(s.kind)); }

// The 16.16 working copy of a slider's setting, and the setting from it.
long WorkingCopy(const EffectSetting& s) {
  switch (s.kind) {
    case SettingKind::Short:
      return long(*static_cast<int16_t*>(s.value)) * 65536;
    case SettingKind::Long:
      return long(*static_cast<int32_t*>(s.value)) * 65536;
    case SettingKind::Fixed:
      return *static_cast<int32_t*>(s.value);
    case SettingKind::Float:
      // The half rounds a non-negative value to the nearest 1/65536: 0.25 gives 16384.5, cut to
      // 16384.
      return long(double(*static_cast<float*>(s.value)) * 65536 + 0.5);
    case SettingKind::Double:
      return long(*static_cast<double*>(s.value) * 65536 + 0.5);
    case SettingKind::Flag:
      return long(*static_cast<unsigned char*>(s.value)) * 65536;
    case SettingKind::Colour:
      // A colour has no 16.16 form; FromWorkingCopy leaves such a setting untouched, so this zero
      // never reaches it.
      return 0;
  }
  return 0;
}
// Whole-number kinds drop the fraction by shifting, which rounds downwards: 2.75 is held as 180224
// and gives 2, while -0.5 gives -1. A Flag turns on from one half, 0x8000.
void FromWorkingCopy(const EffectSetting& s, long w) {
  switch (s.kind) {
    case SettingKind::Short:
      *static_cast<int16_t*>(s.value) = int16_t(w >> 16);
      break;
    case SettingKind::Long:
      *static_cast<int32_t*>(s.value) = int32_t(w >> 16);
      break;
    case SettingKind::Fixed:
      *static_cast<int32_t*>(s.value) = int32_t(w);
      break;
    case SettingKind::Float:
      *static_cast<float*>(s.value) = float(w) / 65536.0f;
      break;
    case SettingKind::Double:
      *static_cast<double*>(s.value) = double(w) / 65536.0;
      break;
    case SettingKind::Flag:
      *static_cast<unsigned char*>(s.value) = w >= 0x8000 ? 1 : 0;
      break;
    case SettingKind::Colour:
      break;
  }
}

// The open dialog: one at a time, as its slider procedures take no arguments.
EffectDialogsState::EffectCommandDialog& open_dialog = effect_dialogs_state().effect_command;

// Gives a reference into the caller's own setting, so assigning to it changes the effect at once.
// Neither the index nor the kind is checked: the setting must really hold a uint32_t, and for
// ShortOf a short.
uint32_t& ColourOf(const EffectCommand& effect, int setting) {
  return *static_cast<uint32_t*>(effect.settings[size_t(setting)].value);
}
short& ShortOf(const EffectCommand& effect, int setting) {
  return *static_cast<short*>(effect.settings[size_t(setting)].value);
}

// A group's buttons have consecutive item numbers and its setting holds the offset from the first:
// with first 10 and setting 2, item 12 is on. A value outside the group leaves all its buttons
// off.
void ShowRadios(platform::Dialog& d, const EffectCommand& effect) {
  for (const EffectRadios& r : effect.radios)
    for (int i = 0; i < r.count; ++i) d.setItemValue(r.first + i, ShortOf(effect, r.setting) == i ? 1 : 0);
}

// A check box's setting is a Short or a one-byte Flag.
bool Checked(const EffectCommand& effect, int setting) {
  const EffectSetting& s = effect.settings[size_t(setting)];
  return s.kind == SettingKind::Flag ? *static_cast<unsigned char*>(s.value) != 0
                                     : *static_cast<short*>(s.value) != 0;
}
void SetChecked(const EffectCommand& effect, int setting, bool on) {
  const EffectSetting& s = effect.settings[size_t(setting)];
  if (s.kind == SettingKind::Flag) *static_cast<unsigned char*>(s.value) = on ? 1 : 0;
  else *static_cast<short*>(s.value) = on ? 1 : 0;
}
void ShowChecks(platform::Dialog& d, const EffectCommand& effect) {
  for (const EffectCheckBox& c : effect.checks) {
    // A box can depend on another setting: while that one equals off_value, the box is dimmed and
    // shown ticked, but its own setting is not changed, so its real state shows again afterwards.
    // A negative off_setting means no such dependence.
    const bool off = c.off_setting >= 0 && ShortOf(effect, c.off_setting) == c.off_value;
    if (c.off_setting >= 0) d.setItemEnabled(c.item, !off);
    d.setItemValue(c.item, off || Checked(effect, c.setting) ? 1 : 0);
  }
}

// Must run while the dialog still exists, as popup_terminate is handed its pointer. `pane` is
// false when preview_init failed, so that preview_term is not called for it. The state is cleared
// last because the steps before it read it; clearing it also lets effect_dialog open again.
void TearDown(bool pane) {
  EffectDialogKit& host = effect_dialog_kit();
  if (pane && host.preview_term) host.preview_term();
  effect_slider_cleanup();
  if (open_dialog.dialog && host.popup_terminate) host.popup_terminate(open_dialog.dialog);
  if (open_dialog.effect && open_dialog.effect->presets)
    platform::MenuList::instance().remove(open_dialog.effect->presets->menu_id);
  if (host.modal_menu_state) host.modal_menu_state(false);
  open_dialog = EffectDialogsState::EffectCommandDialog{};
}

// The presets' menu, listed afresh from the presets file; the chosen item stays within it.
void FillPresetMenu(const EffectPresets& presets) {
  platform::MenuList& menus = platform::MenuList::instance();
  platform::Menu* menu = menus.find(presets.menu_id);
  // The menu is created on first use and emptied from its last item on later calls, since items
  // are numbered from 1.
  if (!menu) menu = &menus.insert(presets.menu_id, std::string(), platform::MenuList::Placement::Off);
  while (menu->itemCount() > 0) menu->removeItem(menu->itemCount());
  append_preset_items(*menu, presets.type, std::string());
  short& index = open_dialog.preset_index;
  // The index stays at least 1 even for an empty menu; an index of 5 in a list of three becomes 3.
  index = std::clamp<short>(index, 1, std::max<short>(1, menu->itemCount()));
}

// The settings as a preset put them: sliders, radios and check boxes, then the preview.
void ShowSettings(platform::Dialog& d, const EffectCommand& effect) {
  EffectDialogKit& host = effect_dialog_kit();
  // The working copies must be refreshed before effect_change below, which writes them into the
  // settings; stale copies would put the old slider values over the preset's.
  for (size_t i = 0; i < effect.sliders.size(); ++i) {
    open_dialog.working[i] = WorkingCopy(effect.settings[size_t(effect.sliders[i].setting)]);
    if (open_dialog.sliders[i] && host.draw_slider) host.draw_slider(open_dialog.sliders[i]);
  }
  ShowRadios(d, effect);
  ShowChecks(d, effect);
  effect_change();
}

// The preset chosen in the pop-up: its text is a display name, restored through the type's lookup.
void ChoosePreset(platform::Dialog& d, const EffectCommand& effect) {
  const EffectPresets& presets = *effect.presets;
  const platform::Menu* menu = platform::MenuList::instance().find(presets.menu_id);
  const platform::MenuItem* entry = menu ? menu->item(open_dialog.preset_index) : nullptr;
  if (!entry) return;
  // The controls are refreshed only when the restore reports success; otherwise they stay as they
  // were.
  if (restore_resource(presets.type, entry->text, presets_file(), presets.apply, true))
    ShowSettings(d, effect);
}

void SavePreset(platform::Dialog& d, const EffectCommand& effect) {
  const EffectPresets& presets = *effect.presets;
  // Copies no more than the smaller of the two sizes, so neither the record nor the body is
  // overrun.
  const auto pack = [&presets](std::span<std::uint8_t> body) {
    std::memcpy(body.data(), presets.record, std::min(body.size(), presets.size));
  };
  std::string name;
  // Return in the name dialog saves under an empty name too.
  if (!name_and_save_preset(presets.type, presets.size, pack, presets.resource_id, &name, true)) return;
  // The list is rebuilt first because the new preset may shift the positions; then the saved name
  // is looked up to select it. If several items share the name, the last one wins.
  FillPresetMenu(presets);
  if (const platform::Menu* menu = platform::MenuList::instance().find(presets.menu_id))
    for (short i = 1; i <= menu->itemCount(); ++i)
      if (menu->item(i)->text == name) open_dialog.preset_index = i;
  d.drawItem(presets.popup_item);
}

}  // namespace

// Draws a slider, or for the pane has the worker render the effect into the picture that
// preview_clip_rect hands back. The dialog argument is ignored, as open_dialog supplies what is
// needed.
void effect_useritemproc(platform::Dialog*, short item) {
  const EffectCommand* effect = open_dialog.effect;
  if (!effect) return;
  EffectDialogKit& host = effect_dialog_kit();
  if (item != kPane) {
    for (size_t i = 0; i < effect->sliders.size(); ++i)
      if (effect->sliders[i].item == item && open_dialog.sliders[i] && host.draw_slider)
        host.draw_slider(open_dialog.sliders[i]);
    return;
  }
  if (!host.preview_clip_rect) return;
  picture* pic = nullptr;
  Rect r{0, 0, 0, 0};
  host_set_cursor(kBusyCursor);
  host.preview_clip_rect(&pic, &r, false);
  // No picture from the hook means nothing to render, but the cursor is still set back.
  if (pic) effect->worker(pic, &r, open_dialog.use_mask, true);
  host_set_cursor(kArrowCursor);
}

// Also the callback handed to each slider. It can't tell which one moved, so it converts them all,
// relying on working[i] belonging to sliders[i]. With no dialog open it does nothing.
void effect_change() {
  const EffectCommand* effect = open_dialog.effect;
  if (!effect) return;
  for (size_t i = 0; i < effect->sliders.size(); ++i)
    FromWorkingCopy(effect->settings[size_t(effect->sliders[i].setting)], open_dialog.working[i]);
  if (effect_dialog_kit().preview_inval) effect_dialog_kit().preview_inval();
}

void effect_slider_cleanup() { dispose_sliders(open_dialog.sliders); }

// Returns true on OK, with the new values already in the settings. It returns false on Cancel, on
// failure, or when a dialog is already open. `effect` must stay alive for the whole call, since
// open_dialog points to it.
bool effect_dialog(const EffectCommand& effect, picture* target, const Rect& rect) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog || !target || open_dialog.effect) return false;
  host_set_cursor(kArrowCursor);
  // The source opens on a choice that can be used now; Cancel puts back that one.
  if (effect.sources && effect.source_setting >= 0)
    ShortOf(effect, effect.source_setting) =
        normalise_source(*effect.sources, ShortOf(effect, effect.source_setting));
  std::vector<Kept> entered;
  for (const EffectSetting& s : effect.settings) entered.push_back(Keep(s));
  auto restore = [&] {
    for (size_t i = 0; i < entered.size(); ++i) PutBack(effect.settings[i], entered[i]);
  };
  // The pop-ups' menus are listed afresh before the dialog looks them up; a source menu gains the
  // document's masks, and its clone item is offered only with a clone source.
  for (const EffectPopup& p : effect.popups) {
    platform::MenuList& menus = platform::MenuList::instance();
    // Removing the menu before loading it drops the mask items added by an earlier dialog, which
    // would otherwise pile up.
    menus.remove(p.menu_id);
    platform::Menu* menu = menus.load(p.menu_id, platform::MenuList::Placement::Off);
    if (!menu || !effect.sources || p.setting != effect.source_setting) continue;
    stuff_mask_menu(menu);
    const bool clone = effects_hooks().has_clone_source && effects_hooks().has_clone_source();
    for (short i = 0; i < effect.sources->count; ++i)
      if (effect.sources->fixed[i] == StrengthSource::Clone) {
        // `fixed` counts from 0 and menu items from 1, so the source at index 2 is item 3.
        if (clone) menu->enableItem(short(i + 1));
        else menu->disableItem(short(i + 1));
      }
  }
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(effect.dialog));
  if (!dialog) {
    if (effect.load_alert) host_stop_alert(effect.load_alert);
    return false;
  }
  platform::Dialog& d = *dialog;

  open_dialog.effect = &effect;
  open_dialog.dialog = &d;
  open_dialog.use_mask = effect.use_mask && *effect.use_mask;
  // The vectors get their full size here because sliders and pop-ups are later handed the
  // addresses of their elements; growing a vector while the dialog is up could move them.
  open_dialog.sliders.assign(effect.sliders.size(), nullptr);
  open_dialog.working.assign(effect.sliders.size(), 0);
  open_dialog.popups.assign(effect.popups.size(), popup_record{});

  // The effect is rendered first and then painted, so draw_preview shows the current settings.
  // These lambdas capture nothing and rely on open_dialog.
  d.setUserItemDraw(kPane, [](platform::Dialog& dd, int item, cairo_t* cr) {
    effect_useritemproc(&dd, short(item));
    if (effect_dialog_kit().draw_preview) effect_dialog_kit().draw_preview(cr);
  });
  for (const EffectSlider& s : effect.sliders)
    d.setUserItemDraw(
        s.item, [](platform::Dialog& dd, int item, cairo_t*) { effect_useritemproc(&dd, short(item)); });

  for (const EffectSwatch& w : effect.swatches)
    d.setUserItemDraw(w.item, [](platform::Dialog& dd, int item, cairo_t* cr) {
      const EffectCommand* e = open_dialog.effect;
      if (!e) return;
      for (const EffectSwatch& sw : e->swatches)
        if (sw.item == item) draw_dialog_swatch(dd, item, cr, ColourOf(*e, sw.setting));
    });
  ShowRadios(d, effect);
  ShowChecks(d, effect);

  const Rect pane = legacy_rect(d.itemRect(kPane));
  // Nothing has changed the settings since they were kept, so this way out needs no restore.
  if (host.preview_init && !host.preview_init(&d, target, &rect, &pane, false, false, false)) {
    TearDown(false);
    return false;
  }

  // One label column as wide as the widest label, one readout column as wide as the sample.
  short labels = 0;
  if (host.slider_title_width)
    for (const EffectSlider& s : effect.sliders)
      labels = std::max(labels, host.slider_title_width(kSliderLabels, s.label));
  const short readout = host.slider_readout_width ? host.slider_readout_width(effect.readout_sample) : 0;
  for (size_t i = 0; i < effect.sliders.size(); ++i) {
    const EffectSlider& s = effect.sliders[i];
    open_dialog.working[i] = WorkingCopy(effect.settings[size_t(s.setting)]);
    Rect bounds = legacy_rect(d.itemRect(s.item));
    bounds.top = short(bounds.top + 1);
    bounds.bottom = short(bounds.bottom - 1);
    // The track is what remains between the two columns: an item from 0 to 200 with labels of 60
    // and a readout of 30 gets a track from 60 to 170.
    bounds.left = short(bounds.left + labels);
    bounds.right = short(bounds.right - readout);
    const std::string title = host.string ? host.string(kSliderLabels, s.label) : std::string();
    // The variant with a readout is preferred, with the plain slider as the fallback. If neither
    // hook is set the slider stays null and the dialog ends with the alert below.
    if (host.make_slider_readout)
      open_dialog.sliders[i] = host.make_slider_readout(&bounds, s.min, s.max, &open_dialog.working[i], &d,
                                                        effect_change, title.c_str(), s.step, s.readout);
    else if (host.make_slider)
      open_dialog.sliders[i] = host.make_slider(&bounds, s.min, s.max, &open_dialog.working[i], &d,
                                                effect_change, title.c_str(), s.step);
    if (!open_dialog.sliders[i]) {
      host_stop_alert(kAlertEffectOutOfMemory);
      // Also disposes of the sliders made before the one that failed.
      TearDown(true);
      restore();
      return false;
    }
  }
  for (size_t i = 0; i < effect.popups.size(); ++i) {
    const EffectPopup& p = effect.popups[i];
    // The pop-up is given the setting's own address, so it has no working copy, and the setting
    // must be a Short.
    auto* selection = static_cast<short*>(effect.settings[size_t(p.setting)].value);
    if (host.popup_install)
      host.popup_install(&open_dialog.popups[i], &d, short(p.item), p.menu_id, selection);
    if (host.resize_popup) host.resize_popup(&open_dialog.popups[i]);
  }

  if (const EffectPresets* presets = effect.presets) {
    open_dialog.preset_index = 1;
    // The menu has to be filled before popup_install is given its id.
    FillPresetMenu(*presets);
    for (int item : {presets->label_item, presets->popup_item, presets->save_item})
      d.setItemEnabled(item, true);
    if (host.popup_install)
      host.popup_install(&open_dialog.preset_popup, &d, short(presets->popup_item), presets->menu_id,
                         &open_dialog.preset_index);
  }

  const EffectDialogExtras* extras = effect_dialog_extras(effect.dialog);
  // Runs before the dialog is shown, once the standard controls are in place.
  if (extras && extras->opened) extras->opened(d);

  host_set_cursor(kArrowCursor);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) {
      // Restoring comes after TearDown: with open_dialog cleared, a late effect_change returns at
      // once and can't write slider values over the restored settings.
      TearDown(true);
      restore();
      return false;
    }
    if (item == kOk) {
      TearDown(true);
      return true;
    }
    // When `hit` returns true the item is finished with: neither the standard handling nor
    // `changed` sees it.
    if (extras && extras->hit && extras->hit(d, item)) continue;
    for (size_t i = 0; i < effect.sliders.size(); ++i) {
      if (effect.sliders[i].item != item) continue;
      // A dimmed slider does not move.
      if (open_dialog.sliders[i] && open_dialog.sliders[i]->disabled) continue;
      if (host.track_slider && open_dialog.sliders[i]) host.track_slider(open_dialog.sliders[i], nullptr);
      // Takes over the slider's final position even if tracking did not call back for it.
      effect_change();
    }
    for (size_t i = 0; i < effect.popups.size(); ++i) {
      if (effect.popups[i].item != item) continue;
      if (host.popup_respond && host.popup_respond(&open_dialog.popups[i]) && host.preview_inval)
        host.preview_inval();
    }
    if (const EffectPresets* presets = effect.presets) {
      if (item == presets->popup_item && host.popup_respond && host.popup_respond(&open_dialog.preset_popup))
        ChoosePreset(d, effect);
      if (item == presets->save_item) SavePreset(d, effect);
    }
    for (const EffectRadios& r : effect.radios) {
      // The range is half open: with first 10 and count 4, items 10 to 13 belong to the group and
      // item 12 stores 2.
      if (item < r.first || item >= r.first + r.count) continue;
      ShortOf(effect, r.setting) = short(item - r.first);
      ShowRadios(d, effect);
      // A radio setting may be the one a check box depends on, so the boxes are refreshed too.
      ShowChecks(d, effect);
      if (host.preview_inval) host.preview_inval();
    }
    for (const EffectCheckBox& c : effect.checks) {
      if (c.item != item) continue;
      // Toggles the stored setting rather than the displayed value, because a dimmed box shows a
      // tick whatever its setting is.
      SetChecked(effect, c.setting, !Checked(effect, c.setting));
      ShowChecks(d, effect);
      if (host.preview_inval) host.preview_inval();
    }
    for (const EffectSwatch& w : effect.swatches) {
      if (w.item != item || !colour_hooks().choose_local_color) continue;
      uint32_t chosen = 0;
      const std::string prompt = host.string ? host.string(w.prompt_list, w.prompt) : std::string();
      // If the chooser returns false, the colour and the preview stay as they are.
      if (!colour_hooks().choose_local_color(ColourOf(effect, w.setting), &chosen, prompt.c_str())) continue;
      // Only the three colour bytes are kept: 0xFF102030 is stored as 0x00102030.
      ColourOf(effect, w.setting) = chosen & 0x00FFFFFFu;
      d.drawItem(w.item);
      if (host.preview_inval) host.preview_inval();
    }
    // Comes last so that the extras see the settings as this item left them.
    if (extras && extras->changed) extras->changed(d, item);
  }
}

}  // namespace effects
