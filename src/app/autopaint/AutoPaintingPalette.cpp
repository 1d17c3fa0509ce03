/*
 * Connects the auto-painting card's controls to the settings and the style state. Each slider
 * edits a mirror value: its change function copies the mirror into the settings, and a refresh
 * copies the other way. The style menu is made on first request and refilled through a hook when
 * the styles change. Installation registers the slider and pop-up functions and gives
 * auto-painting its refresh and rebuild hooks.
 */
#include "app/autopaint/AutoPaintingPalette.h"

#include "app/autopaint/AutoPaintingFiles.h"
#include "app/commands/CommandMenus.h"
#include "autopaint/AutoPainting.h"
#include "autopaint/AutoPaintingHooks.h"
#include "palettes/ControlProcedures.h"
#include "palettes/UpdateTable.h"
#include "palettes/sliders/PaletteControls.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/model/Canvas.h"
#include "platform/menus/Menu.h"

namespace app {
namespace {

constexpr const char* kCustomStyleText = "Custom Style";
constexpr const char* kSavedStrokesMenuKey = "MenuBrushPalette|Strokes";

constexpr short kCategoryStyle = 417, kCategorySmartStroke = 426, kCategorySmartSettings = 427;
constexpr short kCategoryPressureRandom = 423, kCategoryLengthRandom = 424, kCategoryDirectionRandom = 425;
// The controls that need a document: the smart-stroke switch, Play, Stop, the style pop-up, the
// smart blur, the edge effect, the colour pop-up, the paper, the brushes drawer and Custom Strokes.
constexpr short kDocumentControls[] = {426, 413, 414, 417, 408, 441, 430, 143, 486, 487};
// The random-stroke controls, which smart strokes grey: the stroke fly-out and pop-up, the five
// sliders and the three random switches.
constexpr short kRandomStrokeGroup[] = {429, 416, 418, 419, 420, 421, 422, 423, 424, 425};

// The values the sliders point at while they are moved (a slider edits a long; the settings hold
// 32-bit fields).
struct SliderValues {
  long randomness = 0, pressure = 0, length = 0, rotation = 0, brushSize = 0, speed = 0;
};
// Static storage is needed because sliders keep pointing at these members after Stuffer has
// returned.
SliderValues& slider_values() {
  static SliderValues values;
  return values;
}

AutoPaintingSettings& Settings() { return AutoPainting::instance().GetSettings(); }

template <long SliderValues::*kValue, std::int32_t AutoPaintingSettingsRecord::*kField>
void Stuffer(slider* s) {
  if (!s) return;
  // The mirror takes the setting before the slider is pointed at it, or the slider would start
  // from a stale number.
  slider_values().*kValue = Settings().*kField;
  s->value = &(slider_values().*kValue);
}

// While the slider moves the field follows it and its category shows it.
template <long SliderValues::*kValue, std::int32_t AutoPaintingSettingsRecord::*kField, short kCategory>
void Change() {
  const long value = slider_values().*kValue;
  Settings().*kField = std::int32_t(value);
  palettes::update_fixed_dispatcher(kCategory, value, true);
}

// Ties a slider's registered name to its two functions, its update category, its settings field
// and its mirror. Installation and refreshing both loop over these rows, so a new slider needs
// only a mirror and a row.
struct SliderRow {
  const char* name;
  palettes::slider_change_proc change;
  palettes::slider_stuffing_proc stuffer;
  short category;
  std::int32_t AutoPaintingSettingsRecord::*field;
  long SliderValues::*mirror;
};
// The value argument names a member of both SliderValues and AutoPaintingSettingsRecord, so the
// two must be spelled alike. The functions are instantiated for each row, which lets them be plain
// pointers that still know their field.
#define JOT_AP_SLIDER(command, value, category)                                           \
  SliderRow {                                                                             \
    command, &Change<&SliderValues::value, &AutoPaintingSettingsRecord::value, category>, \
        &Stuffer<&SliderValues::value, &AutoPaintingSettingsRecord::value>, category,     \
        &AutoPaintingSettingsRecord::value, &SliderValues::value                          \
  }
const SliderRow kSliders[] = {
    JOT_AP_SLIDER("AutoPaint Randomness", randomness, 418),
    JOT_AP_SLIDER("AutoPaint Pressure", pressure, 419),
    JOT_AP_SLIDER("AutoPaint Length", length, 420),
    JOT_AP_SLIDER("AutoPaint Direction", rotation, 421),
    JOT_AP_SLIDER("AutoPaint Size", brushSize, 422),
    JOT_AP_SLIDER("AP Speed", speed, 428),
};
#undef JOT_AP_SLIDER

void StuffStyleMenu(popup_record* popup) {
  if (!popup) return;
  platform::Menu* menu = auto_painting_style_menu();
  popup->menu = menu;
  popup->menu_id = menu ? menu->id() : short(0);
  AutoPaintingStyleState& state = autopainting_style_state();
  // Attaching comes before the value is read, so the pop-up shows whatever attaching leaves in
  // stylePopupValue.
  if (!state.stylePopupAttached) AutoPainting::AttachStylePopup(1);
  popup->value = state.stylePopupValue;
  palettes::recheck_popup(popup, false);
}

void StuffStrokeMenu(popup_record* popup) {
  if (!popup) return;
  // When the saved-strokes menu is not in the map the pop-up keeps the menu it has and only its
  // value is updated. Using find avoids adding an empty entry to the map.
  const auto found = g_menuMap.find(kSavedStrokesMenuKey);
  platform::Menu* menu = found == g_menuMap.end() ? nullptr : found->second.menu;
  if (menu) {
    popup->menu = menu;
    popup->menu_id = menu->id();
  }
  popup->value = AutoPainting::instance().StrokeItem();
  palettes::recheck_popup(popup, false);
}

}  // namespace

// A menu found by its id is returned as it stands, not refilled; only a newly made one is filled
// here.
platform::Menu* auto_painting_style_menu() {
  platform::MenuList& list = platform::MenuList::instance();
  if (platform::Menu* menu = list.find(kAutoPaintingStyleMenuId)) return menu;
  platform::Menu& made =
      list.insert(kAutoPaintingStyleMenuId, kCustomStyleText, platform::MenuList::Placement::Hierarchical);
  AppendMenuWithAutoPaintingStyles(&made);
  return &made;
}

void fill_auto_painting_style_menu(platform::Menu* menu, bool customInUse,
                                   const std::vector<std::string>& names) {
  if (!menu) return;
  while (menu->itemCount() > 0) menu->removeItem(menu->itemCount());
  // The custom entry takes item 1 and moves the styles down by one: the third style is item 4 with
  // it and item 3 without it.
  if (customInUse) menu->appendItem(kCustomStyleText);
  for (const std::string& name : names) menu->appendItem(name);
}

void AppendMenuWithAutoPaintingStyles(platform::Menu* menu) {
  if (!menu) return;
  // Stopping at the list's room keeps the menu from offering a style the list could not hold.
  fill_auto_painting_style_menu(
      menu, AutoPainting::instance().IsCustomAPStyle(),
      style_menu_names(auto_painting_styles_folder(), false, std::size_t(AutoPaintingStylesList::kRoom)));
}

void show_autopainting_style_item() {
  if (platform::Menu* menu = platform::MenuList::instance().find(kAutoPaintingStyleMenuId)) {
    const short value = autopainting_style_state().stylePopupValue;
    // Every item is set, not just the chosen one, so that the previous check mark goes away.
    for (short i = 1; i <= menu->itemCount(); ++i) menu->checkItem(i, i == value);
  }
  // Menu items count from 1 but the category takes a value from 0: pop-up value 3 checks item 3
  // and sends 2.
  palettes::update_short_dispatcher(kCategoryStyle, short(autopainting_style_state().stylePopupValue - 1),
                                    true);
}

// Takes a non-null main buffer to mean that there is a document; the other form lets the caller
// say so.
void autopainting_update_ui(bool showValues) {
  autopainting_update_ui(showValues, canvas::main_buffer != nullptr);
}

void autopainting_update_ui(bool showValues, bool document) {
  AutoPainting& ap = AutoPainting::instance();
  // During playing no control is touched, so a refresh wanted then has to be asked for again
  // afterwards.
  if (ap.isPlaying()) return;
  const AutoPaintingSettings& s = ap.GetSettings();
  palettes::update_bool_dispatcher(kCategoryPressureRandom, s.randomPressure, false);
  palettes::update_bool_dispatcher(kCategoryLengthRandom, s.randomLength, false);
  palettes::update_bool_dispatcher(kCategoryDirectionRandom, s.randomRotation, false);
  palettes::update_bool_dispatcher(kCategoryScriptPlaying, true, false);
  palettes::update_bool_dispatcher(kCategoryScriptStopping, false, false);
  for (short category : kDocumentControls)
    palettes::enable_disable_objects_in_updt_cat(document, category, true);
  // Smart settings and random-stroke controls exclude each other: with a document exactly one of
  // the two groups is enabled, chosen by smartStrokesActive, and without one neither is.
  palettes::enable_disable_objects_in_updt_cat(document && s.smartStrokesActive, kCategorySmartSettings,
                                               true);
  // The speed slider's category, 428, is in none of these groups, so this function never greys it.
  for (short category : kRandomStrokeGroup)
    palettes::enable_disable_objects_in_updt_cat(document && !s.smartStrokesActive, category, true);
  // Without showValues only the random switches, the script states and the enabling are refreshed;
  // the mirrors keep their values.
  if (!showValues) return;
  palettes::update_bool_dispatcher(kCategorySmartStroke, s.smartStrokesActive, true);
  // A slider draws the value it points at: that value takes the field's first.
  for (const SliderRow& row : kSliders) {
    slider_values().*row.mirror = s.*row.field;
    palettes::update_fixed_dispatcher(row.category, s.*row.field, true);
  }
}

void install_auto_painting_palette() {
  palettes::register_control_procedure<palettes::ProcSlot::AutoPainting_stuff_autopainting_style_menu>(
      &StuffStyleMenu);
  palettes::register_control_procedure<palettes::ProcSlot::AutoPainting_stuff_stroke_menu>(&StuffStrokeMenu);
  for (const SliderRow& row : kSliders) palettes::set_slider_procedures(row.name, row.change, row.stuffer);
  AutoPaintingHooks& hooks = autopainting_hooks();
  hooks.rebuild_style_menu = [] {
    // Only an existing menu is rebuilt. One not made yet gets the current names when it is first
    // requested.
    if (platform::Menu* menu = platform::MenuList::instance().find(kAutoPaintingStyleMenuId))
      AppendMenuWithAutoPaintingStyles(menu);
  };
  hooks.update_ui = [](bool showValues) { autopainting_update_ui(showValues); };
}

}  // namespace app
