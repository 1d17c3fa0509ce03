/*
 * Edits a grid record in a modal dialog, and supplies the swatch and the units menu that other
 * grid dialogs use. grid_options works on local copies of the sizes, units and colours; sizes are
 * held in pixels, and a unit only decides how a field is shown and read. The spacings, thickness,
 * colours and kind reach the record only after OK has found all three numbers in range. The draw
 * callbacks refer to those locals, and the menus belong to the function, which detaches them from
 * the dialog before they are destroyed.
 */
#include "app/effects/GridOptionsDialog.h"

#include <cairo.h>

#include <memory>
#include <string>

#include "app/core/Prefs.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumericFields.h"
#include "colour/ColourHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/GridDefinition.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "app/commands/CommandsMenuState.h"

namespace {

constexpr short kGridOptionsDialog = 102;
constexpr short kKindMenu = 92;
constexpr short kUnitsMenus[3] = {59, 90, 91};
constexpr int kOk = 1, kCancel = 2;
// The colour chooser's prompts for the lines' and the paper's swatch (string list 1).
constexpr short kColourPrompts[2] = {396, 397};
constexpr char const* kKindNames[] = {"Rectangular Grid", "Vertical Lines", "Horizontal Lines", "Dot Grid"};

// Falls back to 72 when there is no document or its resolution is not positive, so the unit
// conversions have a usable value.
double Resolution() {
  canvas const* doc = canvas::main_buffer;
  return doc && doc->resolution > 0 ? doc->resolution : 72;
}

}  // namespace

