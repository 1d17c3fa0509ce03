/*
 * Works out the wording of items that switch something on or off, from the state at the moment of
 * the call. toggle_title maps an item's category to a reset function, to the score card function
 * or to the layer mask function. Most of them end in pick, which chooses one of two keys and looks
 * the wording up in the string table. The functions differ when there is no document or layer:
 * some leave the caller's title as it was, others clear it or choose a default.
 */
#include "app/core/ToggleTitles.h"

#include <algorithm>
#include <cstring>

#include "colour/ColourPicker.h"
#include "docwindow/view/AnnotationView.h"
#include "docwindow/view/ViewToggles.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVString.h"
#include "palettes/colorsets/ColorSetWindow.h"
#include "palettes/PaletteObj.h"
#include "palettes/iconbuttons/Toolbox.h"
#include "palettes/scorecards/PropertyBar.h"
#include "palettes/PaletteRecords.h"
#include "palettes/PalettesState.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/StandardCards.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/tree/LayerQueries.h"
#include "scripting/ScriptingState.h"
#include "platform/windows/Window.h"
#include "workspace/PaletteVisibility.h"
#include "picture/records/GridDefinition.h"
#include "shapes/ShapesState.h"

bool tracing_paper_usable() { return can_use_tracing_paper(canvas::main_buffer); }
bool tracing_paper_on() { return tracing_paper_shown(); }
bool selection_marquee_shown() { return true; }
// The plain and the perspective grid share grid_tracing, and the perspective flag decides which of
// the two counts as shown. At most one of their two items therefore reads "Hide Grid" at a time.
bool grid_shown() { return grid_tracing && !global_grid_definition.perspective; }

namespace {

std::wstring general(const wchar_t* key) {
  return Vonti::Tessary::Framework::String::Table::instance().getString(L"General", key);
}
// The English wording is itself the key into the "General" section. The flag selects the first key
// when true, so callers name the action that would undo the present state first.
void pick(std::wstring& title, bool shown, const wchar_t* when, const wchar_t* otherwise) {
  title = general(shown ? when : otherwise);
}
// This asks for the choice recorded by the visibility service, not for a window on the screen as
// palette_window_shown does.
bool palette_visible(short number) { return workspace::PaletteVisibility::instance().isVisible(number); }
// Whether the palette of that number is on the screen: a choice to show it that nothing shows (the
// property bar without a tool's settings) does not count.
bool palette_window_shown(short index) {
  const palettes::palette* p = CPaletteMgr::GetAt(index);
  // A palette may be absent or have no window yet; both count as not shown, and the tests must
  // stand in this order.
  return p && p->window && p->window->visible();
}
// The Layers card of the palettes of cards, and the card category of the Layers item.
constexpr short kLayersCard = 30, kLayersCardCategory = 150;

}  // namespace

