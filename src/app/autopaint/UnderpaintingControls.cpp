/*
 * Connects the underpainting card's sliders and pop-ups to the underpainting manager. Every slider
 * has a long in one static record, a fixed-point field in the manager and an update category; a
 * drag goes from the long to the field and out to the category. The respond procedures store a
 * value in the manager, and for hue, saturation, value, contrast, brightness and smart blur they
 * also rebuild the style and ask for the effect. Edge and colour-scheme choices rebuild the clone
 * source instead. Start-up installs the procedures and the links the auto-painting code uses.
 */
#include "app/autopaint/UnderpaintingControls.h"

#include <cmath>
#include <cstring>
#include <string>

#include "app/autopaint/AutoPaintingColour.h"
#include "app/autopaint/UnderpaintingManager.h"
#include "app/commands/CommandsMenuState.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "autopaint/AutoPainting.h"
#include "autopaint/AutoPaintingHooks.h"
#include "base/ResourceStore.h"
#include "docwindow/Documents.h"
#include "effects/NamedPresets.h"
#include "effects/PresetHooks.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PalettesState.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/UpdateTable.h"
#include "palettes/sliders/PaletteControls.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "platform/menus/Menu.h"

namespace app {
namespace {

constexpr platform::ResType kUPPS = platform::fourCharCode("UPPS");

// A pop-up a stuffing procedure was handed, while a control still holds it: the card is made when
// first needed, and the controls of one program's cards go with its palettes.
popup_record* live_popup(popup_record* popup) {
  // The pointer is only compared with the pop-ups of living controls, never read, so one whose
  // control has gone simply finds no match and gives null.
  if (!popup) return nullptr;
  for (const auto& list : palettes::palettes_state.update_table)
    for (palettes::palette_obj* o : list)
      if (auto* control = dynamic_cast<palettes::menu_control*>(o); control && &control->popup == popup)
        return popup;
  return nullptr;
}
// The colour menu's stored items end with the separator before the documents.
constexpr short kColorMenuFixedItems = 9;

CUnderpaintingMgr& M() { return g_underpaint(); }

// What each slider edits: its field of the manager, its category and the long it points at.
struct SliderValues {
  // Longs, because a slider points at a long while the manager's fields are 32 bits wide.
  long smartBlur = 0, edgeAmount = 0, hue = 0, saturation = 0, value = 0, contrast = 0, brightness = 0;
};
SliderValues& slider_values() {
  // Static, since the sliders keep pointers into it for as long as they exist.
  static SliderValues values;
  return values;
}

// Prepares a slider when its control is made: the current field is copied to the long first, so
// that the slider starts at the manager's value, and the slider is then pointed at that long.
template <long SliderValues::*kMirror, std::int32_t CUnderpaintingMgr::*kField>
void Stuffer(slider* s) {
  if (!s) return;
  slider_values().*kMirror = M().*kField;
  s->value = &(slider_values().*kMirror);
}

// Runs after a drag has moved the long: the manager's field takes it, and the category is told the
// new value.
template <long SliderValues::*kMirror, std::int32_t CUnderpaintingMgr::*kField, short kCategory>
void Change() {
  M().*kField = std::int32_t(slider_values().*kMirror);
  palettes::update_fixed_dispatcher(kCategory, M().*kField, true);
}

// The smart blur's drag also makes the auto-painting style the custom one, which takes the blur.
void SmartBlurChange() {
  Change<&SliderValues::smartBlur, &CUnderpaintingMgr::smartBlurFixed, kUPSmartBlurCategory>();
  AutoPainting& ap = AutoPainting::instance();
  // A shipped style in use is replaced by a custom one before the blur is recorded. The blur is
  // kept in both forms, so a slider at 32768 is stored as 32768 and as 0.5.
  if (!ap.IsCustomAPStyle()) ap.CreateCustomAPStyle(true);
  autopainting_style_state().underpaint.smartBlur = M().smartBlurFixed;
  autopainting_style_state().underpaint.smartBlurValue = M().smartBlurFixed / 65536.0;
  ap.UpdateSmartBlurCustomAPStyle();
}

// Ties a slider's registered name to its procedures and to the two places that hold its value.
// Installation uses the name and procedures, update_style_controls the rest.
struct SliderRow {
  const char* name;
  palettes::slider_change_proc change;
  palettes::slider_stuffing_proc stuffer;
  short category;
  std::int32_t CUnderpaintingMgr::*field;
  long SliderValues::*mirror;
};
// Keeps the long and the field the same in both procedures and in the row. Smart blur is written
// out below because it has a change procedure of its own.
#define JOT_UP_SLIDER(command, mirror, field, category)                                                  \
  SliderRow {                                                                                            \
    command, &Change<&SliderValues::mirror, &CUnderpaintingMgr::field, category>,                        \
        &Stuffer<&SliderValues::mirror, &CUnderpaintingMgr::field>, category, &CUnderpaintingMgr::field, \
        &SliderValues::mirror                                                                            \
  }
const SliderRow kSliders[] = {
    {"Set Smart Blur", &SmartBlurChange,
     &Stuffer<&SliderValues::smartBlur, &CUnderpaintingMgr::smartBlurFixed>, kUPSmartBlurCategory,
     &CUnderpaintingMgr::smartBlurFixed, &SliderValues::smartBlur},
    JOT_UP_SLIDER("Set Edge Amount", edgeAmount, edgeAmountFixed, kUPEdgeAmountCategory),
    JOT_UP_SLIDER("UP Set Hue", hue, hueFixed, kUPHueCategory),
    JOT_UP_SLIDER("UP Set Saturation", saturation, saturationFixed, kUPSaturationCategory),
    JOT_UP_SLIDER("UP Set Value", value, valueFixed, kUPValueCategory),
    JOT_UP_SLIDER("UP Set Contrast", contrast, contrastFixed, kUPContrastCategory),
    JOT_UP_SLIDER("UP Set Brightness", brightness, brightnessFixed, kUPBrightnessCategory),
};
#undef JOT_UP_SLIDER

// The colour menu: its stored items, then one item per open document.
void FillColorMenu(platform::Menu* menu) {
  if (!menu) return;
  while (menu->itemCount() > kColorMenuFixedItems) menu->removeItem(menu->itemCount());
  // The items beyond the fixed nine have just been removed, so refilling does not list a document
  // twice. The first open document becomes item 10.
  for (canvas* doc : open_documents())
    if (doc) menu->appendItem(doc->getFileName().ToUTF8());
}

void StuffColorMenu(popup_record* popup) {
  if (!popup) return;
  // Remembered so that ResetUI can move the pop-up later, once live_popup has confirmed that its
  // control still exists.
  M().colorSchemePopup = popup;
  if (!popup->menu) popup->menu = platform::MenuList::instance().find(kUnderpaintingColorMenu);
  FillColorMenu(popup->menu);
  // Menu items count from 1 and schemes from 0, so scheme 0 shows item 1 and the first open
  // document, item 10, is scheme 9.
  popup->value = short(M().colorScheme + 1);
  palettes::recheck_popup(popup, false);
}

void StuffEdgeMenu(popup_record* popup) {
  if (!popup) return;
  M().edgeTypePopup = popup;
  if (!popup->menu) popup->menu = platform::MenuList::instance().find(2230);
  // The edge type also counts from 0, so type 0 shows the menu's first item.
  popup->value = short(M().edgeType + 1);
  palettes::recheck_popup(popup, false);
}

// A respond procedure: the field and its category take the value, then the style follows.
template <std::int32_t CUnderpaintingMgr::*kField, short kCategory>
void StyleRespond(long value) {
  // The field has to be set first, because the next call builds the style from the manager's
  // fields. The effect is asked for last, when the style already holds the new value.
  M().*kField = std::int32_t(value);
  update_style_controls(true);
  palettes::update_fixed_dispatcher(kCategory, value, true);
  M().DoEffectIfStyleChanged(true);
}

// The menu conditions that grey the card: several layers chosen (17), or a group among them (33),
// a mask being edited (25, 177) or a layer that is no plain image (40). A condition valued 2 does
// not apply.
bool MenuConditionsGrey() {
  const auto condition = autopainting_hooks().menu_condition;
  if (!condition) return false;
  // This condition greys the card at exactly 1, while those in the loop do so at any value other
  // than 0 and 2.
  if (condition(17) == 1) return true;
  for (short category : {33, 25, 177, 40}) {
    const short value = condition(category);
    if (value != 0 && value != 2) return true;
  }
  return false;
}

}  // namespace

// Converts between the sliders' fixed-point fields and the style's doubles. With `toStyle` the
// fields are written into the style and nothing else happens; otherwise the style sets the fields,
// the sliders' longs and the categories. Brightness and contrast have a conversion of their own,
// apart from the other four.
void update_style_controls(bool toStyle) {
  CUnderpaintingMgr& m = M();
  if (toStyle) {
    m.style.hue = shift_from_slider(m.hueFixed);
    m.style.saturation = shift_from_slider(m.saturationFixed);
    m.style.value = shift_from_slider(m.valueFixed);
    m.style.smartBlur = shift_from_slider(m.smartBlurFixed);
    m.style.brightness = brightness_from_slider(m.brightnessFixed);
    m.style.contrast = brightness_from_slider(m.contrastFixed);
    return;
  }
  m.hueFixed = slider_from_shift(m.style.hue);
  m.saturationFixed = slider_from_shift(m.style.saturation);
  m.valueFixed = slider_from_shift(m.style.value);
  m.smartBlurFixed = slider_from_shift(m.style.smartBlur);
  m.brightnessFixed = slider_from_brightness(m.style.brightness);
  m.contrastFixed = slider_from_brightness(m.style.contrast);
  for (const SliderRow& row : kSliders) {
    // The edge amount is not part of the style, so a change of style leaves its slider alone.
    if (row.category == kUPEdgeAmountCategory) continue;
    // The long is refreshed before the category is told, so that a slider redrawn by the update
    // reads the new value.
    slider_values().*row.mirror = m.*row.field;
    palettes::update_fixed_dispatcher(row.category, m.*row.field, true);
  }
}

// Puts the manager back to its initial state and then brings every control into line with it. The
// edge amount is sent out on its own, because update_style_controls passes it over.
void CUnderpaintingMgr::ResetUI(bool notify) {
  palettes::deactivate_obj_with_focus();
  Initialize();
  slider_values().edgeAmount = edgeAmountFixed;
  palettes::update_fixed_dispatcher(kUPEdgeAmountCategory, edgeAmountFixed, notify);
  update_style_controls(false);
  palettes::update_short_dispatcher(kUPEdgeTypeCategory, edgeType, true);
  palettes::update_short_dispatcher(kUPColorSchemeCategory, colorScheme, true);
  // Pop-ups not made yet take these from their stuffing procedures.
  edgeTypePopup = live_popup(edgeTypePopup);
  // The remembered pop-ups may belong to controls that have since gone, so each is checked before
  // it is written to and becomes null if nothing holds it.
  colorSchemePopup = live_popup(colorSchemePopup);
  if (edgeTypePopup) edgeTypePopup->value = short(edgeType + 1);
  if (colorSchemePopup) colorSchemePopup->value = short(colorScheme + 1);
  UpdateUnderpaintingControls();
}

// Greys or enables the whole card from the state of the front document, its current layer and the
// menus. It does nothing while the manager is busy, as it is while a preset is being added.
void UpdateUnderpaintingControls() {
  CUnderpaintingMgr& m = M();
  if (m.busy) return;
  canvas* doc = canvas::main_buffer;
  const bool locked = doc && doc->current_layer && (doc->current_layer->flags & kCruiserLocked);
  const bool disabled = !doc || locked || in_modal_menu_state || MenuConditionsGrey();
  // The manager hears whether the card is about to be greyed before any control changes. What it
  // does there can still count below, since effectActive is read afterwards.
  m.ApplyIfNeeded(disabled);
  const bool on = !disabled;
  for (short category : {kUPSmartBlurCategory, kUPHueCategory, kUPSaturationCategory, kUPValueCategory,
                         kUPContrastCategory, kUPBrightnessCategory, kUPStyleCategory, kUPAddPresetCategory,
                         kUPEdgeTypeCategory, kUPColorSchemeCategory})
    palettes::enable_disable_objects_in_updt_cat(on, category, true);
  // Deleting needs a saved style to be chosen; item 0 stands for none.
  palettes::enable_disable_objects_in_updt_cat(on && get_cur_menu_selection(kUPStyleCategory) > 0,
                                               kUPDeletePresetCategory, true);
  // With edge type 0 there is no edge effect for the amount to act on, so its slider is greyed.
  palettes::enable_disable_objects_in_updt_cat(on && m.edgeTypeValue != 0, kUPEdgeAmountCategory, true);
  // These two categories do not follow `on`: the first needs just an open document, the second an
  // active effect, so a locked layer greys neither.
  palettes::enable_disable_objects_in_updt_cat(canvas::main_buffer != nullptr, kUPPaletteCategory, true);
  palettes::enable_disable_objects_in_updt_cat(m.effectActive, kUPLimboCategory, true);
}

// A loaded resource holds the six doubles in the machine's order: the resource file's flipper
// turns them to and from the file's big-endian form.
void UnderpaintStyle_preset_packer(std::span<std::uint8_t> body) {
  const UnderpaintStyle& s = M().style;
  // The unpacker reads the six doubles in this same order, so the two must be changed together. A
  // body of fewer than 48 bytes is left untouched.
  const double fields[6] = {s.brightness, s.contrast, s.hue, s.saturation, s.value, s.smartBlur};
  if (body.size() >= sizeof fields) std::memcpy(body.data(), fields, sizeof fields);
}

void UnderpaintStyle_preset_unpacker(std::span<const std::uint8_t> body) {
  double f[6];
  if (body.size() != sizeof f) return;  // a resource of another size is no style
  std::memcpy(f, body.data(), sizeof f);
  // The braces fill the members in the order they are declared, which therefore has to match the
  // packer's array.
  M().style = UnderpaintStyle{f[0], f[1], f[2], f[3], f[4], f[5]};
}

std::int16_t get_UnderpaintStyle_resid() {
  return std::int16_t(platform::ResourceStore::Instance().UniqueID(kUPPS));
}

// The pop-up is told its kind before its menu is built, then set to 0, no style. The sliders
// follow from the manager's style, and the greying comes last because it reads the pop-up's
// selection.
void InitUnderpaintingStyles() {
  set_popup_style(kUPStyleCategory, kPresetPopupFirstNone);
  build_preset_popup_menu(kUPStyleCategory, kUPPS, "");
  palettes::update_short_dispatcher(kUPStyleCategory, 0, true);
  update_style_controls(false);
  UpdateUnderpaintingControls();
}

void SetUnderpaintingStyle(short index, const std::string& name, bool fromUser) {
  CUnderpaintingMgr& m = M();
  // The smart blur does not change with the style: if it is 0.5 now and the chosen preset holds
  // 0.2, it is still 0.5 afterwards. It is saved here because both branches below can overwrite
  // the whole style.
  const double smartBlur = m.style.smartBlur;
  if (index == 0) m.style = empty_style;
  else restore_resource(kUPPS, name, presets_file(), UnderpaintStyle_preset_unpacker, true);
  m.style.smartBlur = smartBlur;
  // A choice made by the program stops here with the style replaced. The sliders are not moved and
  // no effect is asked for.
  if (!fromUser) return;
  palettes::enable_disable_objects_in_updt_cat(index != 0, kUPDeletePresetCategory, true);
  update_style_controls(false);
  m.DoEffectIfStyleChanged(false);
}

void AddUnderpaintingStyle() {
  CUnderpaintingMgr& m = M();
  // While this is set, UpdateUnderpaintingControls returns at once, so a refresh during add_preset
  // neither changes the card nor applies anything.
  m.busy = true;
  if (add_preset(kUPStyleCategory, kUPPS, kUnderpaintPresetBytes, UnderpaintStyle_preset_packer,
                 get_UnderpaintStyle_resid))
    palettes::enable_disable_objects_in_updt_cat(true, kUPDeletePresetCategory, true);
  m.busy = false;
}

// The pop-up goes back to no style and the delete button is greyed. The manager's current style is
// not touched, so the sliders keep their values.
void RemoveUnderpaintingStyle() {
  delete_preset(kUPStyleCategory, kUPPS);
  palettes::update_short_dispatcher(kUPStyleCategory, 0, true);
  palettes::enable_disable_objects_in_updt_cat(false, kUPDeletePresetCategory, true);
}

// The choice is stored even when it equals the last one, but the rebuild is then skipped. The
// value in use is set before the rebuild, and the last type is recorded after it.
void SetEdgeEffectType(short type) {
  CUnderpaintingMgr& m = M();
  m.edgeType = type;
  if (type == m.lastEdgeType) return;
  m.edgeTypeValue = type;
  RebuildCloneSourceIfInvalid();
  m.lastEdgeType = type;
  palettes::enable_disable_objects_in_updt_cat(canvas::main_buffer && type != 0, kUPEdgeAmountCategory, true);
}

// Follows the same steps as the edge type: the choice is kept, and the clone source is rebuilt
// only if the scheme differs from the last one.
void SelectColorScheme(short index) {
  CUnderpaintingMgr& m = M();
  m.colorScheme = index;
  if (index == m.lastColorScheme) return;
  m.colorSchemeValue = index;
  RebuildCloneSourceIfInvalid();
  m.lastColorScheme = index;
}

void SmartBlur_respond_proc(long value) {
  CUnderpaintingMgr& m = M();
  m.smartBlurFixed = std::int32_t(value);
  update_style_controls(true);
  palettes::update_fixed_dispatcher(kUPSmartBlurCategory, value, true);
  // Beyond what the other style sliders do, a new blur marks the document's embedded clone source
  // invalid, and does so before the effect is asked for.
  if (canvas::main_buffer) canvas::main_buffer->InvalidateEmbeddedCloneSource();
  m.DoEffectIfStyleChanged(true);
}

void EdgeAmount_respond_proc(long value) {
  CUnderpaintingMgr& m = M();
  m.edgeAmountFixed = std::int32_t(value);
  palettes::update_fixed_dispatcher(kUPEdgeAmountCategory, value, true);
  const auto percent = [](std::int32_t fixed) { return std::lrint(fixed * 100.0 / 65536.0); };
  // Compared in whole percent, so small moves do not cause a rebuild. If the last amount was
  // 32768, then 32900 still rounds to 50 and returns, while 33100 rounds to 51 and goes on. The
  // field and the slider have taken the exact value either way.
  if (percent(m.edgeAmountFixed) == percent(m.lastEdgeAmountFixed)) return;
  m.edgeAmount = value / 65536.0;
  // The amount is kept for when an edge type is chosen; with type 0 there is nothing to rebuild.
  if (m.edgeTypeValue == 0) return;
  RebuildCloneSourceIfInvalid();
}

void Hue_respond_proc(long value) { StyleRespond<&CUnderpaintingMgr::hueFixed, kUPHueCategory>(value); }
void Saturation_respond_proc(long value) {
  StyleRespond<&CUnderpaintingMgr::saturationFixed, kUPSaturationCategory>(value);
}
void Value_respond_proc(long value) { StyleRespond<&CUnderpaintingMgr::valueFixed, kUPValueCategory>(value); }
void Contrast_respond_proc(long value) {
  StyleRespond<&CUnderpaintingMgr::contrastFixed, kUPContrastCategory>(value);
}
void Brightness_respond_proc(long value) {
  StyleRespond<&CUnderpaintingMgr::brightnessFixed, kUPBrightnessCategory>(value);
}

void install_underpainting_controls() {
  palettes::register_control_procedure<palettes::ProcSlot::stuff_match_color_menu>(&StuffColorMenu);
  palettes::register_control_procedure<palettes::ProcSlot::stuff_edge_type_menu>(&StuffEdgeMenu);
  for (const SliderRow& row : kSliders) palettes::set_slider_procedures(row.name, row.change, row.stuffer);
  // Choosing an auto-painting style gives the underpainting its smart blur and edge effect.
  autopainting_hooks().set_edge_effect = [](short type) {
    CUnderpaintingMgr& m = M();
    const UnderpaintingStyleFields& fields = autopainting_style_state().underpaint;
    m.smartBlurFixed = fields.smartBlur;
    m.style.smartBlur = fields.smartBlurValue;
    // The slider reads this long through its pointer, so it has to follow the field.
    slider_values().smartBlur = m.smartBlurFixed;
    // Set here as well, because SetEdgeEffectType returns before setting it when the type equals
    // the last one.
    m.edgeTypeValue = fields.edgeEffect;
    SetEdgeEffectType(type);
  };
  // The Auto-Painting card's colour choice reaches the colour-scheme pop-up, the schemes and the
  // saved presets through these.
  UnderpaintingColourLinks& links = underpainting_colour_links();
  links.scheme_popup = [] {
    popup_record*& popup = M().colorSchemePopup;
    // Asking the category for its pop-up makes the card, whose stuffing procedure hands it over.
    if (!(popup = live_popup(popup))) palette_category_popup(kUPColorSchemeCategory);
    return popup = live_popup(popup);
  };
  // Changes the number alone, without the rebuild that SelectColorScheme can cause.
  links.set_scheme_number = [](short scheme) { M().colorSchemeValue = scheme; };
  links.select_scheme = &SelectColorScheme;
  links.set_style = &SetUnderpaintingStyle;
  links.preset_name = [](short k) {
    // A temporary menu is filled with the presets just to read the name at position k. If there is
    // no such item, the name is empty.
    platform::Menu presets(0, std::string());
    append_preset_items(presets, kUPPS, std::string());
    const platform::MenuItem* item = presets.item(k);
    return item ? item->text : std::string();
  };
}

// The dispatcher finds these procedures by their text names, so renaming a function here must
// leave its string unchanged.
void bind_underpainting_functions(DispatcherFunctions& f) {
  f.bind("SmartBlur_respond_proc", &SmartBlur_respond_proc);
  f.bind("EdgeAmount_respond_proc", &EdgeAmount_respond_proc);
  f.bind("Hue_respond_proc", &Hue_respond_proc);
  f.bind("Saturation_respond_proc", &Saturation_respond_proc);
  f.bind("Value_respond_proc", &Value_respond_proc);
  f.bind("Contrast_respond_proc", &Contrast_respond_proc);
  f.bind("Brightness_respond_proc", &Brightness_respond_proc);
  f.bind("SetEdgeEffectType", &SetEdgeEffectType);
  f.bind("SelectColorScheme", &SelectColorScheme);
  f.bind("SetUnderpaintingStyle", &SetUnderpaintingStyle);
  f.bind("AddUnderpaintingStyle", &AddUnderpaintingStyle);
  f.bind("RemoveUnderpaintingStyle", &RemoveUnderpaintingStyle);
}

}  // namespace app

void CMDUnderpaintingReset(const CMDParams&) { app::ResetUnderpainting(); }
void CMDUnderpaintingApply(const CMDParams&) { app::ApplyUnderpainting(); }
