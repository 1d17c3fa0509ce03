/*
 * Runs two modal dialogs, one that edits a single guide and one that picks the current document's
 * ruler unit. Both build the window hidden, fill its items, show it, then loop on item hits until
 * OK, Cancel or item 0, with modal_menu_state bracketing the loop. The guide dialog keeps its
 * edits to itself and writes them to the record on OK, while the ruler dialog changes the document
 * at once and puts the old unit back unless OK was hit.
 */
#include "app/windows/RulerPress.h"

#include <cairo.h>

#include <memory>
#include <string>

#include "app/colour/ChooseColorDialog.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumericFields.h"
#include "app/effects/GridOptionsDialog.h"
#include "docwindow/grids/GridToggles.h"
#include "docwindow/grids/GuideEdits.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"

namespace {

constexpr short kGuideOptionsDialog = 142, kDeleteGuidesAlert = 1143, kRulerOptionsDialog = 149;
constexpr short kRulerUnitsMenu = 180;
constexpr int kOk = 1, kCancel = 2;

}  // namespace

// Returns true after OK, even with nothing edited, and after a confirmed delete-all; false on
// Cancel, missing input or a dialog that cannot be made.
bool do_guide_ops_dialog(canvas* doc, one_guide_rec* g, bool vertical) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!doc || !g || !host || !doc->rulers) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kGuideOptionsDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  constexpr int kTitle = 3, kPosition = 4, kUnitsName = 5, kSwatch = 6, kLocked = 7, kAllSame = 8,
                kDeleteAll = 9;
  // The checkbox state is kept between calls, as last accepted. The colour is static so that the
  // captureless swatch procedure can read it, and it is reloaded from the guide at each opening.
  static bool all_same_color = false;
  static uint32_t guide_color = 0;
  guide_color = g->color;
  // A unit outside 1 to 5 falls back to 2, which keeps the index into kUnitNames within 0 to 4.
  short const units = doc->rulers->unit >= 1 && doc->rulers->unit <= 5 ? doc->rulers->unit : 2;
  double const resolution = doc->resolution > 0 ? doc->resolution : 72;
  double const limit = vertical ? doc->width : doc->height;
  d.setItemText(kTitle, vertical ? "Vertical Guide" : "Horizontal Guide");
  d.setItemText(kUnitsName, kUnitNames[units - 1]);
  DialogEditText position(d, kPosition);
  // Positions are stored as 16.16 fixed point: 98304 / 65536 is 1.5 pixels.
  PutDoubleUText(position, pixels2units(g->position / 65536.0, units, resolution, limit), units);
  double chosen_position = g->position / 65536.0;
  d.setItemValue(kLocked, g->locked ? 1 : 0);
  d.setItemValue(kAllSame, all_same_color ? 1 : 0);
  d.setUserItemDraw(kSwatch, [](platform::Dialog& dd, int item, cairo_t* cr) {
    draw_colour_swatch(cr, dd.itemRect(item), guide_color);
  });
  d.setFocus(kPosition);
  d.show();
  modal_menu_state(true);
  bool changed = false;
  for (;;) {
    int const item = d.modal(StandardModalFilter());
    if (item == 0 || item == kCancel) break;
    if (item == kOk) {
      // Adding 0.5 before the cast rounds to the nearest 1/65536 pixel; 10.25 becomes 671744.
      g->position = int32_t(chosen_position * 65536 + 0.5);
      g->locked = d.itemValue(kLocked) ? 1 : 0;
      g->color = guide_color;
      all_same_color = d.itemValue(kAllSame) != 0;
      if (all_same_color) set_all_guide_colors(doc, guide_color);
      mark_document_changed(doc);
      changed = true;
      break;
    }
    if (item == kPosition) {
      double v = 0;
      // When the text is not accepted, the last good position stays and is what OK stores.
      if (GetDoubleIText(position, &v, 0, pixels2units(limit, units, resolution, limit), false))
        chosen_position = units2pixels(v, units, resolution, limit);
    } else if (item == kTitle || item == kUnitsName) {
      d.setFocus(kPosition);
    } else if (item == kSwatch) {
      uint32_t c = guide_color;
      if (choose_local_color(guide_color, &c, "Guide color")) {
        // The top byte is dropped, so 0xFF336699 is kept as 0x00336699.
        guide_color = c & 0x00FFFFFFu;
        d.drawItem(kSwatch);
      }
    } else if (item == kDeleteAll) {
      if (caution_alrt(kDeleteGuidesAlert) == 1) {
        // This path returns without reaching the common exit, so it ends the modal menu state
        // itself.
        modal_menu_state(false);
        dialog.reset();
        delete_all_guides(doc);
        mark_document_changed(doc);
        return true;
      }
    }
  }
  modal_menu_state(false);
  return changed;
}

void do_ruler_options_dialog() {
  canvas* doc = canvas::main_buffer;
  platform::DialogHost* host = platform::DialogHost::current();
  if (!doc || !doc->rulers || !host) return;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kRulerOptionsDialog);
  if (!dialog) return;
  platform::Dialog& d = *dialog;
  constexpr int kUnits = 3;
  // The raw unit is kept for Cancel, even if it is outside 1 to 5 and the menu shows 2 in its
  // place.
  uint8_t const entered = doc->rulers->unit;
  std::unique_ptr<platform::Menu> menu = units_menu(kRulerUnitsMenu, 5);
  d.setItemMenu(kUnits, menu.get(), kRulerUnitsMenu);
  d.setItemMaximum(kUnits, 5);
  d.setItemValue(kUnits, entered >= 1 && entered <= 5 ? entered : 2);
  d.show();
  modal_menu_state(true);
  bool accepted = false;
  for (;;) {
    int const item = d.modal(StandardModalFilter());
    if (item == 0 || item == kCancel) break;
    if (item == kOk) {
      accepted = true;
      break;
    }
    if (item == kUnits) {
      int const chosen = d.itemValue(kUnits);
      // The choice takes effect behind the open dialog; picking the unit in force skips the
      // redraw.
      if (chosen >= 1 && chosen <= 5 && chosen != doc->rulers->unit) {
        doc->rulers->unit = uint8_t(chosen);
        redraw_document(doc);
      }
    }
  }
  modal_menu_state(false);
  // The menu is declared after the dialog and so is destroyed before it; the dialog must let go of
  // the pointer first.
  d.setItemMenu(kUnits, nullptr, 0);
  if (accepted) {
    mark_document_changed(doc);
  } else if (doc->rulers->unit != entered) {
    doc->rulers->unit = entered;
    redraw_document(doc);
  }
}
