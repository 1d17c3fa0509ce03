// The brush selector bar's palette procedures: the two selectors drawn into and pressed in their
// objects, the current brush's label, and the triangle that drops the bar's menu.

#include <algorithm>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "materials_selectors/BrushSelectors.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteMgr.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/VariantLabel.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/windows/PaletteMenus.h"
#include "palettes/windows/PaletteTheme.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuBar.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

// The bar's menu ("MenuPalettes|Brush_Palette") by the bar's palette number.
constexpr short kBrushPaletteMenu = 2;

bool on_a_window(palettes::palette_obj* object) {
  return object && object->palette && object->palette->window;
}

template <class Selector>
void draw_selector(palettes::palette_obj* object, Rect*) {
  if (!on_a_window(object)) return;
  // The procedure is handed the area being drawn; the control is the object's rectangle.
  Selector& selector = Selector::getInstance();
  const bool first = object->palette == palettes::find_palette_using_index(1);
  selector.OnDraw(object->palette->window, object->rect, first);
}

Rect global_rect(palettes::palette_obj* object, platform::Point& offset) {
  const platform::Rect content = platform::contentRect(*object->palette->window);
  offset = {content.x, content.y};
  const Rect& r = object->rect;
  return Rect{short(r.top + content.y), short(r.left + content.x), short(r.bottom + content.y),
              short(r.right + content.x)};
}

template <class Selector>
void selector_hit(palettes::palette_obj* object, const platform::Event* event) {
  if (!on_a_window(object) || !event) return;
  platform::Point offset;
  const Rect global = global_rect(object, offset);
  // The press as well: a drag out of the control is followed on the whole screen.
  platform::Event press = *event;
  press.where = {event->where.x + offset.x, event->where.y + offset.y};
  Selector::getInstance().SelectorMouseDown(global, press);
}

void draw_variant_label(palettes::palette_obj* object, Rect*) {
  if (!on_a_window(object)) return;
  // The label names what is current now: the category's and the variant's display names.
  CVariantLabel& label = CVariantLabel::getInstance();
  label.SetBrushDisplayName(CurrentBrushSelection::getCategoryDisplayName());
  label.SetVariantDisplayName(CurrentBrushSelection::getVariantDisplayName());
  label.OnDraw(object->palette->window, object->rect, true);
}

void brush_pal_menu_draw(palettes::palette_obj* object, Rect*) {
  if (!on_a_window(object)) return;
  palettes::PalettePort cr(*object->palette->window);
  const Rect& r = object->rect;
  // A downward triangle in the middle of the object, 9 pixels across.
  const short width = 9, left = short(r.left + (r.right - r.left - width) / 2),
              top = short(r.top + (r.bottom - r.top - 5) / 2);
  for (short row = 0; row < 5; ++row)
    palettes::draw_line(cr, short(left + row), short(top + row), short(left + width - 1 - row),
                        short(top + row), 0x000000);
}

void brush_pal_menu_hit(palettes::palette_obj* object, const platform::Event* event) {
  if (!on_a_window(object) || !event) return;
  auto lookup = palette_layout_hooks().menu_for_id;
  platform::Menu* menu = lookup ? lookup(kBrushPaletteMenu) : nullptr;
  if (!menu) return;
  // Its commands show whether they can run now, as in a menu dropped from the bar.
  platform::bringMenuUpToDate(*menu);
  const Rect& r = object->rect;
  const short chosen = palettes::pop_up_palette_menu(object->palette, *menu, short(r.left - 1),
                                                     short(r.bottom + 1), 0, platform::kSmallPopupTextSize);
  if (chosen <= 0) return;
  const long selection = (long(menu->id()) << 16) | chosen;
  if (palettes::capturing_menu_choices()) palettes::hand_back_menu_choice(selection);
  else palettes::run_menu_choice(selection, short(event->modifiers), object);
}

}  // namespace

void install_brush_selector_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::draw_selector>(draw_selector<CBrushSelector>);
  palettes::register_control_procedure<ProcSlot::selector_hit>(selector_hit<CBrushSelector>);
  palettes::register_control_procedure<ProcSlot::draw_variant_selector>(draw_selector<CVariantSelector>);
  palettes::register_control_procedure<ProcSlot::variant_selector_hit>(selector_hit<CVariantSelector>);
  palettes::register_control_procedure<ProcSlot::draw_variant_label>(draw_variant_label);
  palettes::register_control_procedure<ProcSlot::brush_pal_menu_draw>(brush_pal_menu_draw);
  palettes::register_control_procedure<ProcSlot::brush_pal_menu_hit>(brush_pal_menu_hit);
}