void reset_show_hide_impasto(std::wstring& title) {
  // Without a document the title stays as the caller passed it, although toggle_title still
  // reports the category as handled.
  if (canvas* doc = canvas::main_buffer) pick(title, doc->show_impasto, L"Hide Impasto", L"Show Impasto");
}
void reset_show_hide_tracing_paper(std::wstring& title) {
  // Tracing paper that is switched on but cannot be used in the current document still reads "Show
  // Tracing Paper".
  pick(title, tracing_paper_on() && tracing_paper_usable(), L"Hide Tracing Paper", L"Show Tracing Paper");
}
void reset_show_hide_sel_marquee(std::wstring& title) {
  // No document counts as shown, so the title is then "Hide Marquee".
  pick(title, !canvas::main_buffer || canvas::main_buffer->selection_marquee_flag, L"Hide Marquee",
       L"Show Marquee");
}
void reset_lock_unlock_floater(std::wstring& title) {
  canvas* doc = canvas::main_buffer;
  // The title is left untouched unless there is both a document and a current layer.
  if (doc && doc->current_layer) pick(title, doc->current_layer->flags & kCruiserLocked, L"Unlock", L"Lock");
}
void reset_default_shape_attr(std::wstring& title) {
  SelectionStats stats;
  // The statistics are filled by the call in the middle, so its success has to be tested before
  // the two fields are read. A selection that mixes shapes with other layers gets the default
  // wording.
  const bool shapes =
      canvas::main_buffer && floating_selection_stats(&stats) && stats.has_shapes && stats.shapes_only;
  pick(title, shapes, L"Set Shape Attributes...", L"Set Default Shape Attributes...");
}
void reset_show_hide_shape_marquee(std::wstring& title) {
  pick(title, display_shape_marquee, L"Hide Shape Marquee", L"Show Shape Marquee");
}
void reset_record_stop_script(std::wstring& title) {
  pick(title, scripting_state().full_recording, L"Stop Recording Script...", L"Record Script");
}
void reset_show_hide_tools(std::wstring& title) {
  pick(title, palette_window_shown(palettes::kToolboxPalette), L"Hide Toolbox", L"Show Toolbox");
}
// The brush drawer, this program's brush selector, follows the choice.
void reset_show_hide_brushes(std::wstring& title) {
  pick(title, palette_visible(132), L"Hide Brush Selector Bar", L"Show Brush Selector Bar");
}
void reset_show_hide_controls(std::wstring& title) {
  pick(title, palette_window_shown(palettes::kPropertyBarPalette), L"Hide Property Bar",
       L"Show Property Bar");
}
// The layers are a card of the palettes of cards where the program makes that card.
void reset_show_hide_layers(std::wstring& title) {
  const bool shown = palettes::has_standard_card(kLayersCard)
                         ? palettes::score_card_category_visible(kLayersCardCategory)
                         : palette_visible(133);
  // The flag comes from one source only: the card category when the card exists, otherwise palette
  // 133.
  pick(title, shown, L"Hide Layers", L"Show Layers");
}
void reset_show_hide_scrivelle(std::wstring& title) {
  pick(title, palette_visible(134), L"Hide Scrivelle", L"Show Scrivelle");
}
void reset_show_hide_cset(std::wstring& title) {
  const short shown = palettes::csw_shown_value();
  if (shown == 2) title.clear();  // not made yet: no title
  else pick(title, shown == 1, L"Hide Color Set", L"Show Color Set");
}
void reset_show_hide_palettes(std::wstring& title) {
  // The flag here means hidden, not shown, which is why "Show" stands first, unlike in the
  // functions around it.
  pick(title, palettes::palettes_state.palettes_hidden, L"Show Palettes", L"Hide Palettes");
}
void reset_show_hide_rulers(std::wstring& title) {
  canvas* doc = canvas::main_buffer;
  // A missing document or a document without rulers reads as not shown, so the title is "Show
  // Rulers".
  pick(title, doc && doc->rulers && doc->rulers->shown, L"Hide Rulers", L"Show Rulers");
}
void reset_show_hide_guides(std::wstring& title) {
  canvas* doc = canvas::main_buffer;
  pick(title, doc && doc->guides && doc->guides->shown, L"Hide Guides", L"Show Guides");
}
void reset_show_hide_grid(std::wstring& title) { pick(title, grid_shown(), L"Hide Grid", L"Show Grid"); }
void reset_show_hide_perspective_grid(std::wstring& title) {
  pick(title, grid_tracing && global_grid_definition.perspective, L"Hide Grid", L"Show Grid");
}
void reset_show_hide_annotations(std::wstring& title) {
  pick(title, annotation_view_state().display, L"Hide Annotations", L"Show Annotations");
}
void reset_display_hsv_rgb(std::wstring& title) {
  const short mode = get_report_rgb();
  // Modes 1 and 2 give "Display as HSV"; every other value gives "Display as RGB".
  pick(title, mode != 1 && mode != 2, L"Display as RGB", L"Display as HSV");
}
void reset_show_hide_score_card(short category, std::wstring& title) {
  // The range test must come before the table lookup, which uses the category as an index. Outside
  // the range the title is left as it was.
  if (category < 126 || category > 168) return;
  // The colours and the general controls show as palettes of their own where the program cannot
  // make them cards, as their items toggle them; every other card shows as a card of some palette.
  // (The visibility service's numbers 131 to 134 are the Toolbox and its neighbours, not cards.)
  const short number = palettes::arMenuCmdMap[category - palettes::kFirstCardCategory];
  const bool own_palette = (category == 126 || category == 130) && !palettes::has_standard_card(number);
  // A category with its own palette still counts as shown when its card is visible, so either one
  // is enough.
  const bool shown =
      (own_palette && palette_visible(category)) || palettes::score_card_category_visible(category);
  // Each category owns two neighbouring keys in section "402", odd for hidden and even for shown.
  // Category 126 gives 1 or 2, category 127 gives 3 or 4, and 168 gives 85 or 86.
  const int key = 2 * category - (shown ? 250 : 251);
  title = Vonti::Tessary::Framework::String::Table::instance().getString(L"402", std::to_wstring(key));
}
void reset_color_info_hsv(std::wstring& title) {
  pick(title, get_color_info_hsv(), L"Display as RGB", L"Display as HSV");
}
void reset_enable_disable_layer_mask(std::wstring& title, cruiser* layer) {
  // Cleared first, so that having no layer at all yields an empty title rather than a stale one.
  title.clear();
  if (!layer && canvas::main_buffer) layer = canvas::main_buffer->current_layer;
  if (!layer) return;
  // Only a mask that exists and is disabled gives "Enable Layer Mask"; a layer without a mask gets
  // the "Disable" wording.
  pick(title, layer->layer_mask && !layer->layer_mask->enabled, L"Enable Layer Mask", L"Disable Layer Mask");
}