void draw_colour_swatch(cairo_t* cr, platform::Rect r, uint32_t colour) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The half-pixel offset centres the one-pixel line on whole pixels, so the frame comes out sharp
  // and stays inside `r`.
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The colour is read as 0xRRGGBB and its top byte is ignored: 0xFF8000 gives red 1.0, green
  // about 0.5 and blue 0.
  cairo_set_source_rgb(cr, ((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0,
                       (colour & 255) / 255.0);
  cairo_rectangle(cr, r.x + 2, r.y + 2, r.width - 4, r.height - 4);
  cairo_fill(cr);
}

std::unique_ptr<platform::Menu> units_menu(short id, int count) {
  auto menu = std::make_unique<platform::Menu>(id, "");
  // A menu position, counted from 1, is the unit's code, so the order of kUnitNames matters. The
  // limit of 7 keeps a larger `count` inside that table.
  for (int i = 0; i < count && i < 7; ++i) menu->appendItem(kUnitNames[i]);
  return menu;
}

bool grid_options(grid_def* def) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!def || !host) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kGridOptionsDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  constexpr int kKind = 3, kFirstText = 4, kFirstUnits = 7, kLineSwatch = 10, kPaperSwatch = 11,
                kFirstLabel = 12;
  double const resolution = Resolution();
  // The units entered last are not kept: each opening starts from the preference.
  auto const preferred = short(prefs.units >= 1 && prefs.units <= 7 ? prefs.units : 1);
  def->unitsX = def->unitsY = def->unitsThickness = preferred;
  short units[3] = {preferred, preferred, preferred};
  // The sizes stay in pixels whatever the units, so changing a unit converts the number and not
  // the size.
  double pixels[3] = {def->spacingX, def->spacingY, def->thickness};
  uint32_t colours[2] = {def->lineColor, def->paperColor};
  auto kind_menu = std::make_unique<platform::Menu>(kKindMenu, "");
  for (char const* name : kKindNames) kind_menu->appendItem(name);
  d.setItemMenu(kKind, kind_menu.get(), kKindMenu);
  d.setItemMaximum(kKind, 4);
  // Menu values count from 1; a kind outside 1 to 4 is shown as the first one.
  d.setItemValue(kKind, def->kind >= 1 && def->kind <= 4 ? def->kind : 1);
  std::unique_ptr<platform::Menu> unit_menus[3];
  std::unique_ptr<DialogEditText> texts[3];
  auto const show = [&](int i) {
    // The sizes in `def` stay untouched until OK, so this base is still the value the dialog
    // opened with.
    double const base = i == 0 ? def->spacingX : i == 1 ? def->spacingY : def->thickness;
    PutDoubleUText(*texts[i],
                   units[i] == kUnitPercent ? 100 : pixels2units(pixels[i], units[i], resolution, base),
                   units[i]);
  };
  for (int i = 0; i < 3; ++i) {
    unit_menus[i] = units_menu(kUnitsMenus[i], 7);
    d.setItemMenu(kFirstUnits + i, unit_menus[i].get(), kUnitsMenus[i]);
    d.setItemMaximum(kFirstUnits + i, 7);
    d.setItemValue(kFirstUnits + i, units[i]);
    // The field object has to exist before show(i), which writes through texts[i].
    texts[i] = std::make_unique<DialogEditText>(d, kFirstText + i);
    show(i);
  }
  // The colours are captured by reference, so redrawing the item is enough to show a new choice.
  d.setUserItemDraw(kLineSwatch, [&](platform::Dialog& dd, int item, cairo_t* cr) {
    draw_colour_swatch(cr, dd.itemRect(item), colours[0]);
  });
  d.setUserItemDraw(kPaperSwatch, [&](platform::Dialog& dd, int item, cairo_t* cr) {
    draw_colour_swatch(cr, dd.itemRect(item), colours[1]);
  });
  // The two groups' frames, each titled by the hidden text after it, drawn around the items.
  d.setDecoration([](platform::Dialog& dd, cairo_t* cr) {
    for (int frame : {15, 17}) {
      platform::Rect const r = dd.itemRect(frame);
      cairo_save(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 1);
      cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
      cairo_stroke(cr);
      std::string const title = dd.itemText(frame + 1);
      cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, 12);
      cairo_text_extents_t te;
      cairo_text_extents(cr, title.c_str(), &te);
      cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
      // Covers a piece of the frame's top line so that the title interrupts it, with 4 pixels to
      // spare on each side. A title 60 wide gets a patch from x + 8 to x + 76 and its text from x
      // + 12.
      cairo_rectangle(cr, r.x + 8, r.y - 7, te.x_advance + 8, 14);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_move_to(cr, r.x + 12, r.y + 4);
      cairo_show_text(cr, title.c_str());
      cairo_restore(cr);
    }
  });
  // Items 16 and 18 only supply the titles drawn by the decoration; left visible, they would
  // appear a second time.
  d.setItemHidden(16, true);
  d.setItemHidden(18, true);
  d.setFocus(kFirstText);
  d.show();
  modal_menu_state(true);
  // A field's text as pixels, in its units (a percentage of the value it started from).
  auto const read_pixels = [&](int i) {
    // A percentage is taken of the value on entry: 50 percent of a spacing that was 16 pixels
    // reads as 8.
    double const base = i == 0 ? def->spacingX : i == 1 ? def->spacingY : def->thickness;
    return units2pixels(QGetDoubleIText(*texts[i]), units[i], resolution, base);
  };
  bool accepted = false;
  for (;;) {
    int const item = d.modal(StandardModalFilter());
    if (item == 0 || item == kCancel) break;
    if (item == kOk) {
      double values[3];
      bool valid = true;
      // Stops at the first field that fails, so the focus stays on that one.
      for (int i = 0; i < 3 && valid; ++i) {
        // The limits are converted to the field's own units: 0.9 to 16382 pixels, with a tenth of
        // the upper limit for the thickness. In inches at a resolution of 72, a spacing may run
        // from 0.0125 to about 227.5.
        double const low = 0.9 * pixels2units(1, units[i], resolution, 1);
        double high = pixels2units(16382, units[i], resolution, 16382);
        if (i == 2) high /= 10;
        double v = 0;
        valid = GetDoubleIText(*texts[i], &v, low, high, true);
        if (valid) values[i] = read_pixels(i);
        else d.setFocus(kFirstText + i);
      }
      if (!valid) continue;
      // All three numbers have passed by now, so the record never receives only some of the new
      // sizes.
      def->spacingX = float(values[0]);
      def->spacingY = float(values[1]);
      def->thickness = float(values[2]);
      def->unitsX = units[0], def->unitsY = units[1], def->unitsThickness = units[2];
      def->lineColor = colours[0], def->paperColor = colours[1];
      def->transparent = 0;
      def->kind = int16_t(d.itemValue(kKind));
      accepted = true;
      break;
    }
    if (item >= kFirstText && item < kFirstText + 3) {
      // Keeps the pixel value in step with the typing.
      pixels[item - kFirstText] = read_pixels(item - kFirstText);
    } else if (item >= kFirstUnits && item < kFirstUnits + 3) {
      int const i = item - kFirstUnits;
      // The text must be read in the old units before units[i] changes. At a resolution of 72, 1
      // inch is read as 72 pixels and then shown as 2.54 cm; in the other order it would be taken
      // for 1 cm.
      pixels[i] = read_pixels(i);
      int const chosen = d.itemValue(item);
      if (chosen >= 1 && chosen <= 7) units[i] = short(chosen);
      show(i);
      if (d.focusedItem() == kFirstText + i) d.setFocus(kFirstText + i);
    } else if (item == kLineSwatch || item == kPaperSwatch) {
      int const c = item - kLineSwatch;
      uint32_t chosen = colours[c];
      std::string const prompt = EntryText(1, kColourPrompts[c]);
      if (auto choose = colour_hooks().choose_local_color;
          choose && choose(colours[c], &chosen, prompt.c_str())) {
        // Drops the top byte, so only the red, green and blue bytes are kept.
        colours[c] = chosen & 0x00FFFFFFu;
        d.drawItem(item);
      }
    } else if (item >= kFirstLabel && item < kFirstLabel + 3) {
      // A click on one of the labels 12 to 14 moves the focus to its field, 4 to 6.
      d.setFocus(kFirstText + (item - kFirstLabel));
    }
  }
  modal_menu_state(false);
  // The dialog was declared before the menus and so is destroyed after them. Detaching the menus
  // first keeps it from holding pointers to destroyed ones.
  d.setItemMenu(kKind, nullptr, 0);
  for (int i = 0; i < 3; ++i) d.setItemMenu(kFirstUnits + i, nullptr, 0);
  return accepted;
}