// True means that the category belongs to a function here, not that the title was changed. For an
// unknown category the title is untouched and the answer is false.
bool toggle_title(short category, std::wstring& title) {
  using Member = void (*)(std::wstring&);
  struct Row {
    short category;
    Member member;
  };
  // Functions listed here share one signature. The score card and layer mask functions take a
  // further argument, so they are called separately below.
  static constexpr Row kRows[] = {
      {10, reset_show_hide_impasto},
      {11, reset_show_hide_tracing_paper},
      {19, reset_show_hide_sel_marquee},
      {35, reset_lock_unlock_floater},
      {44, reset_show_hide_flt_marquee},
      {47, reset_default_shape_attr},
      {54, reset_show_hide_shape_marquee},
      {58, reset_record_stop_script},
      {59, reset_show_hide_tools},
      {60, reset_show_hide_brushes},
      {61, reset_show_hide_controls},
      {62, reset_show_hide_layers},
      {63, reset_show_hide_scrivelle},
      {67, reset_show_hide_cset},
      {69, reset_show_hide_palettes},
      {89, reset_show_hide_rulers},
      {92, reset_show_hide_guides},
      {93, reset_show_hide_grid},
      {94, reset_show_hide_perspective_grid},
      {97, reset_show_hide_annotations},
      {104, reset_display_hsv_rgb},
      {170, reset_color_info_hsv},
  };
  for (const Row& row : kRows)
    if (row.category == category) {
      row.member(title);
      return true;
    }
  // Narrower than the range reset_show_hide_score_card accepts: 130 to 146, 163 and 168 fall
  // through to false here.
  if ((category >= 126 && category <= 129) || (category >= 147 && category <= 162) ||
      (category >= 164 && category <= 167)) {
    reset_show_hide_score_card(category, title);
    return true;
  }
  if (category == 176) {
    // A null layer stands for the current layer of the current document.
    reset_enable_disable_layer_mask(title, nullptr);
    return true;
  }
  return false;
}

// Writes one title into two length-prefixed fields of different size, counted in UTF-8 bytes. A
// text of 40 bytes is kept whole in title, while name keeps its first 31. The fields need 64 and
// 32 bytes, length byte included.
void set_palette_object_titles(palettes::palette_obj* object, const std::wstring& title) {
  if (!object) return;
  const std::string text = w_to_utf8(title);
  const std::size_t full = std::min<std::size_t>(text.size(), 63);
  object->title[0] = static_cast<unsigned char>(full);
  std::memcpy(object->title + 1, text.data(), full);
  const std::size_t brief = std::min<std::size_t>(text.size(), 31);
  object->name[0] = static_cast<unsigned char>(brief);
  std::memcpy(object->name + 1, text.data(), brief);
}
